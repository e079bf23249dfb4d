// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/gl_test.h"

#include <GL/gl.h>

#include "platform/platform.h"

namespace vxtest {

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

}  // namespace vxtest
