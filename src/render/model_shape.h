// SPDX-License-Identifier: GPL-3.0-or-later
// What a skinned model is made of, as the renderer draws it: vertices bound
// to one joint each and stored in that joint's space, triangles with a
// normal and texture coordinates a corner, meshes of triangles sharing a
// material. The model's reader fills these; the renderer only reads them.
#pragma once

#include <cstdint>
#include <memory>

struct ModelVertex {
    std::int8_t boneIndex = -1;     // -1: not bound to a joint
    float position[3] = {0, 0, 0};  // in its joint's space after loading
};

struct ModelTriangle {
    float normals[3][3] = {};  // one a corner, in joint space after loading
    float s[3] = {0, 0, 0};
    float t[3] = {0, 0, 0};  // already turned to 1 - t
    int vertexIndices[3] = {0, 0, 0};
};

struct ModelMesh {
    int materialIndex = -1;  // -1: untextured
    int numTriangles = 0;
    std::unique_ptr<int[]> triangleIndices;
};

namespace render {

// One model's unchanging parts, owned by the model; every index in them has
// been checked against the counts by the reader.
struct ModelShape {
    const ModelVertex* vertices = nullptr;
    int numVertices = 0;
    const ModelTriangle* triangles = nullptr;
    int numTriangles = 0;
    const ModelMesh* meshes = nullptr;
    int numMeshes = 0;
};

}  // namespace render
