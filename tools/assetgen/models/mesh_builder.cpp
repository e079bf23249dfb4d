// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "kit/rng.h"

namespace gen {

namespace {

const float kPi = 3.14159265358979f;

// A unit vector at right angles to `axis`, as near to `hint` as possible: the part of the hint
// along the axis is taken away. Axis (0,1,0) with hint (1,1,0) gives (1,0,0).
V3 perpendicular(const V3& axis, const V3& hint) {
    V3 a = axis.unit();
    V3 s = hint - a * hint.dot(a);
    // The hint runs along the axis and nothing is left of it. Y serves instead, or X if the axis
    // is itself close to Y, so the substitute is never parallel to the axis.
    if (s.length() < 1e-4f) {
        V3 other = std::fabs(a.y) < 0.9f ? V3(0, 1, 0) : V3(1, 0, 0);
        s = other - a * other.dot(a);
    }
    return s.unit();
}

// Shoelace formula: positive for a counter-clockwise outline, negative for a clockwise one. The
// square (0,0) (1,0) (1,1) (0,1) sums to 2 and gives 1.
float signedArea(const std::vector<std::pair<float, float>>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& q = p[i];
        const auto& r = p[(i + 1) % p.size()];
        a += q.first * r.second - r.first * q.second;
    }
    return a * 0.5f;
}

// Ear clipping of a simple counter-clockwise polygon.
std::vector<int> triangulate(const std::vector<std::pair<float, float>>& p) {
    // Returns three indices into p per triangle. For the square 0 1 2 3 the corner at 0 is clipped
    // first as (3,0,1), and the remaining 1 2 3 form the second triangle. Fewer than three points
    // give none.
    std::vector<int> idx(p.size()), out;
    for (std::size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<int>(i);
    auto cross = [&](int a, int b, int c) {
        return (p[b].first - p[a].first) * (p[c].second - p[a].second) -
               (p[b].second - p[a].second) * (p[c].first - p[a].first);
    };
    // Points on the border count as inside, so a vertex that merely touches the triangle also
    // prevents the clip.
    auto inside = [&](int a, int b, int c, int q) {
        return cross(a, b, q) >= 0 && cross(b, c, q) >= 0 && cross(c, a, q) >= 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            int a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            // Reflex and straight corners are no ears: the triangle would lie outside the outline
            // or have no area.
            if (cross(a, b, c) <= 1e-9f) continue;
            bool ear = true;
            for (int q : idx)
                if (q != a && q != b && q != c && inside(a, b, c, q)) {
                    ear = false;
                    break;
                }
            if (!ear) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // degenerate outline: fan the rest
    }
    // Normally three corners are left here and this adds the last triangle.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

void MeshBuilder::beginGroup(const std::string& name, int material) { groups_.push_back({name, material}); }

// Numbers are consecutive, and the shape builders rely on it: they remember the first number of a
// run and count on from there.
int MeshBuilder::addVertex(const V3& p, int joint) {
    vertices_.push_back({p, joint});
    return static_cast<int>(vertices_.size()) - 1;
}

// Reassigns the vertices from number `first` to the end, by their present position. A negative
// answer from jointFor leaves the vertex with the joint it had.
void MeshBuilder::rebind(int first, const std::function<int(const V3&)>& jointFor) {
    for (std::size_t i = static_cast<std::size_t>(first); i < vertices_.size(); ++i) {
        const int j = jointFor(vertices_[i].position);
        if (j >= 0) vertices_[i].joint = j;
    }
}

// Triangles go to the group begun last; without one, a group "body" with material 0 is opened.
void MeshBuilder::addTriangle(const Corner& a, const Corner& b, const Corner& c) {
    if (groups_.empty()) beginGroup("body", 0);
    triangles_.push_back({{a, b, c}, static_cast<int>(groups_.size()) - 1});
}

// Turns faces into triangles with normals: one per face if flat, otherwise one per vertex.
// Smoothing sees just the faces of this call, so separately emitted parts keep a crease where they
// meet.
void MeshBuilder::emit(const std::vector<Face>& faces, bool flat) {
    std::vector<V3> smooth;
    int lo = 0;
    if (!flat && !faces.empty()) {
        // The smoothing table covers just the range of vertex numbers in use: faces over 40 to 63
        // need 24 entries, with vertex 40 at index 0.
        lo = faces[0].a;
        int hi = lo;
        for (const auto& f : faces) {
            lo = std::min({lo, f.a, f.b, f.c});
            hi = std::max({hi, f.a, f.b, f.c});
        }
        smooth.assign(hi - lo + 1, V3());
        for (const auto& f : faces) {
            // Left at full length on purpose: the cross product grows with the area, so large
            // faces pull the shared normal harder than slivers.
            V3 n = (vertices_[f.b].position - vertices_[f.a].position)
                       .cross(vertices_[f.c].position - vertices_[f.a].position);
            smooth[f.a - lo] += n;
            smooth[f.b - lo] += n;
            smooth[f.c - lo] += n;
        }
        for (auto& n : smooth) n = n.unit();
    }
    for (const auto& f : faces) {
        V3 n = (vertices_[f.b].position - vertices_[f.a].position)
                   .cross(vertices_[f.c].position - vertices_[f.a].position);
        if (n.length() < 1e-9f) continue;  // degenerate
        n = n.unit();
        auto normal = [&](int v) { return flat ? n : smooth[v - lo]; };
        addTriangle({f.a, normal(f.a), f.ua, f.va}, {f.b, normal(f.b), f.ub, f.vb}, {f.c, normal(f.c), f.uc, f.vc});
    }
}

// rx reaches along `side` (made square to the axis), ry along the direction at right angles to
// both. With both radii zero the ring is a single point, which buildTube() turns into one vertex.
// `v` is the share, 0 to 1, of the texture's height at this ring.
MeshBuilder::Ring MeshBuilder::ring(const V3& center, const V3& axis, const V3& side, float rx, float ry, int joint,
                                    float v) {
    V3 ax = perpendicular(axis, side);
    V3 ay = axis.unit().cross(ax);  // ax x ay = axis
    return {center, ax * rx, ay * ry, joint, v};
}

namespace {
// What tube() and boulder() hand to buildTube(). `rings` points at the caller's list, which must
// outlive the call; an empty `displace` leaves the points where they are.
struct TubeInput {
    const std::vector<MeshBuilder::Ring>* rings;
    int segments;
    UvRect uv;
    bool capStart, capEnd, flat;
    std::function<V3(const V3&)> displace;
};
}  // namespace

// Adds the vertices without any faces. Each ring yields one entry in both output lists. With 8
// segments on an empty mesh, the rings point, circle, point start at vertices 0, 1 and 9.
static void buildTube(MeshBuilder& mb, const TubeInput& in, std::vector<int>& firstVertex, std::vector<bool>& isPoint) {
    const auto& rings = *in.rings;
    for (const auto& r : rings) {
        // Both axes must vanish: a ring squashed in one direction only still has its full number
        // of vertices.
        bool point = r.ax.length() < 1e-5f && r.ay.length() < 1e-5f;
        isPoint.push_back(point);
        if (point) {
            firstVertex.push_back(mb.addVertex(in.displace ? in.displace(r.center) : r.center, r.joint));
            continue;
        }
        firstVertex.push_back(static_cast<int>(mb.vertices().size()));
        for (int j = 0; j < in.segments; ++j) {
            float a = 2 * kPi * j / in.segments;
            V3 p = r.center + r.ax * std::cos(a) + r.ay * std::sin(a);
            mb.addVertex(in.displace ? in.displace(p) : p, r.joint);
        }
    }
}

void MeshBuilder::tube(const std::vector<Ring>& rings, int segments, const UvRect& uv, bool capStart, bool capEnd,
                       bool flat, bool inward) {
    TubeInput in{&rings, segments, uv, capStart, capEnd, flat, nullptr};
    std::vector<int> first;
    std::vector<bool> point;
    buildTube(*this, in, first, point);
    // The column wraps round, so the last segment closes onto the first vertex, while U() below
    // does not wrap. With 8 segments, column 8 is vertex 0 again but with u1, which keeps the
    // texture from running backwards over the last segment.
    auto vid = [&](int i, int j) { return point[i] ? first[i] : first[i] + (j % segments); };
    auto U = [&](int j) { return uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(j) / segments; };
    auto V = [&](int i) { return uv.v0 + (uv.v1 - uv.v0) * rings[i].v; };
    std::vector<Face> faces;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        if (point[i] && point[i + 1]) continue;
        for (int j = 0; j < segments; ++j) {
            int a = vid(i, j), b = vid(i, j + 1), c = vid(i + 1, j + 1), d = vid(i + 1, j);
            float ua = U(j), ub = U(j + 1);
            float va = V(i), vb = V(i + 1);
            // Where a ring is a point, two corners of the quad coincide and one of its two
            // triangles would be empty; just the other is made.
            if (!point[i]) faces.push_back({a, b, c, ua, va, ub, va, ub, vb});
            if (!point[i + 1]) faces.push_back({a, c, d, ua, va, ub, vb, ua, vb});
        }
    }
    // Turn the winding outwards: the faces should point away from the axis.
    float score = 0;
    for (const auto& f : faces) {
        V3 pa = vertices_[f.a].position, pb = vertices_[f.b].position, pc = vertices_[f.c].position;
        V3 n = (pb - pa).cross(pc - pa);
        V3 mid = (pa + pb + pc) * (1.0f / 3);
        // Nearest ring centre as the axis point.
        float best = 1e30f;
        V3 axisPoint;
        for (const auto& r : rings) {
            float d = (r.center - mid).length();
            if (d < best) {
                best = d;
                axisPoint = r.center;
            }
        }
        score += n.unit().dot((mid - axisPoint).unit());
    }
    // Outward winding gives a positive score. It is turned if it came out inward, or if it came
    // out outward and `inward` is asked for.
    if ((score < 0) != inward)
        for (auto& f : faces) {
            std::swap(f.b, f.c);
            std::swap(f.ub, f.uc);
            std::swap(f.vb, f.vc);
        }
    emit(faces, flat);

    auto cap = [&](int i, int neighbour) {
        if (point[i]) return;
        const Ring& r = rings[i];
        // The cap gets its own centre vertex but reuses the ring's. Its flat normals still leave a
        // sharp edge, because normals are kept per corner.
        int centre = addVertex(r.center, r.joint);
        float cu = (uv.u0 + uv.u1) * 0.5f, cv = V(i);
        std::vector<Face> capFaces;
        for (int j = 0; j < segments; ++j)
            capFaces.push_back({centre, vid(i, j), vid(i, j + 1), cu, cv, U(j), cv, U(j + 1), cv});
        // The cap faces away from the neighbouring ring, whatever `inward` says. Checking its
        // first triangle is enough, as the others turn the same way round the centre.
        V3 away = r.center - rings[neighbour].center;
        V3 n = (vertices_[capFaces[0].b].position - r.center).cross(vertices_[capFaces[0].c].position - r.center);
        if (n.dot(away) < 0)
            for (auto& f : capFaces) {
                // v needs no swap: it is the same at each corner of the cap.
                std::swap(f.b, f.c);
                std::swap(f.ub, f.uc);
            }
        emit(capFaces, true);
    };
    // A cap needs a second ring to tell which way is out.
    if (rings.size() >= 2) {
        if (capStart) cap(0, 1);
        if (capEnd) cap(static_cast<int>(rings.size()) - 1, static_cast<int>(rings.size()) - 2);
    }
}

void MeshBuilder::limb(const V3& a, const V3& b, float ra, float rb, int segments, int joint, const UvRect& uv,
                       float bulge, int sections) {
    V3 axis = b - a;
    std::vector<Ring> rings;
    // At least one section, as the loop divides by the count.
    sections = std::max(1, sections);
    for (int i = 0; i <= sections; ++i) {
        float t = static_cast<float>(i) / sections;
        // The radius runs evenly from ra to rb, and the bulge is added as a half sine that fades
        // out at both ends. With ra 4, rb 2 and bulge 1, the middle has 3 + 1 = 4.
        float r = ra + (rb - ra) * t + bulge * std::sin(kPi * t);
        rings.push_back(ring(lerp(a, b, t), axis, V3(1, 0, 0), r, r, joint, t));
    }
    tube(rings, segments, uv, true, true);
}

void MeshBuilder::ellipsoid(const V3& c, const V3& r, int segments, int ringCount, int joint, const UvRect& uv,
                            const V3& up, const V3& side) {
    std::vector<Ring> rings;
    V3 u = up.unit();
    for (int k = 0; k <= ringCount; ++k) {
        float phi = kPi * k / ringCount;
        float s = std::sin(phi);
        // The sine of the rounded pi is not quite zero. With a large radius the pole could miss
        // buildTube()'s test for a point and become a tiny ring.
        if (k == 0 || k == ringCount) s = 0;
        rings.push_back(
            ring(c + u * (std::cos(phi) * r.y), u, side, r.x * s, r.z * s, joint, static_cast<float>(k) / ringCount));
    }
    tube(rings, segments, uv, false, false);
}

void MeshBuilder::boulder(const V3& c, const V3& r, Rng& rng, float lumpiness, int joint, const UvRect& uv,
                          int segments, int ringCount) {
    std::vector<Ring> rings;
    // The generator is drawn from once here and then once per vertex, in the order buildTube()
    // adds them. Changing the segments or rings therefore also shifts what the caller draws from
    // `rng` afterwards.
    float twist = rng.range(0.0f, 1.0f);
    for (int k = 0; k <= ringCount; ++k) {
        float phi = kPi * k / ringCount;
        float s = (k == 0 || k == ringCount) ? 0 : std::sin(phi);
        // Each ring is turned 0.35 radians further than the one before, so the vertices do not
        // line up in columns.
        V3 side(std::cos(twist + k * 0.35f), 0, std::sin(twist + k * 0.35f));
        rings.push_back(ring(c + V3(0, std::cos(phi) * r.y, 0), V3(0, 1, 0), side, r.x * s, r.z * s, joint,
                             static_cast<float>(k) / ringCount));
    }
    TubeInput in{&rings, segments, uv, false, false, true, [&](const V3& p) {
                     // Moves the point along its line from the centre: a lumpiness of 0.2 puts it
                     // at 0.8 to 1.2 times its distance.
                     V3 d = p - c;
                     float f = 1.0f + rng.range(-lumpiness, lumpiness);
                     return c + d * f;
                 }};
    std::vector<int> first;
    std::vector<bool> point;
    buildTube(*this, in, first, point);
    auto vid = [&](int i, int j) { return point[i] ? first[i] : first[i] + (j % segments); };
    std::vector<Face> faces;
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < segments; ++j) {
            int a = vid(i, j), b = vid(i, j + 1), cc = vid(i + 1, j + 1), d = vid(i + 1, j);
            float ua = uv.u0 + (uv.u1 - uv.u0) * j / segments, ub = uv.u0 + (uv.u1 - uv.u0) * (j + 1) / segments;
            float va = uv.v0 + (uv.v1 - uv.v0) * rings[i].v, vb = uv.v0 + (uv.v1 - uv.v0) * rings[i + 1].v;
            // A first guess at the winding; the check below settles it per face.
            if (!point[i]) faces.push_back({a, cc, b, ua, va, ub, vb, ub, va});
            if (!point[i + 1]) faces.push_back({a, d, cc, ua, va, ua, vb, ub, vb});
        }
    }
    // Check the winding against the centre, as the lumps may fold a face.
    for (auto& f : faces) {
        V3 pa = vertices_[f.a].position, pb = vertices_[f.b].position, pc = vertices_[f.c].position;
        if ((pb - pa).cross(pc - pa).dot((pa + pb + pc) * (1.0f / 3) - c) < 0) {
            std::swap(f.b, f.c);
            std::swap(f.ub, f.uc);
            std::swap(f.vb, f.vc);
        }
    }
    emit(faces, true);
}

