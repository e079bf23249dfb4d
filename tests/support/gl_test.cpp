// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gl_test.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "platform/platform.h"

namespace vxtest {

// Installs a backend around each test and, for GLTest, an offscreen context within it. Set-up goes
// backend first, then context, and tear-down runs the other way. The pixel and window point
// readers use whatever context and view are then current.
void HeadlessTest::SetUp() { platform::setBackend(&backend); }

void HeadlessTest::TearDown() {
    platform::shutdown();
    platform::setBackend(nullptr);
}

void GLTest::SetUp() {
    HeadlessTest::SetUp();
    ASSERT_TRUE(backend.makeOffscreenContext(width_, height_));
    glViewport(0, 0, width_, height_);
}

void GLTest::TearDown() {
    backend.releaseOffscreenContext();
    HeadlessTest::TearDown();
}

std::vector<std::uint8_t> GLTest::pixel(int x, int y) {
    std::vector<std::uint8_t> p(4, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

bool windowPoint(float x, float y, float z, double& wx, double& wy) {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wz;
    // Depth runs from 0 at the near plane to 1 at the far; points beside the viewport still pass.
    return gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz) && wz >= 0.0 && wz <= 1.0;
}

}  // namespace vxtest
