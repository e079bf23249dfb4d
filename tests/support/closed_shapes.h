// SPDX-License-Identifier: GPL-3.0-or-later
// Closed test surfaces for the hidden-face tests and the model drawing.
#pragma once

#include <vector>

namespace fx {

// Triangles as vertex index triples, all in one mesh.
struct Surface {
    std::vector<float> positions;  // 3 floats a vertex
    std::vector<std::vector<int>> triangles;
};

// The octahedron around the origin, each face wound anticlockwise seen from
// outside, every face cut in four splits times (8, 32, 128 ... triangles).
inline Surface octahedron(int splits) {
    Surface s;
    s.positions = {1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 1, 0, 0, -1};
    for (int x : {0, 1}) {
        for (int y : {2, 3}) {
            for (int z : {4, 5}) {
                const bool outward = ((x == 0) == (y == 2)) == (z == 4);
                s.triangles.push_back(outward ? std::vector<int>{x, y, z} : std::vector<int>{x, z, y});
            }
        }
    }
    auto midpoint = [&](int a, int b) {
        const int n = static_cast<int>(s.positions.size() / 3);
        float m[3];
        for (int c = 0; c < 3; ++c) m[c] = (s.positions[a * 3 + c] + s.positions[b * 3 + c]) / 2;
        for (int k = 0; k < n; ++k) {
            if (s.positions[k * 3] == m[0] && s.positions[k * 3 + 1] == m[1] && s.positions[k * 3 + 2] == m[2])
                return k;
        }
        s.positions.insert(s.positions.end(), m, m + 3);
        return n;
    };
    for (int round = 0; round < splits; ++round) {
        std::vector<std::vector<int>> faces;
        faces.swap(s.triangles);
        for (const auto& f : faces) {
            const int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
            s.triangles.push_back({f[0], ab, ca});
            s.triangles.push_back({ab, f[1], bc});
            s.triangles.push_back({ca, bc, f[2]});
            s.triangles.push_back({ab, bc, ca});
        }
    }
    return s;
}

// A closed box of side x side x thickness around the origin, its top and
// bottom cut in cells x cells squares and its walls in as many strips, so
// that every edge is shared. The bottom's triangles come first, then the
// walls', then the top's: drawn in order, back faces go down before the
// front faces over them.
inline Surface slab(float side, float thickness, int cells) {
    Surface s;
    const int row = cells + 1;
    auto corner = [&](int i, int j, int level) { return level * row * row + j * row + i; };
    for (int level = 0; level < 2; ++level) {
        for (int j = 0; j < row; ++j) {
            for (int i = 0; i < row; ++i) {
                s.positions.insert(s.positions.end(), {side * (float(i) / cells - 0.5f),
                                                       side * (float(j) / cells - 0.5f), thickness * (level - 0.5f)});
            }
        }
    }
    auto quad = [&](int a, int b, int c, int d) {  // anticlockwise seen from outside
        s.triangles.push_back({a, b, c});
        s.triangles.push_back({a, c, d});
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i)
            quad(corner(i, j, 0), corner(i, j + 1, 0), corner(i + 1, j + 1, 0), corner(i + 1, j, 0));
    }
    // The rim, anticlockwise seen from above, as (i, j) steps.
    std::vector<std::pair<int, int>> rim;
    for (int i = 0; i < cells; ++i) rim.push_back({i, 0});
    for (int j = 0; j < cells; ++j) rim.push_back({cells, j});
    for (int i = cells; i > 0; --i) rim.push_back({i, cells});
    for (int j = cells; j > 0; --j) rim.push_back({0, j});
    for (std::size_t k = 0; k < rim.size(); ++k) {
        const auto a = rim[k], b = rim[(k + 1) % rim.size()];
        quad(corner(a.first, a.second, 0), corner(b.first, b.second, 0), corner(b.first, b.second, 1),
             corner(a.first, a.second, 1));
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i)
            quad(corner(i, j, 1), corner(i + 1, j, 1), corner(i + 1, j + 1, 1), corner(i, j + 1, 1));
    }
    return s;
}

}  // namespace fx
