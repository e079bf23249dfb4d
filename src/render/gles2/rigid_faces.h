// SPDX-License-Identifier: GPL-3.0-or-later
// Which closed-surface triangles of a skinned model face away from the eye,
// found without skinning a vertex: a triangle whose three corners hang on
// one joint turns with that joint, so it faces as its plane in the joint's
// space does from the eye carried into that space. Such a triangle facing
// away lies behind its own surface (the caller makes sure the eye is
// outside the model) and need not be sent at all; GL's culling would drop
// it only after shading its corners.
//
// What it does not do: judge triangles spanning joints (they are kept, and
// GL's culling sees to them), or open surfaces (never on its list).
#pragma once

#include <cstdint>
#include <vector>

#include "render/model_shape.h"

namespace gles2 {

class RigidFaces {
public:
    // Takes the shape's triangle on as the next entry when its corners share
    // one joint (or none); returns the entry, or -1 when it is not judged.
    int add(const render::ModelShape& shape, int triangle);
    int size() const { return static_cast<int>(slots_.size()); }
    bool empty() const { return slots_.empty(); }

    // One byte an entry: 1 when the entry clearly faces away from the eye
    // (model space) under the joints (row-major 4 x 4 each). A joint whose
    // matrix is not a rotation and a translation keeps its entries.
    void select(const float eye[3], const float* joints, int numJoints, std::vector<std::uint8_t>& away) const;

private:
    std::vector<int> slots_;           // bone slot of each entry: 0 unbound, j + 1 joint j
    std::vector<float> planes_;        // per entry: normal (unnormalised), a corner
    mutable std::vector<float> eyes_;  // per bone slot, this draw: x, y, z, known
};

}  // namespace gles2
