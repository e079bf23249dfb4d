// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/low_detail.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <queue>
#include <tuple>

#include "models/vec3.h"

namespace gen {

namespace {

// The squared distance to a sum of planes, as a symmetric 4 x 4 form.
struct Quadric {
    double q[10] = {};  // aa ab ac ad bb bc bd cc cd dd
    // The plane holds the points p with n . p + d = 0, where n has length one. The weighted square
    // of that sum is expanded into ten products, so planes are combined by adding numbers. The
    // plane y = 2 with weight 3 (b = 1, d = -2) gives bb 3, bd -6 and dd 12; at() for a point of
    // height 5 then yields 75 - 60 + 12 = 27, which is 3 times the squared distance 9.
    void addPlane(const V3& n, double d, double weight) {
        const double a = n.x, b = n.y, c = n.z;
        const double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        for (int i = 0; i < 10; ++i) q[i] += weight * v[i];
    }
    Quadric operator+(const Quadric& o) const {
        Quadric r;
        for (int i = 0; i < 10; ++i) r.q[i] = q[i] + o.q[i];
        return r;
    }
    // The mixed products stand twice in the symmetric form but are stored once, hence the factors
    // of 2.
    double at(const V3& p) const {
        const double x = p.x, y = p.y, z = p.z;
        return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
               2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
    }
};

// Skin point and normal belong to the corner, not to the vertex, so two faces may show different
// ones at the same vertex. A collapsed face keeps its place with `alive` cleared, because faces_
// refers to faces by index.
struct Tri {
    int v[3];
    V3 normal[3];
    float s[3], t[3];
    int group;
    bool alive = true;
    int corner(int vertex) const { return v[0] == vertex ? 0 : v[1] == vertex ? 1 : v[2] == vertex ? 2 : -1; }
};

// One possible move of `from` onto `to`. The stamps are those of the two ends when the cost was
// worked out. The heap cannot remove an outdated entry, so run() compares them when the entry
// comes up.
struct Candidate {
    double cost;
    int from, to;
    unsigned stampFrom, stampTo;
    bool operator<(const Candidate& o) const {  // the cheapest on top; ties by vertex numbers
        // std::priority_queue puts the largest entry on top, so the comparison is turned round.
        return std::tie(cost, from, to) > std::tie(o.cost, o.from, o.to);
    }
};

// Construct it from the full model, call run(), then take result() with that same model: vertices
// keep the full model's numbers throughout, and result() copies them from there by number.
class Thinning {
public:
    explicit Thinning(const Ms3dFile& full) {
        for (const auto& v : full.vertices) {
            pos_.push_back(V3(v.position[0], v.position[1], v.position[2]));
            bone_.push_back(v.bone);
        }
        faces_.resize(pos_.size());
        for (const auto& t : full.triangles) {
            Tri tri;
            for (int k = 0; k < 3; ++k) {
                tri.v[k] = t.vertices[k];
                tri.normal[k] = V3(t.normals[k][0], t.normals[k][1], t.normals[k][2]);
                tri.s[k] = t.s[k];
                tri.t[k] = t.t[k];
            }
            tri.group = t.group;
            faces_[tri.v[0]].push_back(static_cast<int>(tris_.size()));
            faces_[tri.v[1]].push_back(static_cast<int>(tris_.size()));
            faces_[tri.v[2]].push_back(static_cast<int>(tris_.size()));
            tris_.push_back(tri);
        }
        alive_ = static_cast<int>(tris_.size());
        stamp_.assign(pos_.size(), 0);
        // The order matters: pinExtremes() reads the piece numbers that findPieces() hands out.
        // buildQuadrics() needs faces_ filled, as it finds the rims by counting the faces on an
        // edge.
        findPieces();
        pinExtremes();
        buildQuadrics();
    }

    // Takes the cheapest collapse that is still valid until `target` triangles are left or the
    // heap runs dry. A collapse removes one face at a rim and two elsewhere, so the count may end
    // one below the target: from 101 with a target of 100 it can go to 99.
    void run(int target) {
        for (int u = 0; u < static_cast<int>(pos_.size()); ++u) pushEdges(u);
        while (alive_ > target && !heap_.empty()) {
            const Candidate c = heap_.top();
            heap_.pop();
            // A stamp that has moved on means the cost or the neighbourhood is out of date.
            // Nothing is lost by dropping the entry, as collapse() pushed fresh ones for the
            // vertices it stamped.
            if (c.stampFrom != stamp_[c.from] || c.stampTo != stamp_[c.to]) continue;
            // A refused move is dropped for now; it comes back when a later collapse next to one
            // of its ends pushes that edge again.
            if (!allowed(c.from, c.to)) continue;
            collapse(c.from, c.to);
        }
    }

