// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a skinned triangle mesh from simple solids (tubes and lathes, boxes,
// extruded outlines, lumpy boulders), each vertex bound to one joint, with
// corner normals and texture coordinates inside a region of the skin.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "models/ms3d_file.h"
#include "models/vec3.h"

namespace gen {

class Rng;

// A region of the skin: texture coordinates 0..1, v = 0 at the top row.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    static UvRect pixels(int x0, int y0, int x1, int y1, int size) {
        const float s = static_cast<float>(size);
        return {x0 / s, y0 / s, x1 / s, y1 / s};
    }
};

class MeshBuilder {
public:
    struct Vertex {
        V3 position;
        int joint = -1;
    };
    struct Corner {
        int vertex;
        V3 normal;
        float u, v;
    };
    struct Triangle {
        Corner c[3];
        int group;
    };
    struct Group {
        std::string name;
        int material;
    };

    // One cross-section of a tube: a centre, two radial half-axes (an
    // ellipse), the joint its vertices follow and its place along the skin.
    struct Ring {
        V3 center;
        V3 ax, ay;
        int joint = 0;
        float v = 0;  // 0..1 along the region
    };

    // Starts a new group of triangles drawn with a material.
    void beginGroup(const std::string& name, int material);

    int addVertex(const V3& p, int joint);
    void addTriangle(const Corner& a, const Corner& b, const Corner& c);

    // A tube through the rings (`segments` corners around each); a ring with
    // zero radii closes the tube in a point; `capStart`/`capEnd` close open
    // ends with a flat disc. Smooth normals unless `flat`; faces look away
    // from the axis, or towards it when `inward` (the inside of a funnel).
    void tube(const std::vector<Ring>& rings, int segments, const UvRect& uv, bool capStart, bool capEnd,
              bool flat = false, bool inward = false);
    // A ring around `axis` through `center` with radii rx (along `side`,
    // made perpendicular to the axis) and ry.
    static Ring ring(const V3& center, const V3& axis, const V3& side, float rx, float ry, int joint, float v);
    // A limb from a to b: a tube of `sections` rings with radii from ra to rb,
    // bulging by `bulge` in the middle, closed at both ends.
    void limb(const V3& a, const V3& b, float ra, float rb, int segments, int joint, const UvRect& uv, float bulge = 0,
              int sections = 2);
    // An ellipsoid of half sizes r around c, rings from the top (v = 0) down
    // along `up`; u = 0.5 lies opposite `side`.
    void ellipsoid(const V3& c, const V3& r, int segments, int rings, int joint, const UvRect& uv,
                   const V3& up = V3(0, 1, 0), const V3& side = V3(1, 0, 0));
    // A box with half sizes h turned so its local x, y axes are `ux`, `uy`.
    void box(const V3& c, const V3& h, int joint, const UvRect& uv, const V3& ux = V3(1, 0, 0),
             const V3& uy = V3(0, 1, 0));
    // A flat outline (counter-clockwise points in the plane of `u`, `v`
    // around `origin`) extruded by `thickness` along u x v; the outline's
    // bounding box maps onto the skin region.
    void extrude(const std::vector<std::pair<float, float>>& outline, const V3& origin, const V3& u, const V3& v,
                 float thickness, int joint, const UvRect& uv);
    // Same, with each outline point bound to a joint of its own.
    void extrudeSkinned(const std::vector<std::pair<float, float>>& outline, const std::vector<int>& joints,
                        const V3& origin, const V3& u, const V3& v, float thickness, const UvRect& uv);
    // A faceted boulder: a lumpy ellipsoid with flat faces.
    void boulder(const V3& c, const V3& r, Rng& rng, float lumpiness, int joint, const UvRect& uv, int segments = 7,
                 int rings = 5);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Triangle>& triangles() const { return triangles_; }
    const std::vector<Group>& groups() const { return groups_; }

    // Binds the vertices from index `first` on again, each to the joint that
    // `jointFor` gives for its position (a negative answer keeps its joint).
    void rebind(int first, const std::function<int(const V3&)>& jointFor);
    // Stretches along the axes (normals follow).
    void stretch(const V3& s);
    // Scales every position and shifts it by `offset`.
    void transform(float scale, const V3& offset);
    // Lowest y over all vertices.
    float lowest() const;

    // Vertices relative to nothing (bind pose, model space), as the file stores them.
    void write(Ms3dFile& file) const;

private:
    struct Face {
        int a, b, c;
        float ua, va, ub, vb, uc, vc;
    };
    // Emits faces over vertices [first, end) with smooth or flat normals.
    void emit(const std::vector<Face>& faces, bool flat);

    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
    std::vector<Group> groups_;
};

}  // namespace gen
