// SPDX-License-Identifier: GPL-3.0-or-later
#include "math/vector3.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

// The three components must be the whole record so a vector can go to GL
// (glVertex3fv and friends) as three floats.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "Vector3 must be exactly three floats");
// offsetof, used in the next check, is only guaranteed for standard-layout types.
static_assert(std::is_standard_layout<Vector3>::value, "Vector3 must be standard layout");
static_assert(offsetof(Vector3, y) == sizeof(float) && offsetof(Vector3, z) == 2 * sizeof(float),
              "Vector3 components must be consecutive");

Vector3 Vector3::operator+(const Vector3& other) const { return Vector3(x + other.x, y + other.y, z + other.z); }

Vector3 Vector3::operator-(const Vector3& other) const { return Vector3(x - other.x, y - other.y, z - other.z); }

Vector3 Vector3::operator*(float s) const { return Vector3(x * s, y * s, z * s); }

// One division and three products; the result can differ in the last bit from dividing each
// component.
Vector3 Vector3::operator/(float s) const {
    const float r = 1.0f / s;
    return Vector3(x * r, y * r, z * r);
}

Vector3& Vector3::operator+=(const Vector3& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

// Uses the same reciprocal as operator/, so both forms round alike.
Vector3& Vector3::operator/=(float s) {
    const float r = 1.0f / s;
    x *= r;
    y *= r;
    z *= r;
    return *this;
}

float Vector3::length() const { return std::sqrt(x * x + y * y + z * z); }

// Needs a non-zero vector: for zero the reciprocal is infinite, and 0 times infinity gives NaN.
Vector3 Vector3::unit() const { return *this / length(); }

// The length is computed in full before any component changes, so all three are scaled by the same
// factor.
Vector3& Vector3::normalize() { return *this /= length(); }

float Vector3::dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }

// The dot product equals the cosine only at unit length; perpendicular vectors give acos(0), about
// 1.571.
float Vector3::angleTo(const Vector3& other) const { return std::acos(dot(other)); }
