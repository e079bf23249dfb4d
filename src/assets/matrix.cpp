// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/matrix.h"

#include <cmath>
#include <cstring>

#include "math/vector3.h"

// Builds and combines transforms and applies them, or their inverse, to points and directions. The
// float versions hold the arithmetic and work in place; the Vector3 ones forward to them.
// setRotationRadians and setTranslation write separate elements of m, so they may run in either
// order on a matrix that starts as the identity.
void Matrix::loadIdentity() {
    for (float& e : m) {
        e = 0.0f;
    }
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void Matrix::set(const float values[16]) { std::memcpy(m, values, sizeof(m)); }

void Matrix::setTranslation(float x, float y, float z) {
    m[3] = x;
    m[7] = y;
    m[11] = z;
}

// With az at a quarter turn and the other angles 0, m[1] is -1 and m[4] is 1, so (1, 0, 0) turns
// to (0, 1, 0).
void Matrix::setRotationRadians(float ax, float ay, float az) {
    const double cr = std::cos(static_cast<double>(ax));
    const double sr = std::sin(static_cast<double>(ax));
    const double cp = std::cos(static_cast<double>(ay));
    const double sp = std::sin(static_cast<double>(ay));
    const double cy = std::cos(static_cast<double>(az));
    const double sy = std::sin(static_cast<double>(az));

    m[0] = static_cast<float>(cp * cy);
    m[1] = static_cast<float>(sr * sp * cy - cr * sy);
    m[2] = static_cast<float>(cr * sp * cy + sr * sy);
    m[4] = static_cast<float>(cp * sy);
    m[5] = static_cast<float>(sr * sp * sy + cr * cy);
    m[6] = static_cast<float>(cr * sp * sy - sr * cy);
    m[8] = static_cast<float>(-sp);
    m[9] = static_cast<float>(sr * cp);
    m[10] = static_cast<float>(cr * cp);
}

void Matrix::postMultiply(const Matrix& other) {
    // Computed into a temporary: other may be this matrix itself.
    float result[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[4 * r + k] * other.m[4 * k + c];
            }
            result[4 * r + c] = sum;
        }
    }
    std::memcpy(m, result, sizeof(m));
}

void Matrix::rotateVector(float* v) const {
    float result[3];
    for (int i = 0; i < 3; ++i) {
        result[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2];
    }
    // Written back only now, because each component of the result needs all three old ones.
    v[0] = result[0];
    v[1] = result[1];
    v[2] = result[2];
}

void Matrix::transformPoint(float* v) const {
    rotateVector(v);
    v[0] += m[3];
    v[1] += m[7];
    v[2] += m[11];
}

void Matrix::inverseRotateVector(float* v) const {
    float result[3];
    for (int i = 0; i < 3; ++i) {
        // Walks down the columns of R, which multiplies by its transpose; that undoes rotateVector
        // only while R is a pure rotation without scale.
        result[i] = v[0] * m[i] + v[1] * m[i + 4] + v[2] * m[i + 8];
    }
    v[0] = result[0];
    v[1] = result[1];
    v[2] = result[2];
}

// To undo transformPoint, call this first and inverseRotateVector second, since T was added after
// the turn.
void Matrix::inverseTranslateVector(float* v) const {
    v[0] -= m[3];
    v[1] -= m[7];
    v[2] -= m[11];
}

namespace {

// Runs a three-float operation on a vector's components.
template <typename Op>
void onComponents(Vector3& v, Op op) {
    float f[3] = {v.x, v.y, v.z};
    op(f);
    v.set(f[0], f[1], f[2]);
}

}  // namespace

void Matrix::rotateVector(Vector3& v) const {
    // The lambda passes a float pointer, which picks the float overload instead of calling this
    // one again.
    onComponents(v, [this](float* f) { rotateVector(f); });
}

void Matrix::transformPoint(Vector3& v) const {
    onComponents(v, [this](float* f) { transformPoint(f); });
}

void Matrix::inverseRotateVector(Vector3& v) const {
    onComponents(v, [this](float* f) { inverseRotateVector(f); });
}

void Matrix::inverseTranslateVector(Vector3& v) const {
    onComponents(v, [this](float* f) { inverseTranslateVector(f); });
}
