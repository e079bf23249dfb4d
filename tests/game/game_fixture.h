// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Game on the headless backend: a 320 x 240 window, the generated
// data of the build folder, silent sound. Frames are run one at a time with
// a fixed time step; input comes through the backend's scripted devices.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "actors/wizard.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "math/camera.h"
#include "support/gl_test.h"
#include "worlds/level.h"

namespace gametest {

const float kStep = 1.0f / 60.0f;
const int kWidth = 320;
const int kHeight = 240;

class GameTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Level::firstEntrySeen = false;
        spaceLatch = escapeLatch = leftButtonLatch = rightButtonLatch = false;
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
        game.reset(new Game("Vorthanix", false, kWidth, kHeight, 16));
    }
    void TearDown() override {
        game.reset();
        HeadlessTest::TearDown();
    }

    void frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i) game->onFrame(seconds);
    }
    // One poll of the devices, as the start of a frame does.
    void poll() { game->processInput(kStep); }
    void holdKey(unsigned code, bool down) { backend.pressKey(static_cast<int>(code), down); }

    // The town entered and its opening flight cut short: playing.
    void playInWorld(int world) {
        game->wizard->world = world;
        game->wizard->mode = MODE_PLAY;
        Level* level = game->getCurrentLevel();
        for (int i = 0; i < 3 && !level->isLoaded(); ++i) frames(1);
        ASSERT_TRUE(level->isLoaded());
        game->camera->distance = 10.0f;  // every flight ends below its distance
        if (world == 3) game->camera->target = game->wizard->position - Vector3(1.0f, 0.0f, 1.0f);
        frames(1);
        ASSERT_EQ(game->wizard->mode, MODE_PLAY);
    }

    // RGBA of the window's pixel (x from the left, y from the bottom).
    std::array<int, 3> pixel(int x, int y) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = backend.readPixels(game->window, w, h);
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    bool allBlack() {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = backend.readPixels(game->window, w, h);
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] > 8 || rgba[i + 1] > 8 || rgba[i + 2] > 8) return false;
        return true;
    }
    std::array<float, 4> clearColour() {
        std::array<float, 4> c{};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, c.data());
        return c;
    }

    // Where a world point shows, in view units, read from the GL view the
    // Game has set up (independent of the pick's own arithmetic).
    bool screenPoint(const Vector3& p, float& x, float& y) {
        game->prepareView();
        double wx, wy;
        if (!vxtest::windowPoint(p.x, p.y, p.z, wx, wy)) return false;
        x = static_cast<float>((wx - kWidth / 2) * 2.0 / kWidth);
        y = static_cast<float>((wy - kHeight / 2) * 2.0 / kWidth);
        return true;
    }
    // Moves the cursor to (x, y) with relative motion and clicks there.
    void clickAt(float x, float y, int button) {
        backend.moveMouse(static_cast<int>(std::lround((x - game->mouseX) * kWidth / 2)),
                          -static_cast<int>(std::lround((y - game->mouseY) * kWidth / 2)));
        backend.mouseButtons[button] = 0x80;
        poll();
        backend.mouseButtons[button] = 0;
        poll();
    }

    std::unique_ptr<Game> game;
};

}  // namespace gametest
