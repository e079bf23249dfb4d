// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "assets/model_object.h"
#include "render/shared_corners.h"

namespace {

// Two triangles on the edge 1-2 in one mesh, then a mesh with the first
// triangle again; the second triangle's corners on 1 and 2 take the first
// one's coordinates and normals unless a case changes them.
TEST(SharedCorners, CornersSendingTheSameValuesAreOne) {
    struct Case {
        const char* name;
        bool byNormal;
        bool otherCoordinates;  // the second triangle's corner on vertex 1
        bool otherNormal;       // likewise
        int distinct;
    } cases[] = {
        {"same values", false, false, false, 4},
        {"other coordinates", false, true, false, 5},
        {"other normal, not asked", false, false, true, 4},
        {"other normal, asked", true, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelTriangle tris[2];
        const int corners[2][3] = {{0, 1, 2}, {2, 1, 3}};
        for (int t = 0; t < 2; ++t) {
            for (int k = 0; k < 3; ++k) {
                const int v = corners[t][k];
                tris[t].vertexIndices[k] = v;
                tris[t].s[k] = 0.1f * static_cast<float>(v);
                tris[t].t[k] = 0.2f * static_cast<float>(v);
                tris[t].normals[k][2] = 1.0f;
            }
        }
        if (c.otherCoordinates) tris[1].s[1] = 0.9f;
        if (c.otherNormal) tris[1].normals[1][0] = 1.0f;
        ModelMesh meshes[2];
        meshes[0].numTriangles = 2;
        meshes[0].triangleIndices.reset(new int[2]{0, 1});
        meshes[1].numTriangles = 1;
        meshes[1].triangleIndices.reset(new int[1]{0});
        SharedCorners shared;
        shared.build(meshes, 2, tris, c.byNormal);
        ASSERT_EQ(shared.size(), c.distinct);
        // Every triangle's corners name corners with its own vertex and coordinates.
        const int drawn[3] = {0, 1, 0};
        for (int slot = 0; slot < 3; ++slot) {
            const ModelTriangle& tri = tris[drawn[slot]];
            for (int k = 0; k < 3; ++k) {
                const int i = static_cast<int>(shared.triangle(slot)[k]);
                EXPECT_EQ(shared.corner(i).vertex, tri.vertexIndices[k]);
                EXPECT_EQ(shared.coordinates()[i * 2], tri.s[k]);
                EXPECT_EQ(shared.coordinates()[i * 2 + 1], tri.t[k]);
            }
        }
        // The repeated triangle names the corners its first drawing made.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(shared.triangle(2)[k], shared.triangle(0)[k]);
    }
}

}  // namespace
