// SPDX-License-Identifier: GPL-3.0-or-later
#include "math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the three-float vector's arithmetic, length, normalising and angles, along with the
// constants that convert degrees and radians. Beyond ordinary results, the tests pin down exact
// rounding and the NaN and infinity outcomes, so a change that looks mathematically equal can
// still fail here. Operations that change a vector in place are also checked to return that same
// object, which allows chaining.
void expectVector(const Vector3& v, float x, float y, float z, float eps = 1e-6f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST(Vector3, ArithmeticOperators) {
    const Vector3 a(1.0f, -2.0f, 3.5f);
    const Vector3 b(0.5f, 4.0f, -1.0f);
    expectVector(a + b, 1.5f, 2.0f, 2.5f);
    expectVector(a - b, 0.5f, -6.0f, 4.5f);
    expectVector(a * 2.0f, 2.0f, -4.0f, 7.0f);
    expectVector(a / 2.0f, 0.5f, -1.0f, 1.75f);

    Vector3 c(1.0f, 1.0f, 1.0f);
    Vector3& sum = (c += b);
    EXPECT_EQ(&sum, &c);
    expectVector(c, 1.5f, 5.0f, 0.0f);
    Vector3& quotient = (c /= 0.5f);
    EXPECT_EQ(&quotient, &c);
    expectVector(c, 3.0f, 10.0f, 0.0f);

    c.set(7.0f, 8.0f, 9.0f);
    expectVector(c, 7.0f, 8.0f, 9.0f);
    Vector3 d(0.0f, 0.0f, 0.0f);
    d = c;
    expectVector(d, 7.0f, 8.0f, 9.0f);
}

TEST(Vector3, DivisionMultipliesByTheFloatReciprocal) {
    // 5 / 3 in float is 1.66666663; 5 * (1/3 rounded to a float) is
    // 1.66666675. The game uses the second everywhere.
    const float r = 1.0f / 3.0f;
    // The comparisons below are exact on purpose: a tolerance would hide the last-bit difference
    // between the two ways of dividing.
    const Vector3 q = Vector3(5.0f, 7.0f, 10.0f) / 3.0f;
    EXPECT_EQ(q.x, 5.0f * r);
    EXPECT_EQ(q.y, 7.0f * r);
    EXPECT_EQ(q.z, 10.0f * r);
    // Confirms that 5 and 3 are operands for which the two methods really differ; without that the
    // checks above would prove nothing.
    EXPECT_NE(q.x, 5.0f / 3.0f);

    Vector3 inPlace(5.0f, 7.0f, 10.0f);
    inPlace /= 3.0f;
    EXPECT_EQ(inPlace.x, q.x);
    EXPECT_EQ(inPlace.y, q.y);
    EXPECT_EQ(inPlace.z, q.z);
}

TEST(Vector3, LengthUnitAndNormalize) {
    EXPECT_FLOAT_EQ(Vector3(1.0f, 2.0f, 2.0f).length(), 3.0f);

    const Vector3 v(3.0f, 0.0f, 4.0f);
    expectVector(v.unit(), 0.6f, 0.0f, 0.8f);
    expectVector(v, 3.0f, 0.0f, 4.0f);  // unit leaves the vector alone

    Vector3 w(3.0f, 0.0f, 4.0f);
    Vector3& n = w.normalize();
    EXPECT_EQ(&n, &w);
    expectVector(w, 0.6f, 0.0f, 0.8f);

    EXPECT_FLOAT_EQ(Vector3(1.0f, 2.0f, 3.0f).dot(Vector3(4.0f, -5.0f, 6.0f)), 12.0f);
}

TEST(Vector3, DivisionByZeroFollowsIeeeRules) {
    const Vector3 q = Vector3(2.0f, -3.0f, 0.0f) / 0.0f;
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0.0f);
    EXPECT_TRUE(std::isinf(q.y) && q.y < 0.0f);
    // The reciprocal of 0 is infinity, and 0 times infinity is NaN, whereas 2 and -3 keep their
    // signs as infinities.
    EXPECT_TRUE(std::isnan(q.z));

    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 u = zero.unit();
    // A zero vector has length 0, so each component becomes 0 / 0. Callers get NaN rather than a
    // zero vector and must check the length themselves if it can be 0.
    EXPECT_TRUE(std::isnan(u.x) && std::isnan(u.y) && std::isnan(u.z));
    Vector3 z2 = zero;
    z2.normalize();
    EXPECT_TRUE(std::isnan(z2.x) && std::isnan(z2.y) && std::isnan(z2.z));
}

TEST(Vector3, AngleToTakesTheArcCosineOfTheDot) {
    const Vector3 x(1.0f, 0.0f, 0.0f);
    const Vector3 y(0.0f, 1.0f, 0.0f);
    const float pi = 3.14159265f;
    EXPECT_NEAR(x.angleTo(y), pi / 2.0f, 1e-6f);
    EXPECT_NEAR(x.angleTo(x * -1.0f), pi, 1e-6f);
    EXPECT_NEAR(x.angleTo(x), 0.0f, 1e-6f);
    EXPECT_NEAR(x.angleTo(Vector3(1.0f, 1.0f, 0.0f).unit()), pi / 4.0f, 1e-6f);

    // Nothing is normalised: a dot outside [-1, 1] has no arc cosine.
    EXPECT_TRUE(std::isnan(Vector3(2.0f, 0.0f, 0.0f).angleTo(x)));
    // Not even when rounding pushes the dot of a unit vector past 1.
    const Vector3 u = Vector3(0.11f, 1.0f, 0.3f).unit();
    // The NaN check below depends on this rounding. If the dot came out as 1 or less, the arc
    // cosine would be defined, so the test stops here.
    ASSERT_GT(u.dot(u), 1.0f);
    EXPECT_TRUE(std::isnan(u.angleTo(u)));
}

TEST(Vector3, AngleConstantsAreInverse) {
    // Such a tight tolerance needs constants of double precision; a float value of pi / 180 would
    // miss it.
    EXPECT_NEAR(180.0 * DEG_TO_RAD, 3.141592653589793, 1e-15);
    EXPECT_NEAR(3.141592653589793 * RAD_TO_DEG, 180.0, 1e-12);
    EXPECT_NEAR(DEG_TO_RAD * RAD_TO_DEG, 1.0, 1e-15);
}

}  // namespace