    Ms3dFile result(const Ms3dFile& full) const {
        Ms3dFile out;
        out.materials = full.materials;
        out.joints = full.joints;
        out.fps = full.fps;
        out.currentTime = full.currentTime;
        out.totalFrames = full.totalFrames;
        // New number of each old vertex, -1 while unused. Numbers are given in order of first use:
        // if the first triangle written holds 7, 2 and 9, they become 0, 1 and 2. Vertices that no
        // living triangle holds drop out, and a vertex used by two groups is still written once.
        std::vector<int> renumber(pos_.size(), -1);
        for (const auto& g : full.groups) {
            Ms3dFile::Group group;
            group.name = g.name;
            group.material = g.material;
            out.groups.push_back(group);
        }
        // Groups keep their order, and so do the triangles within each.
        for (std::size_t g = 0; g < out.groups.size(); ++g) {
            for (const Tri& t : tris_) {
                if (!t.alive || t.group != static_cast<int>(g)) continue;
                Ms3dFile::Triangle o;
                for (int k = 0; k < 3; ++k) {
                    int& n = renumber[t.v[k]];
                    if (n < 0) {
                        n = static_cast<int>(out.vertices.size());
                        out.vertices.push_back(full.vertices[t.v[k]]);
                    }
                    o.vertices[k] = static_cast<std::uint16_t>(n);
                    o.normals[k][0] = t.normal[k].x;
                    o.normals[k][1] = t.normal[k].y;
                    o.normals[k][2] = t.normal[k].z;
                    o.s[k] = t.s[k];
                    o.t[k] = t.t[k];
                }
                out.groups[g].triangles.push_back(static_cast<std::uint16_t>(out.triangles.size()));
                out.triangles.push_back(o);
            }
        }
        out.finish();
        return out;
    }

private:
    // Not normalised: its length is twice the face's area, and its direction follows the order of
    // the corners.
    V3 faceNormal(int a, int b, int c) const { return (pos_[b] - pos_[a]).cross(pos_[c] - pos_[a]); }

    void buildQuadrics() {
        quadric_.assign(pos_.size(), Quadric());
        for (const Tri& t : tris_) {
            V3 n = faceNormal(t.v[0], t.v[1], t.v[2]);
            const double area = n.length() * 0.5;
            // A face without area has no direction to take a plane from.
            if (area < 1e-12) continue;
            n = n.unit();
            // Weighting by area keeps a large flat surface from being outvoted by many tiny faces
            // around the same vertex.
            for (int k = 0; k < 3; ++k) quadric_[t.v[k]].addPlane(n, -n.dot(pos_[t.v[0]]), area);
        }
        // Open rims: a steep plane through each rim edge, standing on the
        // face, holds the rim in its place.
        for (int ti = 0; ti < static_cast<int>(tris_.size()); ++ti) {
            const Tri& t = tris_[ti];
            const V3 n = faceNormal(t.v[0], t.v[1], t.v[2]).unit();
            for (int k = 0; k < 3; ++k) {
                const int a = t.v[k], b = t.v[(k + 1) % 3];
                // An edge with one face is a rim; with two faces it lies inside the surface and
                // needs no extra hold.
                if (sharedFaces(a, b) != 1) continue;
                const V3 edge = pos_[b] - pos_[a];
                const V3 side = edge.cross(n).unit();
                // The squared length is an area, like the weight of the face planes, so the
                // balance between rim and surface does not depend on the size of the model.
                const double weight = 10.0 * edge.dot(edge);
                quadric_[a].addPlane(side, -side.dot(pos_[a]), weight);
                quadric_[b].addPlane(side, -side.dot(pos_[a]), weight);
            }
        }
    }

    int sharedFaces(int a, int b) const {
        int n = 0;
        for (int f : faces_[a])
            if (tris_[f].alive && tris_[f].corner(b) >= 0) ++n;
        return n;
    }

