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
            if (s.positions[k * 3] == m[0] && s.positions[k * 3 + 1] == m[1] && s.positions[k * 3 + 2] == m[2]) return k;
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

}  // namespace fx
