// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game played with a controller alone, through the real input
// path: SDL's game controller API reading one of SDL's virtual joysticks,
// plugged in after the game has started. The title is skipped and "Play"
// pressed with the pad, the town's opening flight runs, and a click on the
// ground sends the wizard walking. Runs only on the display sdl_input.sh
// starts for it (VX_INPUT_DISPLAY set).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "actors/wizard.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "input/input_system.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "worlds/level.h"
#include "worlds/town_level.h"

namespace {

class GamepadGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VX_INPUT_DISPLAY")) GTEST_SKIP() << "needs the display of sdl_input.sh";
        platform::setBackend(&backend);
        ASSERT_TRUE(platform::startup());
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
        game.reset(new Game("Vorthanix", false, 320, 240, 16));
    }
    void TearDown() override {
        game.reset();
        if (joystick) SDL_JoystickClose(joystick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        platform::shutdown();
        platform::setBackend(nullptr);
    }

    // Plugs a controller in: SDL maps a virtual joystick with the controller
    // type, 15 buttons and 6 axes to the game controller layout.
    void plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;
        desc.name = "test pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(index));
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr);
    }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, a, value); }

    // One pass of the main loop: a frame, then the queued messages.
    void frame(float seconds = 1.0f / 60.0f) {
        game->onFrame(seconds);
        platform::Message m;
        while (platform::peekMessage(&m) && platform::getMessage(&m)) platform::dispatchMessage(m);
    }
    void press(SDL_GameControllerButton b) {
        button(b, true);
        frame();
        button(b, false);
        frame();
    }
    // Pushes the left stick until the cursor's y passes the target.
    void cursorTo(float y) {
        const bool up = y > game->mouseY;
        axis(SDL_CONTROLLER_AXIS_LEFTY, up ? -32767 : 32767);
        for (int i = 0; i < 600 && (up ? game->mouseY < y : game->mouseY > y); ++i) frame();
        axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        frame();
    }

    platform::SdlBackend backend;
    std::unique_ptr<Game> game;
    int index = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadGameTest, TitlePlayAndAWalkInTheTownWithThePadAlone) {
    frame();
    ASSERT_EQ(game->wizard->mode, MODE_TITLE);
    ASSERT_EQ(game->input->gamepadState(), nullptr);
    plugIn();
    frame();
    ASSERT_NE(game->input->gamepadState(), nullptr) << "the controller plugged in while the game runs";

    press(SDL_CONTROLLER_BUTTON_A);  // skips the title sequence
    EXPECT_GE(game->menu->screenTime, 100.0f);
    game->mouseX = game->mouseY = 0.0f;
    cursorTo(0.09f);  // onto "Play", 0.05 to 0.15 high
    EXPECT_NEAR(game->mouseX, 0.0f, 0.01f);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(game->wizard->mode == MODE_PLAY || game->wizard->mode == MODE_LOADING) << "Play was pressed";

    // The town loads and flies in.
    for (int i = 0; i < 400 && !(game->wizard->mode == MODE_PLAY && game->townLevel->isLoaded()); ++i) frame(0.1f);
    for (int i = 0; i < 400 && game->wizard->mode != MODE_PLAY; ++i) frame(0.1f);
    ASSERT_EQ(game->wizard->mode, MODE_PLAY);
    ASSERT_TRUE(game->townLevel->isLoaded());

    // Start pauses and resumes.
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game->wizard->mode, MODE_PAUSE);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    game->paused = false;

    // The ground in front of the wizard, below the middle of the screen.
    const Vector3 start = game->wizard->position;
    cursorTo(-0.35f);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(game->wizard->getState(), STATE_WALK);
    for (int i = 0; i < 60; ++i) frame();
    Vector3 moved = game->wizard->position - start;
    moved.y = 0.0f;
    EXPECT_GT(moved.length(), 1.0f) << "the wizard walked";

    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    frame();
    EXPECT_EQ(game->input->gamepadState(), nullptr) << "pulled out";
}

}  // namespace
