// SPDX-License-Identifier: GPL-3.0-or-later
// 4 x 4 transform for joints and pick rays, applied on the CPU.
// Row-major, column vectors: element (row r, column c) is m[4r + c]; the
// upper-left 3 x 3 block is the rotation R, m[3], m[7], m[11] the
// translation T, and the bottom row stays (0, 0, 0, 1).
#pragma once

class Vector3;

class Matrix {
public:
    Matrix() { loadIdentity(); }

    void loadIdentity();
    // Copies 16 floats into m, in order.
    void set(const float values[16]);
    // The 16 floats, for copying into another matrix.
    const float* getMatrix() const { return m; }

    void setTranslation(float x, float y, float z);
    // R = Rz(az) * Ry(ay) * Rx(ax): a point turns about x, then y, then z.
    // T and the bottom row are left as they are.
    void setRotationRadians(float ax, float ay, float az);
    // this = this * other: the product applies other to a point first.
    void postMultiply(const Matrix& other);

    // In place on three consecutive floats (a vertex, a normal, a vector).
    void rotateVector(float* v) const;            // v = R v
    void transformPoint(float* v) const;          // v = R v + T
    void inverseRotateVector(float* v) const;     // v = R^T v
    void inverseTranslateVector(float* v) const;  // v = v - T

    void rotateVector(Vector3& v) const;
    void transformPoint(Vector3& v) const;
    void inverseRotateVector(Vector3& v) const;
    void inverseTranslateVector(Vector3& v) const;

    float m[16];
};