    // Sorted and without repeats, as set_intersection() and the comparison in allowed() require.
    std::vector<int> neighbours(int u) const {
        std::vector<int> out;
        for (int f : faces_[u]) {
            if (!tris_[f].alive) continue;
            for (int w : tris_[f].v)
                if (w != u) out.push_back(w);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    bool onRim(int u) const {
        for (int w : neighbours(u))
            if (sharedFaces(u, w) == 1) return true;
        return false;
    }

    // All corners of u show the same skin point and lie in one group.
    bool movable(int u) const {
        const Tri* first = nullptr;
        int firstCorner = 0;
        for (int f : faces_[u]) {
            const Tri& t = tris_[f];
            if (!t.alive) continue;
            const int k = t.corner(u);
            if (first == nullptr) {
                first = &t;
                firstCorner = k;
                continue;
            }
            if (t.group != first->group || std::fabs(t.s[k] - first->s[firstCorner]) > 1e-6f ||
                std::fabs(t.t[k] - first->t[firstCorner]) > 1e-6f)
                return false;
        }
        return first != nullptr;
    }

    // The vertices at the ends of each piece's box in the bind pose stay,
    // so every piece of kPinnedPiece triangles or more keeps its size: a
    // head does not shrink round the teeth inside it, and the model stands
    // where the full one does (the ends of the whole model's box stay
    // too). Smaller pieces (spikes, eyes) may thin out.
    static constexpr int kPinnedPiece = 24;
    void pinExtremes() {
        // Each axis gives a piece one lowest and one highest vertex, so at most six are pinned for
        // its own box. On a tie the lower vertex number wins, which keeps the result the same on
        // every run.
        pinned_.assign(pos_.size(), false);
        const std::size_t pieces = static_cast<std::size_t>(pieces_);
        std::vector<int> pieceTriangles(pieces, 0);
        // One corner is enough to tell the piece, since findPieces() joined all three.
        for (const Tri& t : tris_) ++pieceTriangles[piece_[t.v[0]]];
        for (int axis = 0; axis < 3; ++axis) {
            auto coordinate = [axis](const V3& p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
            std::vector<int> low(pieces, -1), high(pieces, -1);
            for (int i = 0; i < static_cast<int>(pos_.size()); ++i) {
                const int k = piece_[i];
                if (low[k] < 0 || coordinate(pos_[i]) < coordinate(pos_[low[k]])) low[k] = i;
                if (high[k] < 0 || coordinate(pos_[i]) > coordinate(pos_[high[k]])) high[k] = i;
            }
            int lowest = -1, highest = -1;  // of the whole model
            for (std::size_t k = 0; k < pieces; ++k) {
                if (low[k] < 0) continue;
                if (lowest < 0 || coordinate(pos_[low[k]]) < coordinate(pos_[lowest])) lowest = low[k];
                if (highest < 0 || coordinate(pos_[high[k]]) > coordinate(pos_[highest])) highest = high[k];
                if (pieceTriangles[k] < kPinnedPiece) continue;
                pinned_[low[k]] = true;
                pinned_[high[k]] = true;
            }
            if (lowest >= 0) pinned_[lowest] = pinned_[highest] = true;
        }
    }

    // Connected pieces: an eye, a plume, a boulder, the teeth.
    void findPieces() {
        // Union-find over vertex numbers: each triangle joins its corners, and each root stands
        // for one piece. Triangles (0,1,2) and (2,3,4) share vertex 2 and form piece 0, while
        // (5,6,7) becomes piece 1. Vertices at the same position but with different numbers do not
        // join pieces.
        std::vector<int> root(pos_.size());
        for (std::size_t i = 0; i < root.size(); ++i) root[i] = static_cast<int>(i);
        auto find = [&](int a) {
            while (root[a] != a) a = root[a] = root[root[a]];
            return a;
        };
        for (const Tri& t : tris_) {
            root[find(t.v[1])] = find(t.v[0]);
            root[find(t.v[2])] = find(t.v[0]);
        }
        piece_.resize(pos_.size());
        std::vector<int> number(pos_.size(), -1);
        for (std::size_t i = 0; i < pos_.size(); ++i) {
            int& n = number[find(static_cast<int>(i))];
            if (n < 0) n = pieces_++;
            piece_[i] = n;
        }
    }

    // Whether u may move onto v. Pinning is asked of u alone, since v stays where it is; a pinned
    // vertex can still take in others.
    bool allowed(int u, int v) const {
        if (pinned_[u] || bone_[u] != bone_[v] || !movable(u) || !movable(v)) return false;
        std::vector<int> shared, opposite;
        for (int f : faces_[u]) {
            const Tri& t = tris_[f];
            if (!t.alive || t.corner(v) < 0) continue;
            shared.push_back(f);
            for (int w : t.v)
                if (w != u && w != v) opposite.push_back(w);
        }
        if (shared.empty() || shared.size() > 2) return false;
        // A rim vertex may slide along its rim, where the edge has one face, but not across the
        // surface, where it has two.
        if (onRim(u) && shared.size() != 1) return false;
        // The two ends may have no neighbour in common but the corners of
        // the faces between them, or the surface would pinch.
        const std::vector<int> nu = neighbours(u), nv = neighbours(v);
        std::vector<int> common;
        std::set_intersection(nu.begin(), nu.end(), nv.begin(), nv.end(), std::back_inserter(common));
        std::sort(opposite.begin(), opposite.end());
        // Any further common neighbour w would have its edges to u and v fall together without a
        // face between them. Two faces lying back to back on the same three corners are refused as
        // well, since `opposite` then lists that corner twice.
        if (common != opposite) return false;
        // A small closed piece (a tetrahedron) is not collapsed further.
        if (nu.size() <= 3 && nv.size() <= 3) return false;
        // Try the move on the faces that would survive it. One is refused if its area nearly
        // vanishes or if it tilts by more than about 72 degrees (cosine 0.3), which also rules out
        // turning over.
        for (int f : faces_[u]) {
            const Tri& t = tris_[f];
            if (!t.alive || t.corner(v) >= 0) continue;
            int moved[3] = {t.v[0], t.v[1], t.v[2]};
            moved[t.corner(u)] = v;
            const V3 before = faceNormal(t.v[0], t.v[1], t.v[2]);
            const V3 after = faceNormal(moved[0], moved[1], moved[2]);
            if (after.length() < 1e-4f * before.length() || after.unit().dot(before.unit()) < 0.3f) return false;
        }
        return true;
    }

    // Call only after allowed(u, v): it guarantees a face between the two, and that v shows one
    // skin point at all its corners, so that face can supply it for the corners moved here.
    void collapse(int u, int v) {
        const Tri* between = nullptr;
        for (int f : faces_[u])
            if (tris_[f].alive && tris_[f].corner(v) >= 0) between = &tris_[f];
        const int kv = between->corner(v);
        const float sv = between->s[kv], tv = between->t[kv];
        const V3 nv = between->normal[kv];
        // Taken before the faces change, as u has no neighbours afterwards. It includes v.
        std::vector<int> ring = neighbours(u);
        for (int f : faces_[u]) {
            Tri& t = tris_[f];
            if (!t.alive) continue;
            if (t.corner(v) >= 0) {
                t.alive = false;
                --alive_;
                continue;
            }
            const int k = t.corner(u);
            // A flat-shaded face gets a new normal from its new shape, or it would be lit as if it
            // had not moved. Otherwise the moved corner takes v's normal and the other two keep
            // theirs.
            const bool flat = (t.normal[0] - t.normal[1]).length() < 1e-4f &&
                              (t.normal[0] - t.normal[2]).length() < 1e-4f;
            t.v[k] = v;
            t.s[k] = sv;
            t.t[k] = tv;
            if (flat) {
                const V3 n = faceNormal(t.v[0], t.v[1], t.v[2]).unit();
                t.normal[0] = t.normal[1] = t.normal[2] = n;
            } else {
                t.normal[k] = nv;
            }
            faces_[v].push_back(f);
        }
        faces_[u].clear();
        // v now also answers for the planes u stood for, so the error of successive collapses adds
        // up.
        quadric_[v] = quadric_[v] + quadric_[u];
        ++stamp_[u];
        // Stamp the whole ring before pushing any edge: an entry pushed between two stamps would
        // already be out of date.
        for (int w : ring) ++stamp_[w];
        for (int w : ring) pushEdges(w);
    }

    // Pushes both directions of each edge, each priced at the vertex that would stay. Edges
    // between two pushed vertices enter twice; the copy goes stale once the first one is carried
    // out.
    void pushEdges(int u) {
        for (int w : neighbours(u)) {
            heap_.push({(quadric_[u] + quadric_[w]).at(pos_[w]), u, w, stamp_[u], stamp_[w]});
            heap_.push({(quadric_[u] + quadric_[w]).at(pos_[u]), w, u, stamp_[w], stamp_[u]});
        }
    }

    // Positions do not change after the constructor: a collapse redirects faces and leaves the
    // points alone.
    std::vector<V3> pos_;
    std::vector<int> bone_;
    std::vector<bool> pinned_;
    std::vector<int> piece_;  // per vertex, its connected piece
    int pieces_ = 0;
    std::vector<Tri> tris_;
    std::vector<std::vector<int>> faces_;  // per vertex, the faces that have ever held it
    std::vector<Quadric> quadric_;
    std::vector<unsigned> stamp_;  // bumped whenever a vertex's surroundings change
    std::priority_queue<Candidate> heap_;
    int alive_ = 0;
};

}  // namespace

Ms3dFile lowDetail(const Ms3dFile& full, float keep) {
    Thinning thinning(full);
    // Rounded to the nearest count: 1001 triangles at 0.25 aim for 250. With a share of 1 nothing
    // collapses, but result() still renumbers the vertices.
    thinning.run(static_cast<int>(std::lround(static_cast<double>(full.triangles.size()) * keep)));
    return thinning.result(full);
}

}  // namespace gen
