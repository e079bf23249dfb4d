// SPDX-License-Identifier: GPL-3.0-or-later
// Signed distance functions for the generated pictures: negative inside,
// positive outside, in the units of the picture's design space.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

namespace shape {

inline float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// A ring of radius r and half thickness t.
inline float ring(float x, float y, float cx, float cy, float r, float t) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) - t;
}

// An axis-aligned box with centre (cx, cy), half sizes (hx, hy) and corner radius rad.
inline float roundBox(float x, float y, float cx, float cy, float hx, float hy, float rad) {
    float qx = std::fabs(x - cx) - hx + rad, qy = std::fabs(y - cy) - hy + rad;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - rad;
}

// Distance to the segment a-b (unsigned).
inline float segment(float x, float y, float ax, float ay, float bx, float by) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float h = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * h, py - dy * h);
}

// Distance to an open polyline (unsigned).
inline float polyline(float x, float y, const std::vector<Point>& pts) {
    float d = 1e9f;
    for (std::size_t i = 1; i < pts.size(); ++i)
        d = std::min(d, segment(x, y, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y));
    return d;
}

// Signed distance to a closed polygon (even-odd rule).
inline float polygon(float x, float y, const std::vector<Point>& pts) {
    if (pts.size() < 3) return 1e9f;
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point& a = pts[i];
        const Point& b = pts[j];
        d = std::min(d, segment(x, y, a.x, a.y, b.x, b.y));
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
}

// Points along a cubic Bezier curve, both ends included.
inline std::vector<Point> cubic(Point p0, Point p1, Point p2, Point p3, int steps = 24) {
    std::vector<Point> out;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps, s = 1.0f - t;
        float a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, e = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + e * p3.x, a * p0.y + b * p1.y + c * p2.y + e * p3.y});
    }
    return out;
}

// Appends a curve to a path, leaving out its first point when it repeats the path's last.
inline void append(std::vector<Point>& path, const std::vector<Point>& more) {
    for (std::size_t i = 0; i < more.size(); ++i) {
        if (i == 0 && !path.empty() && std::fabs(path.back().x - more[0].x) < 1e-6f &&
            std::fabs(path.back().y - more[0].y) < 1e-6f)
            continue;
        path.push_back(more[i]);
    }
}

// Continues a path from its end with a tightening spiral: the heading keeps
// turning (turn 1 to the left, -1 to the right) through `angle` radians while
// the radius shrinks from r to a third of it.
inline void curl(std::vector<Point>& path, float r, float angle, int turn, int steps = 32) {
    if (path.size() < 2) return;
    Point a = path[path.size() - 2], b = path.back();
    float heading = std::atan2(b.y - a.y, b.x - a.x);
    Point p = b;
    for (int i = 0; i < steps; ++i) {
        float u = (i + 0.5f) / steps;
        float radius = r * (1.0f - 0.66f * u);
        float dTheta = angle / steps;
        float ds = radius * dTheta;
        heading += turn * dTheta;
        p = {p.x + ds * std::cos(heading), p.y + ds * std::sin(heading)};
        path.push_back(p);
    }
}

// Mirror image of a path about the vertical line x = axis.
inline std::vector<Point> mirrorX(const std::vector<Point>& pts, float axis = 0.0f) {
    std::vector<Point> out(pts);
    for (auto& p : out) p.x = 2 * axis - p.x;
    return out;
}

// A path with its bounding box, so that points far from it are answered
// cheaply: beyond `reach` of the box the distance to the box stands in for
// the exact distance (it is never larger), which keeps fills and glows exact
// wherever they can show.
class Path {
public:
    Path() = default;
    explicit Path(std::vector<Point> pts, float reach = 0.05f) : pts_(std::move(pts)), reach_(reach) {
        for (const auto& p : pts_) {
            x0_ = std::min(x0_, p.x);
            y0_ = std::min(y0_, p.y);
            x1_ = std::max(x1_, p.x);
            y1_ = std::max(y1_, p.y);
        }
    }
    const std::vector<Point>& points() const { return pts_; }
    // Unsigned distance to the open polyline.
    float line(float x, float y) const {
        float far = outside(x, y);
        return far > reach_ ? far : polyline(x, y, pts_);
    }
    // Signed distance to the closed polygon.
    float area(float x, float y) const {
        float far = outside(x, y);
        return far > reach_ ? far : polygon(x, y, pts_);
    }

private:
    float outside(float x, float y) const {
        float dx = std::max({x0_ - x, 0.0f, x - x1_}), dy = std::max({y0_ - y, 0.0f, y - y1_});
        return std::hypot(dx, dy);
    }
    std::vector<Point> pts_;
    float reach_ = 0.05f;
    float x0_ = 1e9f, y0_ = 1e9f, x1_ = -1e9f, y1_ = -1e9f;
};

inline float smoothstep(float e0, float e1, float v) {
    float t = std::clamp((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace shape
}  // namespace gen
