// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/matrix_stack.h"

#include <cmath>

namespace gles2 {

// Builds the 4 x 4 transformations of fixed-function GL and composes them on the top of a stack.
// Each builder fills a local matrix and hands it to the private multiply, which puts it to the
// right of the top, so the transformation given last reaches a vertex first. The operations that
// change the top also advance serial_, which a reader compares to learn that its copy is out of
// date.
Mat4 Mat4::identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 Mat4::multiply(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            // Column c of the result is a applied to column c of b, which is why b's
            // transformation comes first.
            r.m[c * 4 + row] = a.m[row] * b.m[c * 4] + a.m[4 + row] * b.m[c * 4 + 1] + a.m[8 + row] * b.m[c * 4 + 2] +
                               a.m[12 + row] * b.m[c * 4 + 3];
        }
    }
    return r;
}

void Mat4::normalMatrix(float out[9]) const {
    // For the upper 3 x 3 part A, inverse(A) transposed is the cofactor
    // matrix over the determinant.
    const float a = m[0], b = m[4], c = m[8];   // row 0
    const float d = m[1], e = m[5], f = m[9];   // row 1
    const float g = m[2], h = m[6], i = m[10];  // row 2
    const float co[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,    -(b * i - c * h), a * i - c * g,
                         -(a * h - b * g), b * f - c * e,    -(a * f - c * d), a * e - b * d};  // co[row * 3 + col]
    const float det = a * co[0] + b * co[1] + c * co[2];
    // A matrix that flattens space has no inverse; its normals come out as zeros instead of
    // infinities.
    const float inv = det != 0.0f ? 1.0f / det : 0.0f;
    // out is column-major: out[col * 3 + row] = cofactor(row, col) / det.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = co[row * 3 + col] * inv;
    }
}

// The stack is never empty: this identity is there from the start and pop() keeps the last matrix,
// so back() is valid everywhere.
MatrixStack::MatrixStack() { stack_.push_back(Mat4::identity()); }

void MatrixStack::push() {
    stack_.push_back(stack_.back());
    ++serial_;
}

void MatrixStack::pop() {
    if (stack_.size() > 1) stack_.pop_back();
    ++serial_;
}

void MatrixStack::loadIdentity() {
    stack_.back() = Mat4::identity();
    ++serial_;
}

void MatrixStack::load(const float m[16]) {
    for (int k = 0; k < 16; ++k) stack_.back().m[k] = m[k];
    ++serial_;
}

void MatrixStack::multiply(const float m[16]) {
    Mat4 t;
    for (int k = 0; k < 16; ++k) t.m[k] = m[k];
    multiply(t);
}

void MatrixStack::multiply(const Mat4& m) {
    // After translate(1, 0, 0) and scale(2, 2, 2), x = 3 becomes 2 * 3 + 1 = 7: the scale acts
    // first.
    stack_.back() = Mat4::multiply(stack_.back(), m);
    ++serial_;
}

void MatrixStack::translate(float x, float y, float z) {
    Mat4 t = Mat4::identity();
    t.m[12] = x, t.m[13] = y, t.m[14] = z;
    multiply(t);
}

void MatrixStack::rotate(float degrees, float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length gives no direction to turn about, so the top and serial_ stay as they
    // are.
    if (length == 0.0f) return;
    x /= length, y /= length, z /= length;
    const float radians = degrees * 3.14159265358979323846f / 180.0f;
    const float s = std::sin(radians), c = std::cos(radians), k = 1.0f - c;
    Mat4 r = Mat4::identity();
    // The axis-angle formula, row by row. For 90 degrees about z, c = 0, s = 1 and k = 1 give m[1]
    // = 1 and m[4] = -1, turning the x axis onto y.
    r.m[0] = x * x * k + c, r.m[4] = x * y * k - z * s, r.m[8] = x * z * k + y * s;
    r.m[1] = y * x * k + z * s, r.m[5] = y * y * k + c, r.m[9] = y * z * k - x * s;
    r.m[2] = x * z * k - y * s, r.m[6] = y * z * k + x * s, r.m[10] = z * z * k + c;
    multiply(r);
}

void MatrixStack::scale(float x, float y, float z) {
    Mat4 t = Mat4::identity();
    t.m[0] = x, t.m[5] = y, t.m[10] = z;
    multiply(t);
}

void MatrixStack::frustum(double left, double right, double bottom, double top, double zNear, double zFar) {
    // Starts from zeros, not the identity: m[15] must stay 0 so that w becomes -z alone, through
    // m[11].
    Mat4 f{};
    f.m[0] = static_cast<float>(2.0 * zNear / (right - left));
    f.m[5] = static_cast<float>(2.0 * zNear / (top - bottom));
    f.m[8] = static_cast<float>((right + left) / (right - left));
    f.m[9] = static_cast<float>((top + bottom) / (top - bottom));
    f.m[10] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    f.m[11] = -1.0f;
    // With m[10] this maps the near plane to -1 and the far one to 1. For zNear 1 and zFar 3 they
    // are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3.
    f.m[14] = static_cast<float>(-2.0 * zFar * zNear / (zFar - zNear));
    multiply(f);
}

void MatrixStack::ortho(double left, double right, double bottom, double top, double zNear, double zFar) {
    Mat4 o = Mat4::identity();
    o.m[0] = static_cast<float>(2.0 / (right - left));
    o.m[5] = static_cast<float>(2.0 / (top - bottom));
    o.m[10] = static_cast<float>(-2.0 / (zFar - zNear));
    o.m[12] = static_cast<float>(-(right + left) / (right - left));
    o.m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
    o.m[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    multiply(o);
}

void MatrixStack::lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX,
                         float upY, float upZ) {
    float f[3] = {centerX - eyeX, centerY - eyeY, centerZ - eyeZ};
    const auto normalize = [](float v[3]) {
        const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l != 0.0f) v[0] /= l, v[1] /= l, v[2] /= l;
    };
    normalize(f);
    const float up[3] = {upX, upY, upZ};
    // side = forward x up, then up' = side x forward, as GLU works it out.
    float s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    normalize(s);
    const float u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    Mat4 v = Mat4::identity();
    // The rows are side, up and backward, so that the eye looks down its own negative z axis.
    v.m[0] = s[0], v.m[4] = s[1], v.m[8] = s[2];
    v.m[1] = u[0], v.m[5] = u[1], v.m[9] = u[2];
    v.m[2] = -f[0], v.m[6] = -f[1], v.m[10] = -f[2];
    multiply(v);
    // Multiplied in after the rotation, so it acts before it: the eye moves to the origin, then
    // the axes turn.
    translate(-eyeX, -eyeY, -eyeZ);
}

}  // namespace gles2
