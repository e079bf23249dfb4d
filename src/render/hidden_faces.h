// SPDX-License-Identifier: GPL-3.0-or-later
// Which triangles of a skinned model a draw may leave out without changing
// a pixel: back faces of closed surfaces that face outwards, seen from
// outside, lie behind front faces of their own surface and fail the depth
// test. Triangles are numbered in draw order (mesh by mesh, each mesh's
// triangles in turn); the model keeps one of these and asks it every draw.
#pragma once

#include <cstdint>
#include <vector>

struct ModelMesh;
struct ModelTriangle;

class HiddenFaces {
public:
    // Finds the closed surfaces of every mesh: triangles of one mesh that
    // share edges form a surface; it is closed when each of its directed
    // edges is run once and once the other way with no corner repeated, and
    // faces outwards when it encloses a positive volume at bindPositions
    // (3 floats a vertex). A thin one (mean thickness, twice its volume over
    // its area, below a fiftieth of the model's longest side) counts as
    // open: a back face there can tie in depth with the front beside it.
    void build(const ModelMesh* meshes, int numMeshes, const ModelTriangle* triangles, const float* bindPositions);
    void clear();

    // How many of the count triangles from first lie on closed surfaces.
    int closedTriangles(int first, int count) const;
    int size() const { return static_cast<int>(slots_.size()); }

    // Sets keep (one entry a triangle) for the eye at eye[0..2] in model
    // space (eye[3] = 1), or looking along -eye[0..2] from far away
    // (eye[3] = 0), positions skinned (3 floats a vertex). Left out: a
    // closed triangle that clearly faces away, with its three neighbours
    // facing away too, so that no left-out face touches an outline, where
    // rounding could let a back face win a depth tie. Only valid when the
    // whole model lies beyond the near plane (the eye outside every
    // surface) and the depth test hides farther fragments.
    void select(const float eye[4], const float* positions, std::vector<std::uint8_t>& keep) const;

private:
    struct Slot {
        int corners[3];     // vertex indices
        int neighbours[3];  // across the edge from corner c to c + 1; itself when open
        bool closed;
    };
    std::vector<Slot> slots_;
    mutable std::vector<std::uint8_t> away_;  // per triangle, this draw: clearly facing away
};
