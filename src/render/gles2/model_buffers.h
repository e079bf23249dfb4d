// SPDX-License-Identifier: GPL-3.0-or-later
// One model's static buffers for the shader renderer, made once per model
// and shared by every object drawing it: each distinct corner (vertex,
// texture coordinates, normal) once in a vertex buffer with its joint-space
// position and its bone slot, and the triangles of every mesh in draw order
// in an element buffer. A draw then sends only the joints' matrices; the
// vertex stage carries each corner to model space.
//
// Bone slot 0 is the identity (vertices bound to no joint); joint j is slot
// j + 1. A model with more joints than the context's uniforms hold is
// skinned on the CPU into a stream instead (see skin()).
//
// What it does not do: draw (the renderer sets the state and draws the
// meshes' ranges), or leave out hidden faces (the depth test hides them).
#pragma once

#include <cstdint>
#include <vector>

#include "render/gles2/fixed_pipeline.h"
#include "render/renderer.h"

namespace gles2 {

class ModelBuffers : public render::ModelCache {
public:
    // Reads the shape into CPU arrays; the GL buffers come at upload().
    ModelBuffers(const render::ModelShape& shape, const float* bindPositions);
    ~ModelBuffers() override;

    // Creates and fills the buffers once (needs a current context), then
    // drops the CPU copies but what CPU skinning needs. False when the model
    // has no triangles.
    bool upload(const Functions& gl);
    bool uploaded() const { return vertexBuffer_ != 0; }

    // The static arrays: positions (joint space), coordinates, normals, bone.
    VertexArrays arrays() const;
    GLuint elementBuffer() const { return elementBuffer_; }
    GLenum indexType() const { return indexType_; }
    std::size_t indexSize() const { return indexType_ == GL_UNSIGNED_SHORT ? 2 : 4; }
    // Indices of mesh i: first index and how many.
    int meshFirst(int i) const { return meshFirst_[static_cast<std::size_t>(i)]; }
    int meshCount(int i) const { return meshCount_[static_cast<std::size_t>(i)]; }
    int numMeshes() const { return static_cast<int>(meshCount_.size()); }

    // The bone slots' rows (3 x 4 a slot, slot 0 the identity) for a pose's
    // joints (row-major 4 x 4 each); sizes out to slots() * 12 floats.
    void boneRows(const float* joints, int numJoints, std::vector<float>& out) const;
    int slots(int numJoints) const { return numJoints + 1; }
    // The box around the posed model in model space, from each joint's box
    // of its vertices carried by the joint's matrix: false for no vertices.
    bool posedBox(const float* joints, int numJoints, float lo[3], float hi[3]) const;
    // Positions and normals of every corner carried to model space on the
    // CPU (3 floats each), for a model whose bones exceed the uniforms.
    void skin(const float* joints, int numJoints, std::vector<float>& positions, std::vector<float>& normals) const;

private:
    static constexpr int kFloats = 9;  // position 3, coordinates 2, normal 3, bone slot 1
    std::vector<float> vertices_;      // kFloats a corner
    std::vector<std::uint32_t> indices_;
    std::vector<int> meshFirst_, meshCount_;
    // Per bone slot: the box of its corners' joint-space positions.
    std::vector<float> boxes_;  // 6 floats a slot: lo, hi
    std::vector<std::uint8_t> slotUsed_;
    const Functions* gl_ = nullptr;
    GLuint vertexBuffer_ = 0, elementBuffer_ = 0;
    GLenum indexType_ = GL_UNSIGNED_SHORT;
};

}  // namespace gles2
