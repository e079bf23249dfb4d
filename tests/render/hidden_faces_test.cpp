// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/hidden_faces.h"
#include "assets/model_object.h"
#include "support/closed_shapes.h"

namespace {

using fx::octahedron;
using fx::Surface;

// The surface as a one-mesh model's triangles, built into faces.
struct Built {
    std::vector<ModelTriangle> triangles;
    ModelMesh mesh;
    HiddenFaces faces;
    // Keeps only the triangles and the mesh. The positions stay in the caller's Surface, which
    // must be alive while build reads them.
    explicit Built(const Surface& s) : triangles(s.triangles.size()) {
        mesh.numTriangles = static_cast<int>(s.triangles.size());
        mesh.triangleIndices.reset(new int[s.triangles.size()]);
        for (std::size_t k = 0; k < s.triangles.size(); ++k) {
            for (int c = 0; c < 3; ++c) triangles[k].vertexIndices[c] = s.triangles[k][static_cast<std::size_t>(c)];
            // Slot k of the mesh is triangle k of the surface, so the flags that select returns
            // line up with s.triangles by the same k.
            mesh.triangleIndices[k] = static_cast<int>(k);
        }
        faces.build(&mesh, 1, triangles.data(), s.positions.data());
    }
};

TEST(HiddenFaces, OnlyWholeOutwardSurfacesCountAsClosed) {
    struct Case {
        const char* name;
        Surface surface;
        int closed;
    };
    Surface inverted = octahedron(0);
    // Swapping two corners reverses the winding: the edges still pair up, but every face now looks
    // inwards.
    for (auto& t : inverted.triangles) std::swap(t[1], t[2]);
    Surface holed = octahedron(0);
    holed.triangles.pop_back();
    Surface withSheet = octahedron(0);
    // The new points become vertices 6, 7 and 8 and share nothing with the octahedron, so the
    // sheet has to be judged apart from it: the count stays 8, neither 9 nor 0.
    withSheet.positions.insert(withSheet.positions.end(), {5, 0, 0, 6, 0, 0, 5, 1, 0});
    withSheet.triangles.push_back({6, 7, 8});
    Surface twoSided;
    twoSided.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The same three corners wound both ways: each edge has its opposite partner, yet nothing is
    // enclosed.
    twoSided.triangles = {{0, 1, 2}, {0, 2, 1}};
    Surface doubled = octahedron(0);
    // The copy gives three of the edges a third triangle.
    doubled.triangles.push_back(doubled.triangles[0]);
    Surface degenerate = octahedron(0);
    degenerate.triangles.push_back({0, 0, 2});
    // The last number is how many triangles should count as closed; splitting each face in four
    // gives 8 * 4 = 32. The two slabs differ only in thickness, 0.6 / 6 = 0.1 against 0.06 / 6 =
    // 0.01.
    Case cases[] = {
        {"octahedron", octahedron(0), 8},
        {"split octahedron", octahedron(1), 32},
        {"turned inside out", inverted, 0},
        {"a face missing", holed, 0},
        {"an open sheet beside it", withSheet, 8},
        {"two-sided sheet: no volume", twoSided, 0},
        {"a face drawn twice", doubled, 0},
        {"a face with a repeated corner", degenerate, 0},
        {"a slab a tenth as thick as wide", fx::slab(6, 0.6f, 2), 32},
        {"a slab a hundredth as thick as wide: thin", fx::slab(6, 0.06f, 2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b(c.surface);
        EXPECT_EQ(b.faces.closedTriangles(0, b.faces.size()), c.closed);
    }
}

// Facing (positive: towards the eye at (ex, ey, ez, w)) of triangle k.
double facing(const Surface& s, int k, const float eye[4]) {
    const auto& t = s.triangles[static_cast<std::size_t>(k)];
    const float* a = &s.positions[static_cast<std::size_t>(t[0]) * 3];
    const float* b = &s.positions[static_cast<std::size_t>(t[1]) * 3];
    const float* c = &s.positions[static_cast<std::size_t>(t[2]) * 3];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The cross product is left at its own length, since the callers use only the sign of the
    // result.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    double d = 0;
    // With w = 1 this is the vector from the corner to the eye; with w = 0 the corner drops out
    // and the eye is a direction.
    for (int i = 0; i < 3; ++i) d += n[i] * (eye[i] - eye[3] * a[i]);
    return d;
}

TEST(HiddenFaces, LeavesOutOnlyBackFacesAwayFromTheOutline) {
    const Surface s = octahedron(1);
    Built b(s);
    // The last eye has w = 0, a parallel view along a direction.
    const float eyes[][4] = {{0.3f, 0.4f, 9.0f, 1.0f}, {4.0f, -3.0f, 1.0f, 1.0f}, {0.2f, 1.0f, 0.1f, 0.0f}};
    for (const auto& eye : eyes) {
        std::vector<std::uint8_t> keep;
        b.faces.select(eye, s.positions.data(), keep);
        ASSERT_EQ(keep.size(), s.triangles.size());
        int leftOut = 0;
        for (std::size_t k = 0; k < keep.size(); ++k) {
            // Keeping a back face is allowed, so only triangles left out are checked.
            if (keep[k]) continue;
            ++leftOut;
            EXPECT_LT(facing(s, static_cast<int>(k), eye), 0.0) << "triangle " << k;
            // Its neighbours all face away as well: none touches the outline.
            for (std::size_t j = 0; j < s.triangles.size(); ++j) {
                int shared = 0;
                for (int x : s.triangles[k]) {
                    for (int y : s.triangles[j]) shared += x == y;
                }
                // Two corners in common make a neighbour across an edge. The triangle itself gives
                // 3 and one touching at a corner gives 1, so both are passed over.
                if (shared == 2) {
                    EXPECT_LT(facing(s, static_cast<int>(j), eye), 0.0) << k << " next to " << j;
                }
            }
        }
        // Without this, a select that kept everything would pass.
        EXPECT_GT(leftOut, 0);
    }
    // An open surface keeps everything.
    Surface holed = s;
    // The first eye left out some of the whole surface above; with one triangle gone it may leave
    // out none.
    holed.triangles.pop_back();
    Built open(holed);
    std::vector<std::uint8_t> keep;
    open.faces.select(eyes[0], holed.positions.data(), keep);
    for (std::uint8_t k : keep) EXPECT_EQ(k, 1);
}

}  // namespace
