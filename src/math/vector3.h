// SPDX-License-Identifier: GPL-3.0-or-later
// Three-float vector: points, directions, velocities and scales of the game.
#pragma once

// Angles live in degrees in fields and in radians inside trigonometry.
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;

class Vector3 {
public:
    // Zero vector; handy for arrays and members that are set later.
    Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    Vector3(const Vector3& other) = default;
    Vector3& operator=(const Vector3& other) = default;

    void set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }

    Vector3 operator+(const Vector3& other) const;
    Vector3 operator-(const Vector3& other) const;
    Vector3 operator*(float s) const;
    // Division multiplies by the float reciprocal, everywhere in the game.
    Vector3 operator/(float s) const;
    Vector3& operator+=(const Vector3& other);
    Vector3& operator/=(float s);

    float length() const;
    // This vector scaled to unit length; this one is unchanged.
    Vector3 unit() const;
    // Scales this vector to unit length in place.
    Vector3& normalize();
    float dot(const Vector3& other) const;
    // Angle in radians between two unit vectors; neither is normalised here.
    float angleTo(const Vector3& other) const;

    float x;
    float y;  // up
    float z;
};
