// SPDX-License-Identifier: GPL-3.0-or-later
// One model's static buffers for the shader renderer, made once per model
// and shared by every object drawing it: each distinct corner once in a
// vertex buffer (joint-space position, texture coordinates, normal, bone
// slot) and the triangles in an element buffer. A draw then sends only the
// joints' matrices; the vertex stage carries each corner to model space.
//
// Corners are shared where vertex and coordinates agree; a lit draw also
// needs the normal to agree, which gives far more corners on a faceted
// model, so the lit set is made only when a lit draw first asks for it.
//
// Triangles go in runs: consecutive meshes of one material are one run
// (one draw), and within a run the triangles of closed surfaces come first
// (see HiddenFaces): seen from outside, GL's back-face culling may drop
// those without changing a pixel.
//
// Bone slot 0 is the identity (vertices bound to no joint); joint j is slot
// j + 1. A model with more joints than the context's uniforms hold keeps
// its corners on the CPU and is skinned there (skin()).
//
// What it does not do: draw (the renderer sets the state and draws runs).
#pragma once

#include <cstdint>
#include <vector>

#include "render/gles2/fixed_pipeline.h"
#include "render/gles2/rigid_faces.h"
#include "render/renderer.h"

namespace gles2 {

class ModelBuffers : public render::ModelCache {
public:
    struct Run {
        int material;  // the meshes' material index (-1: none)
        int first;     // first index
        int count;     // indices
        int closed;    // of them, from the first, on closed surfaces
    };

    ModelBuffers(const render::ModelShape& shape, const float* bindPositions);
    ~ModelBuffers() override;

    // Makes the buffers of the corner set (lit or plain) once; needs a
    // current context. keepCorners keeps them on the CPU for skin(). False
    // when the model has no triangles.
    bool prepare(const Functions& gl, const render::ModelShape& shape, bool lit, bool keepCorners);

    VertexArrays arrays(bool lit) const;
    GLuint elementBuffer(bool lit) const { return set(lit).elements; }
    GLenum indexType(bool lit) const { return set(lit).indexType; }
    std::size_t indexSize(bool lit) const { return set(lit).indexType == GL_UNSIGNED_SHORT ? 2 : 4; }
    const std::vector<Run>& runs() const { return runs_; }
    // The runs of this draw with the closed triangles that face away from
    // the eye (model space) left out, as indices into the set's corners
    // (out, from index 0) and runs over them. Only valid with the eye
    // outside the model.
    void visibleRuns(bool lit, const float eye[3], const float* joints, int numJoints, std::vector<std::uint32_t>& out,
                     std::vector<Run>& runs) const;
    bool judgesFacing() const { return !rigid_.empty(); }

    // The bone slots' rows (3 x 4 a slot, slot 0 the identity) for a pose's
    // joints (row-major 4 x 4 each); sizes out to slots() * 12 floats.
    void boneRows(const float* joints, int numJoints, std::vector<float>& out) const;
    static int slots(int numJoints) { return numJoints + 1; }
    // The box around the posed model in model space, from each joint's box
    // of its vertices carried by the joint's matrix: false for no vertices.
    bool posedBox(const float* joints, int numJoints, float lo[3], float hi[3]) const;
    // Positions and normals of every corner of the set carried to model
    // space (3 floats each, positions first, then normals), from the kept
    // corners.
    void skin(bool lit, const float* joints, int numJoints, std::vector<float>& out) const;

private:
    static constexpr int kFloats = 9;  // position 3, coordinates 2, normal 3, bone slot 1
    struct Set {
        GLuint vertices = 0, elements = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
        std::vector<float> corners;          // kFloats a corner, when kept
        std::vector<std::uint32_t> indices;  // as the element buffer holds them
    };
    const Set& set(bool lit) const { return lit ? lit_ : plain_; }

    std::vector<int> order_;   // triangle slots (draw order) as the runs draw them
    std::vector<int> judged_;  // per order_ entry: its RigidFaces entry, or -1
    RigidFaces rigid_;
    mutable std::vector<std::uint8_t> away_;
    std::vector<Run> runs_;
    std::vector<float> boxes_;  // per bone slot: lo, hi of its vertices' positions
    std::vector<std::uint8_t> slotUsed_;
    const Functions* gl_ = nullptr;
    Set plain_, lit_;
};

}  // namespace gles2