// `h` holds half the side lengths. uy is squared up against ux, and z follows from the two as a
// right-handed set, which the corner order in the table below depends on.
void MeshBuilder::box(const V3& c, const V3& h, int joint, const UvRect& uv, const V3& ux, const V3& uy) {
    V3 x = ux.unit();
    V3 y = perpendicular(x, uy);
    V3 z = x.cross(y);
    int base = static_cast<int>(vertices_.size());
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // lies at +x, -y, +z, and the quad 1 3 7 5 is the +x side.
    for (int i = 0; i < 8; ++i) {
        V3 p = c + x * ((i & 1) ? h.x : -h.x) + y * ((i & 2) ? h.y : -h.y) + z * ((i & 4) ? h.z : -h.z);
        addVertex(p, joint);
    }
    // Each face as four corner indices, counter-clockwise from outside.
    const int quads[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<Face> faces;
    for (const auto& q : quads) {
        // Each of the six sides shows the whole texture rectangle.
        faces.push_back({base + q[0], base + q[1], base + q[2], uv.u0, uv.v1, uv.u1, uv.v1, uv.u1, uv.v0});
        faces.push_back({base + q[0], base + q[2], base + q[3], uv.u0, uv.v1, uv.u1, uv.v0, uv.u0, uv.v0});
    }
    emit(faces, true);
}

void MeshBuilder::extrude(const std::vector<std::pair<float, float>>& outline, const V3& origin, const V3& u,
                          const V3& v, float thickness, int joint, const UvRect& uv) {
    extrudeSkinned(outline, std::vector<int>(outline.size(), joint), origin, u, v, thickness, uv);
}

// `joints` holds one joint per outline point, used for both the upper and the lower copy of that
// point. An outline of fewer than three points adds nothing.
void MeshBuilder::extrudeSkinned(const std::vector<std::pair<float, float>>& outlineIn, const std::vector<int>& joints,
                                 const V3& origin, const V3& u, const V3& v, float thickness, const UvRect& uv) {
    auto outline = outlineIn;
    auto js = joints;
    if (signedArea(outline) < 0) {
        // triangulate() and the side walls expect a counter-clockwise outline. The joints are
        // reversed along with it so that each stays with its point.
        std::reverse(outline.begin(), outline.end());
        std::reverse(js.begin(), js.end());
    }
    const std::size_t n = outline.size();
    if (n < 3) return;
    // Half the thickness to either side, so the outline lies in the middle of the slab.
    V3 normal = u.cross(v).unit() * (thickness * 0.5f);
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const auto& p : outline) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    // The outline's bounding box is stretched over the texture rectangle: between x = -1 and 3, a
    // point at 0 lies a quarter of the way across. The lower limit on the divisor keeps an outline
    // without width from dividing by zero.
    auto U = [&](std::size_t i) {
        return uv.u0 + (uv.u1 - uv.u0) * (outline[i].first - minX) / std::max(1e-6f, maxX - minX);
    };
    auto Vv = [&](std::size_t i) {
        // v is counted from the top of the outline downwards: the highest point gets v0.
        return uv.v0 + (uv.v1 - uv.v0) * (maxY - outline[i].second) / std::max(1e-6f, maxY - minY);
    };
    // Upper and lower copies follow each other in the same order, so top + i lies straight across
    // from bottom + i.
    int top = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i)
        addVertex(origin + u * outline[i].first + v * outline[i].second + normal, js[i]);
    int bottom = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i)
        addVertex(origin + u * outline[i].first + v * outline[i].second - normal, js[i]);
    std::vector<int> tri = triangulate(outline);
    std::vector<Face> faces;
    for (std::size_t k = 0; k + 2 < tri.size() + 0; k += 3) {
        int a = tri[k], b = tri[k + 1], c = tri[k + 2];
        faces.push_back({top + a, top + b, top + c, U(a), Vv(a), U(b), Vv(b), U(c), Vv(c)});
        // The lower side is seen from the other direction, so two corners change places.
        faces.push_back({bottom + a, bottom + c, bottom + b, U(a), Vv(a), U(c), Vv(c), U(b), Vv(b)});
    }
    // If u x v did not match the outline's turning, the top faces point the
    // wrong way: the check below keeps the sides consistent with them.
    for (std::size_t i = 0; i < n; ++i) {
        // The walls take the same skin point above and below, so the colour at the outline runs
        // straight across the thickness. The remainder closes the last wall onto point 0.
        int a = static_cast<int>(i), b = static_cast<int>((i + 1) % n);
        faces.push_back({bottom + a, bottom + b, top + b, U(a), Vv(a), U(b), Vv(b), U(b), Vv(b)});
        faces.push_back({bottom + a, top + b, top + a, U(a), Vv(a), U(b), Vv(b), U(a), Vv(a)});
    }
    emit(faces, true);
}

