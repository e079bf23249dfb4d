// SPDX-License-Identifier: GPL-3.0-or-later
// A stack of 4 x 4 matrices in GL's layout (column-major, column vectors),
// with the operations fixed-function GL offers on its own stacks: load,
// multiply, translate, rotate, scale, frustum, ortho and the look-at of
// GLU. The shader renderer keeps its model view and projection here and
// hands the top to its programs as a uniform.
//
// What it does not do: touch GL. Popping the last matrix leaves it in place
// (GL reports a stack underflow and changes nothing); the depth is not
// limited.
#pragma once

#include <vector>

namespace gles2 {

struct Mat4 {
    float m[16];  // m[column * 4 + row]

    static Mat4 identity();
    // a x b: b's transformation first.
    static Mat4 multiply(const Mat4& a, const Mat4& b);
    // The inverse's transpose of the upper 3 x 3 part, in the first three
    // columns of a 3 x 3 column-major array: what turns normals to eye space.
    void normalMatrix(float out[9]) const;
};

class MatrixStack {
public:
    MatrixStack();

    const Mat4& top() const { return stack_.back(); }
    // Counts every change, so that a program sees when its copy is stale.
    unsigned serial() const { return serial_; }

    void push();
    void pop();
    void loadIdentity();
    void load(const float m[16]);
    void multiply(const float m[16]);
    void translate(float x, float y, float z);
    // Degrees about the axis (x, y, z), which need not be a unit vector.
    void rotate(float degrees, float x, float y, float z);
    void scale(float x, float y, float z);
    void frustum(double left, double right, double bottom, double top, double zNear, double zFar);
    void ortho(double left, double right, double bottom, double top, double zNear, double zFar);
    void lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ, float upX, float upY,
                float upZ);

private:
    void multiply(const Mat4& m);

    std::vector<Mat4> stack_;
    unsigned serial_ = 0;
};

}  // namespace gles2
