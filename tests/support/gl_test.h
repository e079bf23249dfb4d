// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: a headless backend installed for the test, and an offscreen
// OSMesa GL context of a given size, current while the fixture lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace vxtest {

// Installs a fresh headless backend for one test.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    platform::HeadlessBackend backend;
};

// A headless backend with an offscreen GL context of width x height.
class GLTest : public HeadlessTest {
protected:
    explicit GLTest(int width = 64, int height = 64) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;
    // RGBA pixel at (x, y), y counted from the bottom row.
    std::vector<std::uint8_t> pixel(int x, int y);
    int width_, height_;
};

// The window pixel (x from the left, y from the bottom) at which a world
// point shows in the view currently set in GL; false when it lies outside
// the depth range (behind the eye or beyond the far plane). Set the view
// first: it reads the matrices and viewport as they stand.
bool windowPoint(float x, float y, float z, double& wx, double& wy);

}  // namespace vxtest
