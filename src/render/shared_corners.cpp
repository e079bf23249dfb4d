// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/shared_corners.h"

#include <array>
#include <cstring>
#include <map>

#include "render/model_shape.h"

namespace {

// Flattens the meshes' triangles into a list of indices over distinct corners. build looks up each
// corner's key in an ordered map, adds to the corner and coordinate arrays only when the key is
// new, and adds an index either way. Keys hold floats as raw bits, so 0.0 and -0.0 stay apart and
// a NaN cannot upset the map's ordering.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

void SharedCorners::clear() {
    corners_.clear();
    coordinates_.clear();
    indices_.clear();
}

void SharedCorners::build(const ModelMesh* meshes, int numMeshes, const ModelTriangle* triangles, bool byNormal) {
    clear();
    // Keyed by the bits: two corners are one only when they would send the same values.
    std::map<std::array<std::uint32_t, 6>, std::uint32_t> seen;
    for (int i = 0; i < numMeshes; ++i) {
        const ModelMesh& mesh = meshes[i];
        for (int k = 0; k < mesh.numTriangles; ++k) {
            const int t = mesh.triangleIndices[k];
            const ModelTriangle& tri = triangles[t];
            for (int c = 0; c < 3; ++c) {
                const float* n = tri.normals[c];
                const std::array<std::uint32_t, 6> key = {static_cast<std::uint32_t>(tri.vertexIndices[c]),
                                                          bits(tri.s[c]),
                                                          bits(tri.t[c]),
                                                          byNormal ? bits(n[0]) : 0u,
                                                          byNormal ? bits(n[1]) : 0u,
                                                          byNormal ? bits(n[2]) : 0u};
                // The value offered is the index a new corner would get; emplace ignores it when
                // the key is already there. Triangles with corners A B C and C B D give indices 0
                // 1 2 2 1 3 and four stored corners.
                auto found = seen.emplace(key, static_cast<std::uint32_t>(corners_.size()));
                if (found.second) {
                    corners_.push_back({tri.vertexIndices[c], t, c});
                    coordinates_.push_back(tri.s[c]);
                    coordinates_.push_back(tri.t[c]);
                }
                indices_.push_back(found.first->second);
            }
        }
    }
}
