// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/vector3.h"

namespace {

// Checks a 4x4 float matrix that holds a rotation and a translation, both through its sixteen
// elements and through what it does to vectors. Rotation and translation are set independently, so
// either can be changed without disturbing the other. transformPoint rotates and then translates,
// while rotateVector leaves the translation out. Trigonometric results are compared within kEps;
// copied values, identities and small whole numbers are compared exactly.
constexpr float kEps = 1e-5f;
constexpr float kHalfPi = 1.5707963267948966f;

void expectVector(const Vector3& v, float x, float y, float z, float eps = kEps) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

bool isIdentity(const Matrix& a) {
    for (int i = 0; i < 16; ++i) {
        // In a 4x4 array the diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
        const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        if (a.m[i] != expected) {
            return false;
        }
    }
    return true;
}

TEST(Matrix, ConstructsAsIdentityAndLoadIdentityResets) {
    Matrix a;
    EXPECT_TRUE(isIdentity(a));
    for (float& e : a.m) {
        // Filling every element with a value that the identity does not contain shows up any
        // element loadIdentity fails to write.
        e = 7.0f;
    }
    a.loadIdentity();
    EXPECT_TRUE(isIdentity(a));
}

TEST(Matrix, SetCopiesSixteenFloatsInOrderAndGetMatrixReturnsThem) {
    float values[16];
    for (int i = 0; i < 16; ++i) {
        // The values run from -3.0 to 4.5 in steps of a half, so they are all different and exact
        // in binary. A swapped pair would show, and the exact comparison below is fair.
        values[i] = static_cast<float>(i) * 0.5f - 3.0f;
    }
    Matrix a;
    a.set(values);
    Matrix b;
    b.set(a.getMatrix());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(b.m[i], values[i]) << i;
    }
}

TEST(Matrix, ZeroRotationLeavesIdentity) {
    Matrix a;
    a.setRotationRadians(0.0f, 0.0f, 0.0f);
    // Exact equality holds because the sine of 0 is exactly 0 and the cosine exactly 1.
    EXPECT_TRUE(isIdentity(a));
}

// Each single-axis quarter turn moves the basis vectors the right-handed way.
struct QuarterTurnCase {
    const char* name;
    float ax, ay, az;
    Vector3 in, out;
};