// Affects what has been built so far; parts added later are not stretched. The factors must not be
// zero. Normals are divided where positions are multiplied, or they would lean off the surface:
// with s = (2,1,1), (0.71,0.71,0) becomes (0.45,0.89,0), as the slope has become shallower.
void MeshBuilder::stretch(const V3& s) {
    for (auto& v : vertices_) v.position = V3(v.position.x * s.x, v.position.y * s.y, v.position.z * s.z);
    for (auto& t : triangles_)
        for (auto& c : t.c) c.normal = V3(c.normal.x / s.x, c.normal.y / s.y, c.normal.z / s.z).unit();
}

// Scales first, then shifts: 2 with scale 3 and offset 1 ends at 7. One positive scale for all
// axes leaves directions as they are, so the normals need no change.
void MeshBuilder::transform(float scale, const V3& offset) {
    for (auto& v : vertices_) v.position = v.position * scale + offset;
}

// A mesh without vertices returns 1e30, so add some before using the result as a height.
float MeshBuilder::lowest() const {
    float y = 1e30f;
    for (const auto& v : vertices_) y = std::min(y, v.position.y);
    return y;
}

// Replaces the vertices, triangles and groups in `file`; the mesh itself is unchanged and can be
// written again.
void MeshBuilder::write(Ms3dFile& file) const {
    file.vertices.clear();
    file.triangles.clear();
    file.groups.clear();
    for (const auto& v : vertices_) {
        Ms3dFile::Vertex out;
        out.position[0] = v.position.x;
        out.position[1] = v.position.y;
        out.position[2] = v.position.z;
        out.bone = static_cast<std::int8_t>(v.joint);
        file.vertices.push_back(out);
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Ms3dFile::Group group;
        group.name = groups_[g].name;
        group.material = static_cast<std::int8_t>(groups_[g].material);
        file.groups.push_back(group);
    }
    for (const auto& t : triangles_) {
        Ms3dFile::Triangle out;
        for (int k = 0; k < 3; ++k) {
            // The file holds vertex and triangle numbers in 16 bits, so a mesh must keep to 65536
            // of either.
            out.vertices[k] = static_cast<std::uint16_t>(t.c[k].vertex);
            out.normals[k][0] = t.c[k].normal.x;
            out.normals[k][1] = t.c[k].normal.y;
            out.normals[k][2] = t.c[k].normal.z;
            out.s[k] = t.c[k].u;
            out.t[k] = t.c[k].v;
        }
        // The size before push_back() is the number this triangle is about to get.
        file.groups[t.group].triangles.push_back(static_cast<std::uint16_t>(file.triangles.size()));
        file.triangles.push_back(out);
    }
    file.finish();
}

}  // namespace gen
