// SPDX-License-Identifier: GPL-3.0-or-later
// A small three-float vector for building model geometry.
#pragma once

#include <cmath>

namespace gen {

// Plain value arithmetic for points and directions: the operators return new vectors, and only +=
// changes its own.
struct V3 {
    float x = 0, y = 0, z = 0;
    V3() = default;
    V3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(float s) const { return {x * s, y * s, z * s}; }
    V3 operator-() const { return {-x, -y, -z}; }
    V3& operator+=(const V3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Order matters: x cross y gives z, and swapping the operands flips the sign.
    V3 cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector too short to have a direction becomes straight up, so callers get unit length
    // without a division by zero.
    V3 unit() const {
        float l = length();
        return l > 1e-12f ? V3(x / l, y / l, z / l) : V3(0, 1, 0);
    }
};

// t isn't clamped, so values outside 0..1 run past the ends.
inline V3 lerp(const V3& a, const V3& b, float t) { return a + (b - a) * t; }

}  // namespace gen
