// SPDX-License-Identifier: GPL-3.0-or-later
// The small burst a monster shows as it strikes (sparks, a splash, a fan of
// debris, embers): pieces on joints of their own, all tucked into one spot
// inside the body between strikes and thrown out, each along its own
// direction, at the attack's striking key. Keys carry no scale, so hiding
// inside the model is what keeps the pieces out of sight.
#pragma once

#include <string>
#include <vector>

#include "models/mesh_builder.h"
#include "models/rig.h"
#include "models/vec3.h"

namespace gen {

class Rng;

class StrikeBurst {
public:
    // Adds one joint per direction, named strike_name0, strike_name1 ...,
    // children of `parent`, pivoting at `center` (model space, bind pose).
    // Call it before the rig's keys are set, so every key holds the new
    // joints. With `oneJoint` a single joint, strike_name, carries every
    // piece: the burst keeps its shape and is thrown as a whole along the
    // mean direction (for a model that has few joints to spare).
    StrikeBurst(Rig& rig, const std::string& name, int parent, const V3& center, const std::vector<V3>& directions,
                bool oneJoint = false);

    // A pointed spike on each joint, from the centre `length` along its
    // direction, `radius` wide at its foot.
    void addSpikes(MeshBuilder& m, float length, float radius, const UvRect& uv) const;
    // A small lump of half sizes `half` for each direction, `inset` out from
    // the centre along it.
    void addLumps(MeshBuilder& m, const V3& half, float lumpiness, Rng& rng, const UvRect& uv, float inset = 0) const;
    // Throws every piece `reach` out along its direction in key `key` (in
    // the parent's frame; a one-joint burst along the mean direction); the
    // other keys keep them hidden at the centre.
    void showAt(Rig& rig, int key, float reach) const;
    // Moves every piece by `delta` (in the parent's frame) in key `key`.
    void shiftAt(Rig& rig, int key, const V3& delta) const;

private:
    int jointOf(std::size_t piece) const { return joints_[joints_.size() == 1 ? 0 : piece]; }
    V3 center_;
    std::vector<int> joints_;  // one per direction, or the one shared joint
    std::vector<V3> directions_;
};

// `count` directions spread evenly across a fan round `forward`, turned
// `spread` radians to either side about `up`, rising by `rise` (a share of
// up added to each) and alternately tilted by `tilt` up and down.
std::vector<V3> fanDirections(const V3& forward, const V3& up, int count, float spread, float rise, float tilt);

}  // namespace gen
