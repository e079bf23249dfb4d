// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/hidden_faces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <unordered_map>

#include "render/model_shape.h"

namespace {

// A closed surface whose mean thickness is below this share of the model's
// longest side keeps every triangle. Its two sides lie close: seen nearly
// edge-on, the walls between them are about a pixel wide, and where such a
// wall meets the front side at a corner their depths tie across it (a
// phoenix's wing, at 0.011, showed it; the bound leaves a margin of two).
// Drawn far off, a thinner one's sides can even round to one depth.
constexpr double kThinShare = 0.02;

std::uint32_t edgeKey(int from, int to) {
    return (static_cast<std::uint32_t>(from) << 16) | static_cast<std::uint32_t>(to);
}

int findRoot(std::vector<int>& parent, int k) {
    while (parent[static_cast<std::size_t>(k)] != k) {
        const std::size_t i = static_cast<std::size_t>(k);
        parent[i] = parent[static_cast<std::size_t>(parent[i])];
        k = parent[i];
    }
    return k;
}

// Six times the signed volume that the triangle p, q, r spans with the origin.
double spannedVolume(const float* p, const float* q, const float* r) {
    return p[0] * (double(q[1]) * r[2] - double(q[2]) * r[1]) + p[1] * (double(q[2]) * r[0] - double(q[0]) * r[2]) +
           p[2] * (double(q[0]) * r[1] - double(q[1]) * r[0]);
}

// Twice the area of the triangle p, q, r.
double doubleArea(const float* p, const float* q, const float* r) {
    const double u[3] = {double(q[0]) - p[0], double(q[1]) - p[1], double(q[2]) - p[2]};
    const double w[3] = {double(r[0]) - p[0], double(r[1]) - p[1], double(r[2]) - p[2]};
    const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// The longest side of the box around every corner the meshes use.
double modelExtent(const ModelMesh* meshes, int numMeshes, const ModelTriangle* triangles, const float* positions) {
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    bool any = false;
    for (int i = 0; i < numMeshes; ++i) {
        for (int k = 0; k < meshes[i].numTriangles; ++k) {
            for (int v : triangles[meshes[i].triangleIndices[k]].vertexIndices) {
                const float* p = &positions[static_cast<std::size_t>(v) * 3];
                for (int c = 0; c < 3; ++c) {
                    low[c] = any ? std::min(low[c], double(p[c])) : p[c];
                    high[c] = any ? std::max(high[c], double(p[c])) : p[c];
                }
                any = true;
            }
        }
    }
    return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

}  // namespace

void HiddenFaces::clear() {
    slots_.clear();
    away_.clear();
}

// One mesh's triangles occupy slots [first, end): each directed edge is
// counted, triangles sharing an undirected edge are joined into a surface,
// then each surface is judged whole: closed, outward and not thin.
void HiddenFaces::build(const ModelMesh* meshes, int numMeshes, const ModelTriangle* triangles,
                        const float* bindPositions) {
    clear();
    const double extent = modelExtent(meshes, numMeshes, triangles, bindPositions);
    for (int i = 0; i < numMeshes; ++i) {
        const ModelMesh& mesh = meshes[i];
        const std::size_t first = slots_.size();
        const int n = mesh.numTriangles;
        std::unordered_map<std::uint32_t, int> directed, owner, firstOnEdge;
        std::vector<int> parent(static_cast<std::size_t>(n));
        std::iota(parent.begin(), parent.end(), 0);
        for (int k = 0; k < n; ++k) {
            Slot slot{};
            const int* v = triangles[mesh.triangleIndices[k]].vertexIndices;
            for (int c = 0; c < 3; ++c) {
                slot.corners[c] = v[c];
                const int a = v[c], b = v[(c + 1) % 3];
                ++directed[edgeKey(a, b)];
                owner.emplace(edgeKey(a, b), k);
                auto seen = firstOnEdge.emplace(edgeKey(std::min(a, b), std::max(a, b)), k);
                if (!seen.second)
                    parent[static_cast<std::size_t>(findRoot(parent, k))] = findRoot(parent, seen.first->second);
            }
            slots_.push_back(slot);
        }
        std::vector<char> closed(static_cast<std::size_t>(n), 1);
        std::vector<double> volume(static_cast<std::size_t>(n), 0.0), scale(static_cast<std::size_t>(n), 0.0),
            area(static_cast<std::size_t>(n), 0.0);
        for (int k = 0; k < n; ++k) {
            Slot& slot = slots_[first + static_cast<std::size_t>(k)];
            const int* v = slot.corners;
            bool ok = v[0] != v[1] && v[1] != v[2] && v[2] != v[0];
            for (int c = 0; c < 3; ++c) {
                const int a = v[c], b = v[(c + 1) % 3];
                auto back = directed.find(edgeKey(b, a));
                const bool paired = directed[edgeKey(a, b)] == 1 && back != directed.end() && back->second == 1;
                slot.neighbours[c] = static_cast<int>(first) + (paired ? owner[edgeKey(b, a)] : k);
                ok = ok && paired;
            }
            const std::size_t root = static_cast<std::size_t>(findRoot(parent, k));
            if (!ok) closed[root] = 0;
            const float* p = &bindPositions[static_cast<std::size_t>(v[0]) * 3];
            const float* q = &bindPositions[static_cast<std::size_t>(v[1]) * 3];
            const float* r = &bindPositions[static_cast<std::size_t>(v[2]) * 3];
            const double term = spannedVolume(p, q, r);
            volume[root] += term;
            scale[root] += std::fabs(term);
            area[root] += doubleArea(p, q, r);
        }
        for (int k = 0; k < n; ++k) {
            const std::size_t root = static_cast<std::size_t>(findRoot(parent, k));
            // Mean thickness, twice the volume over the area: a slab's own
            // thickness, two thirds of a ball's radius (both sums are scaled
            // up, the volume by 6 and the area by 2).
            const double thickness = (2.0 / 3.0) * volume[root] / area[root];
            slots_[first + static_cast<std::size_t>(k)].closed = closed[root] && volume[root] > 0.0 &&
                                                                 volume[root] > 1e-9 * scale[root] &&
                                                                 thickness >= kThinShare * extent;
        }
    }
}

int HiddenFaces::closedTriangles(int first, int count) const {
    int n = 0;
    for (int k = first; k < first + count; ++k) n += slots_[static_cast<std::size_t>(k)].closed ? 1 : 0;
    return n;
}

void HiddenFaces::select(const float eye[4], const float* positions, std::vector<std::uint8_t>& keep) const {
    // Facing away by more than this share of the lengths (about half a
    // degree from edge-on), so that the drawing's own facing agrees; far
    // above the rounding of these single-precision sums.
    constexpr float kMargin = 0.01f;
    const std::size_t n = slots_.size();
    away_.resize(n);
    keep.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Slot& slot = slots_[k];
        const float* a = &positions[static_cast<std::size_t>(slot.corners[0]) * 3];
        const float* b = &positions[static_cast<std::size_t>(slot.corners[1]) * 3];
        const float* c = &positions[static_cast<std::size_t>(slot.corners[2]) * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float normal[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float toEye[3] = {eye[0] - eye[3] * a[0], eye[1] - eye[3] * a[1], eye[2] - eye[3] * a[2]};
        const float s = normal[0] * toEye[0] + normal[1] * toEye[1] + normal[2] * toEye[2];
        const float nn = normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2];
        const float ee = toEye[0] * toEye[0] + toEye[1] * toEye[1] + toEye[2] * toEye[2];
        // Without branches: which way a face turns is anyone's guess.
        away_[k] = static_cast<std::uint8_t>(slot.closed & (s < 0.0f) & (s * s > kMargin * kMargin * nn * ee));
    }
    for (std::size_t k = 0; k < n; ++k) {
        const int* next = slots_[k].neighbours;
        keep[k] = static_cast<std::uint8_t>(!(away_[k] & away_[static_cast<std::size_t>(next[0])] &
                                              away_[static_cast<std::size_t>(next[1])] &
                                              away_[static_cast<std::size_t>(next[2])]));
    }
}