TEST(Matrix, QuarterTurnsAboutEachAxis) {
    const QuarterTurnCase cases[] = {
        {"z turns x to y", 0, 0, kHalfPi, {1, 0, 0}, {0, 1, 0}},
        {"z turns y to -x", 0, 0, kHalfPi, {0, 1, 0}, {-1, 0, 0}},
        {"y turns z to x", 0, kHalfPi, 0, {0, 0, 1}, {1, 0, 0}},
        {"y turns x to -z", 0, kHalfPi, 0, {1, 0, 0}, {0, 0, -1}},
        {"x turns y to z", kHalfPi, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {"x turns z to -y", kHalfPi, 0, 0, {0, 0, 1}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix a;
        a.setRotationRadians(c.ax, c.ay, c.az);
        Vector3 v = c.in;
        a.rotateVector(v);
        // kHalfPi is only the nearest float to a quarter turn, so its cosine is a tiny value
        // rather than 0 and the result needs a tolerance.
        expectVector(v, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Matrix, RotationTurnsAboutXThenYThenZ) {
    // x quarter turn takes (0,1,0) to (0,0,1); y quarter turn takes that to
    // (1,0,0); z quarter turn takes that to (0,1,0). Any other order ends
    // elsewhere.
    Matrix a;
    a.setRotationRadians(kHalfPi, kHalfPi, kHalfPi);
    Vector3 v(0, 1, 0);
    a.rotateVector(v);
    expectVector(v, 0, 1, 0);

    // The same as composing single-axis matrices Rz * Ry * Rx.
    Matrix rz, ry, rx;
    rz.setRotationRadians(0, 0, 0.3f);
    ry.setRotationRadians(0, -1.1f, 0);
    rx.setRotationRadians(2.0f, 0, 0);
    Matrix composed = rz;
    // Each postMultiply puts its argument on the right, so it acts on a vector before what is
    // already there. Starting from rz and adding ry and then rx therefore turns about x first.
    composed.postMultiply(ry);
    composed.postMultiply(rx);
    Matrix direct;
    direct.setRotationRadians(2.0f, -1.1f, 0.3f);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(composed.m[i], direct.m[i], kEps) << i;
    }
}

TEST(Matrix, RotationKeepsTranslationAndBottomRow) {
    Matrix a;
    a.setTranslation(4, 5, 6);
    a.setRotationRadians(0.4f, 0.5f, 0.6f);
    // The translation occupies the last element of each of the first three rows (3, 7, 11), with
    // the bottom row at 12 to 15. This is the transpose of the column-major layout in which OpenGL
    // returns its matrices.
    EXPECT_EQ(a.m[3], 4.0f);
    EXPECT_EQ(a.m[7], 5.0f);
    EXPECT_EQ(a.m[11], 6.0f);
    EXPECT_EQ(a.m[12], 0.0f);
    EXPECT_EQ(a.m[13], 0.0f);
    EXPECT_EQ(a.m[14], 0.0f);
    EXPECT_EQ(a.m[15], 1.0f);
}

TEST(Matrix, TranslationOnlyTouchesItsThreeElements) {
    Matrix a;
    a.setRotationRadians(0.1f, 0.2f, 0.3f);
    // The rotation is set first so that the other elements hold values a stray write would change.
    Matrix before = a;
    a.setTranslation(1, 2, 3);
    for (int i = 0; i < 16; ++i) {
        if (i == 3 || i == 7 || i == 11) {
            continue;
        }
        EXPECT_EQ(a.m[i], before.m[i]) << i;
    }

    Vector3 p(0, 0, 0);
    a.transformPoint(p);
    expectVector(p, 1, 2, 3);
    Vector3 q(0, 0, 0);
    a.rotateVector(q);  // rotation alone never adds the translation
    expectVector(q, 0, 0, 0);

    Matrix t;
    t.setTranslation(1, 2, 3);
    Vector3 origin(0, 0, 0);
    t.transformPoint(origin);
    expectVector(origin, 1, 2, 3);
    Vector3 back(1, 2, 3);
    t.inverseTranslateVector(back);
    expectVector(back, 0, 0, 0);
}

TEST(Matrix, InverseRotationUndoesRotation) {
    const float angles[][3] = {{0.3f, -1.2f, 2.5f}, {3.0f, 0.0f, -0.7f}, {-2.2f, 1.4f, 0.1f}};
    for (const auto& ang : angles) {
        Matrix a;
        a.setRotationRadians(ang[0], ang[1], ang[2]);
        Vector3 v(1.5f, -2.0f, 0.25f);
        a.rotateVector(v);
        EXPECT_GT((v - Vector3(1.5f, -2.0f, 0.25f)).length(), 0.01f);  // it did turn
        a.inverseRotateVector(v);
        expectVector(v, 1.5f, -2.0f, 0.25f);
    }
}

TEST(Matrix, PostMultiplyOfTranslationByRotationRotatesFirst) {
    Matrix a;
    a.setTranslation(10, 0, 0);
    Matrix b;
    b.setRotationRadians(0, 0, kHalfPi);
    // The product is a * b, so b acts on the point first.
    a.postMultiply(b);
    Vector3 p(1, 0, 0);
    a.transformPoint(p);
    // Rotated to (0, 1, 0) first, then moved by +10 in x.
    expectVector(p, 10, 1, 0);

    // The other order moves first and turns the moved point.
    Matrix c;
    c.setRotationRadians(0, 0, kHalfPi);
    Matrix d;
    d.setTranslation(10, 0, 0);
    c.postMultiply(d);
    Vector3 q(1, 0, 0);
    // The point moves to (11, 0, 0) first, and the quarter turn about z then takes it to (0, 11,
    // 0).
    c.transformPoint(q);
    expectVector(q, 0, 11, 0);
}

TEST(Matrix, PostMultiplyUsesOldValuesAndAllowsSelf) {
    float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Matrix a;
    a.set(values);
    // The argument is the matrix being written, so results must not replace elements that are
    // still to be read. Element 0 is 1*1 + 2*5 + 3*9 + 4*13 = 90 and element 1 is 1*2 + 2*6 + 3*10
    // + 4*14 = 100; if 90 were already stored in element 0, element 1 would come out as 278.
    a.postMultiply(a);
    // Row 0 of the square: (90, 100, 110, 120); row 3: (426, 484, 542, 600).
    const float expected0[4] = {90, 100, 110, 120};
    const float expected3[4] = {426, 484, 542, 600};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(a.m[c], expected0[c]);
        EXPECT_EQ(a.m[12 + c], expected3[c]);
    }
}

TEST(Matrix, FloatPointerFormsWorkOnConsecutiveFloats) {
    // A vertex stored inside a larger record: only its three floats change.
    float record[5] = {99, 1, 0, 0, 99};
    Matrix a;
    a.setRotationRadians(0, 0, kHalfPi);
    a.setTranslation(0, 0, 5);
    // The pointer form changes the floats in place: (1, 0, 0) turns to (0, 1, 0) and then moves to
    // (0, 1, 5). The 99s on both sides catch a write outside the three.
    a.transformPoint(record + 1);
    EXPECT_EQ(record[0], 99.0f);
    EXPECT_NEAR(record[1], 0.0f, kEps);
    EXPECT_NEAR(record[2], 1.0f, kEps);
    EXPECT_NEAR(record[3], 5.0f, kEps);
    EXPECT_EQ(record[4], 99.0f);
    // Undoing runs in the reverse order of transformPoint: the translation comes off first, giving
    // (0, 1, 0), and the inverse rotation then returns (1, 0, 0).
    a.inverseTranslateVector(record + 1);
    a.inverseRotateVector(record + 1);
    EXPECT_NEAR(record[1], 1.0f, kEps);
    EXPECT_NEAR(record[2], 0.0f, kEps);
    EXPECT_NEAR(record[3], 0.0f, kEps);
}

}  // namespace
