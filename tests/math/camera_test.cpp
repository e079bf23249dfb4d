// SPDX-License-Identifier: GPL-3.0-or-later
#include "math/camera.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/gl_test.h"

namespace {

// Checks an orbiting camera that places its eye from yaw, pitch and distance around a target. The
// first two tests are plain arithmetic: they set the fields, call update and compare the eye. The
// last needs a GL context, because apply writes the view into the current matrix, which is read
// back and used to transform known points. In each test update has to run before the eye is used.
void expectVector(const Vector3& v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST(Camera, StartsAtPitch30Distance20AndPlacesTheEye) {
    Camera camera;
    EXPECT_EQ(camera.yaw, 0.0f);
    EXPECT_EQ(camera.pitch, 30.0f);
    EXPECT_EQ(camera.distance, 20.0f);
    expectVector(camera.eye, 0, 0, 0);
    expectVector(camera.target, 0, 0, 0);
    // The eye stays at the origin until update runs. Then pitch 30 at distance 20 gives a height
    // of 20 * sin 30 = 10 and a horizontal reach of 20 * cos 30 = 17.3205, which yaw 0 lays along
    // +z.
    camera.update();
    expectVector(camera.eye, 0.0f, 10.0f, 17.3205f);
}

TEST(Camera, EyeFollowsYawPitchDistanceAndTarget) {
    struct Case {
        const char* name;
        float yaw, pitch, distance;
        Vector3 target, eye;
    };
    // For the offset case, the reach 17.3205 goes to +x at yaw 90 and the height is 10, so the
    // target (100, 5, -40) gives the eye (117.3205, 15, -40).
    const Case cases[] = {
        {"yaw 90 is the +x side", 90, 0, 10, {0, 0, 0}, {10, 0, 0}},
        {"yaw 180 is the -z side", 180, 0, 10, {0, 0, 0}, {0, 0, -10}},
        {"yaw 450 equals 90", 450, 0, 10, {0, 0, 0}, {10, 0, 0}},
        {"yaw -270 equals 90", -270, 0, 10, {0, 0, 0}, {10, 0, 0}},
        {"pitch 90 is straight above", 0, 90, 10, {0, 0, 0}, {0, 10, 0}},
        {"negative pitch is below", 0, -30, 20, {0, 0, 0}, {0, -10, 17.3205f}},
        {"offset from the target", 90, 30, 20, {100, 5, -40}, {117.3205f, 15, -40}},
        {"distance 0 sits on the target", 37, 55, 0, {3, 4, 5}, {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera camera;
        camera.yaw = c.yaw;
        camera.pitch = c.pitch;
        camera.distance = c.distance;
        camera.target = c.target;
        camera.update();
        expectVector(camera.eye, c.eye.x, c.eye.y, c.eye.z);
        expectVector(camera.target, c.target.x, c.target.y, c.target.z);  // target untouched
    }
}

class CameraView : public vxtest::GLTest {};

// The view that apply leaves on the model-view matrix maps the eye to the
// origin and the target to straight ahead (-z) at the camera's distance.
TEST_F(CameraView, ApplyLooksFromEyeAtTargetWithYUp) {
    Camera camera;
    camera.yaw = 90.0f;
    camera.pitch = 30.0f;
    camera.target.set(10.0f, 2.0f, -3.0f);
    camera.update();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.apply();
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);  // column-major
    auto toView = [&](const Vector3& p) {
        return Vector3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
    };
    expectVector(toView(camera.eye), 0, 0, 0);
    // The distance was not set here, so the starting value of 20 applies.
    expectVector(toView(camera.target), 0, 0, -20.0f);
    // A point above the target stays above it on screen.
    const Vector3 above = toView(camera.target + Vector3(0, 1, 0));
    EXPECT_NEAR(above.x, 0.0f, 1e-4f);
    // With the view tilted by 30 degrees, one unit up in the world shows as cos 30 = 0.866 on the
    // view's y axis.
    EXPECT_GT(above.y, 0.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
