// SPDX-License-Identifier: GPL-3.0-or-later
// Facing without skinning: a cube hanging on one joint, seen from in front,
// shows the eye exactly the faces it should, however the joint turns and
// moves it; a joint that scales, and a triangle spanning two joints, are
// left to GL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/gles2/rigid_faces.h"

namespace {

// The cube from -1 to 1, outward triangles counter-clockwise, two a face in
// the order -z, +z, -x, +x, -y, +y.
struct Cube {
    ModelVertex vertices[8];
    ModelTriangle triangles[12];
    render::ModelShape shape;
    explicit Cube(int bone) {
        for (int i = 0; i < 8; ++i) {
            vertices[i].boneIndex = static_cast<std::int8_t>(bone);
            vertices[i].position[0] = i & 1 ? 1.0f : -1.0f;
            vertices[i].position[1] = i & 2 ? 1.0f : -1.0f;
            vertices[i].position[2] = i & 4 ? 1.0f : -1.0f;
        }
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
        for (int f = 0; f < 6; ++f) {
            const int* q = faces[f];
            const int corners[2][3] = {{q[0], q[1], q[2]}, {q[0], q[2], q[3]}};
            for (int t = 0; t < 2; ++t) {
                for (int c = 0; c < 3; ++c) triangles[f * 2 + t].vertexIndices[c] = corners[t][c];
            }
        }
        shape.vertices = vertices, shape.numVertices = 8;
        shape.triangles = triangles, shape.numTriangles = 12;
    }
};

// Row-major joint matrix: a turn about y and a translation, then a scale.
std::vector<float> joint(float degrees, float tx, float scale = 1.0f) {
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a) * scale, s = std::sin(a) * scale;
    return {c, 0, s, tx, 0, scale, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
}

TEST(RigidFaces, OnlyTheFaceTowardsTheEyeIsKept) {
    Cube cube(0);
    gles2::RigidFaces faces;
    for (int t = 0; t < 12; ++t) ASSERT_EQ(faces.add(cube.shape, t), t);
    const float eye[3] = {0.0f, 0.0f, 10.0f};
    struct Case {
        const char* name;
        std::vector<float> joint;
        unsigned keptFaces;  // bit f: face f (two triangles) not away
    };
    const Case cases[] = {
        {"as stored", joint(0, 0), 1u << 1},
        {"turned half round", joint(180, 0), 1u << 0},
        {"turned a quarter", joint(90, 0), 1u << 2},       // -x now faces +z
        {"moved aside", joint(0, -3), 1u << 1 | 1u << 3},  // the eye sees its +x side too
        {"scaled: not judged", joint(0, 0, 2.0f), 0x3fu},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> away;
        faces.select(eye, c.joint.data(), 1, away);
        ASSERT_EQ(away.size(), 12u);
        for (int t = 0; t < 12; ++t) {
            const bool kept = (c.keptFaces >> (t / 2) & 1u) != 0;
            EXPECT_EQ(away[t], kept ? 0 : 1) << c.name << ", triangle " << t;
        }
    }
}

TEST(RigidFaces, TrianglesAcrossJointsAndMissingJointsAreNotJudged) {
    Cube cube(0);
    cube.vertices[7].boneIndex = 1;
    gles2::RigidFaces faces;
    int judged = 0;
    for (int t = 0; t < 12; ++t) judged += faces.add(cube.shape, t) >= 0 ? 1 : 0;
    EXPECT_EQ(judged, 6);  // every face but -z, -x and -y touches corner 7
    // A pose without the joint keeps everything.
    std::vector<std::uint8_t> away;
    const float eye[3] = {0.0f, 0.0f, 10.0f};
    faces.select(eye, nullptr, 0, away);
    for (std::uint8_t a : away) EXPECT_EQ(a, 0);
}

}  // namespace
