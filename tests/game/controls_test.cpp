// SPDX-License-Identifier: GPL-3.0-or-later
// The player controls: the devices' snapshot turned into hooks once per
// poll, and what the Game does with keys, the cursor and clicks.
#include "game_fixture.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "scene/terrain.h"

namespace gametest {
namespace {

using ControlsTest = GameTest;

TEST_F(ControlsTest, SpaceAndEscapeActOncePerPress) {
    game->wizard->mode = MODE_PLAY;
    holdKey(DIK_SPACE, true);
    for (int i = 0; i < 5; ++i) poll();
    EXPECT_TRUE(game->paused);
    holdKey(DIK_SPACE, false);
    poll();
    holdKey(DIK_SPACE, true);
    poll();
    poll();
    EXPECT_FALSE(game->paused);
    holdKey(DIK_SPACE, false);
    poll();

    holdKey(DIK_ESCAPE, true);
    for (int i = 0; i < 5; ++i) poll();
    EXPECT_EQ(game->wizard->mode, MODE_PAUSE);
    holdKey(DIK_ESCAPE, false);
    poll();
    holdKey(DIK_ESCAPE, true);
    poll();
    EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    EXPECT_FALSE(game->paused);  // Escape leaves the pause flag alone

    // Space toggles only while playing.
    holdKey(DIK_ESCAPE, false);
    game->wizard->mode = MODE_PAUSE;
    poll();
    holdKey(DIK_SPACE, true);
    poll();
    EXPECT_FALSE(game->paused);
}

// After "Return" the world stays frozen until Space: the front end is told
// so on every such frame, and no longer from the frame Space lets it go.
TEST_F(ControlsTest, TheFrontEndHearsOfAFrozenWorldFromReturnUntilSpace) {
    playInWorld(0);
    frames(2);
    EXPECT_FALSE(game->menu->worldFrozen);  // normal play
    holdKey(DIK_ESCAPE, true);
    frames(1);
    holdKey(DIK_ESCAPE, false);
    frames(2);
    ASSERT_EQ(game->wizard->mode, MODE_PAUSE);
    EXPECT_FALSE(game->menu->worldFrozen);  // the pause menu speaks for itself
    clickAt(0.0f, 0.1f, 0);                 // "Return"
    ASSERT_EQ(game->wizard->mode, MODE_PLAY);
    frames(3);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(game->menu->worldFrozen);
    holdKey(DIK_SPACE, true);
    frames(1);  // the frame that reads Space
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(game->menu->worldFrozen);
    holdKey(DIK_SPACE, false);
    frames(2);
    EXPECT_FALSE(game->menu->worldFrozen);
}

TEST_F(ControlsTest, HeldZoomKeysActEveryFrameWithinTheirLimits) {
    const struct {
        unsigned key;
        int mode;
        int frames;
        float distance;
    } cases[] = {
        {DIK_ADD, MODE_PLAY, 5, 16.5f},       {DIK_ADD, MODE_PLAY, 20, 10.0f},  {DIK_SUBTRACT, MODE_PLAY, 20, 34.0f},
        {DIK_SUBTRACT, MODE_PLAY, 30, 35.0f}, {DIK_ADD, MODE_PAUSE, 20, 20.0f}, {DIK_SUBTRACT, MODE_TITLE, 20, 20.0f},
    };
    for (const auto& c : cases) {
        game->camera->distance = 20.0f;
        game->wizard->mode = c.mode;
        holdKey(c.key, true);
        for (int i = 0; i < c.frames; ++i) poll();
        holdKey(c.key, false);
        EXPECT_NEAR(game->camera->distance, c.distance, 1e-4) << c.key << " for " << c.frames;
    }
}

TEST_F(ControlsTest, ReturnRestoresHealthInEveryModeOnEveryFrame) {
    holdKey(DIK_RETURN, true);
    for (int mode = MODE_TITLE; mode <= MODE_CREDITS; ++mode) {
        game->wizard->mode = mode;
        game->wizard->health = 1;
        poll();
        EXPECT_EQ(game->wizard->health, game->wizard->maxHealth) << mode;
        game->wizard->health = 2;
        poll();
        EXPECT_EQ(game->wizard->health, game->wizard->maxHealth) << mode;
    }
}

TEST_F(ControlsTest, F12PostsTheQuitMessageInAnyMode) {
    game->wizard->mode = MODE_CREDITS;
    holdKey(DIK_F12, true);
    poll();
    platform::Message m;
    ASSERT_TRUE(platform::peekMessage(&m));
    EXPECT_EQ(m.message, static_cast<unsigned>(platform::MSG_QUIT));
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(ControlsTest, CursorEdgesTurnTheCameraWithWrapAndClamp) {
    // Cursor moved from the centre by dx, dy pixels of a 320-pixel-wide window.
    const struct {
        int mode;
        float yaw, pitch;
        int dx, dy;
        float wantYaw, wantPitch;
    } cases[] = {
        {MODE_PLAY, 359.0f, 30.0f, -160, 0, 2.0f, 30.0f},    // x = -1 adds 3 and wraps
        {MODE_PLAY, 1.0f, 30.0f, 160, 0, 358.0f, 30.0f},     // x = 1 takes 3 and wraps
        {MODE_PLAY, 100.0f, 30.0f, 144, 0, 100.0f, 30.0f},   // x = 0.9 exactly: no turn
        {MODE_PLAY, 100.0f, 30.0f, -144, 0, 100.0f, 30.0f},  // x = -0.9 exactly
        {MODE_PLAY, 100.0f, 30.0f, 152, 0, 98.5f, 30.0f},    // halfway into the band: half a turn
        {MODE_PLAY, 100.0f, 30.0f, 0, 120, 100.0f, 33.0f},   // bottom edge raises the camera
        {MODE_PLAY, 100.0f, 84.0f, 0, 120, 100.0f, 85.0f},   // up to 85
        {MODE_PLAY, 100.0f, 21.0f, 0, -120, 100.0f, 20.0f},  // down to 20
        {MODE_PLAY, 100.0f, 30.0f, 0, -104, 100.0f, 30.0f},  // y = 0.65 exactly
        {MODE_PAUSE, 100.0f, 30.0f, -160, 120, 100.0f, 30.0f}, {MODE_TITLE, 100.0f, 30.0f, 160, -120, 100.0f, 30.0f},
    };
    for (const auto& c : cases) {
        game->wizard->mode = c.mode;
        game->mouseX = game->mouseY = 0.0f;
        game->camera->yaw = c.yaw;
        game->camera->pitch = c.pitch;
        backend.moveMouse(c.dx, c.dy);
        poll();
        EXPECT_NEAR(game->camera->yaw, c.wantYaw, 1e-3) << c.dx << ", " << c.dy << " from " << c.yaw;
        EXPECT_NEAR(game->camera->pitch, c.wantPitch, 1e-3) << c.dx << ", " << c.dy << " from " << c.pitch;
        EXPECT_EQ(game->menu->cursorX, game->mouseX);
        EXPECT_EQ(game->menu->cursorY, game->mouseY);
    }
}

// The edge turn and the zoom go by the clock, not by the frame: a second in
// the left band turns the camera half round at any frame rate.
TEST_F(ControlsTest, EdgeTurnAndZoomFollowTheClockAtAnyFrameRate) {
    game->wizard->mode = MODE_PLAY;
    for (int fps : {60, 144, 240}) {
        game->mouseX = game->mouseY = 0.0f;
        game->camera->yaw = 90.0f;
        game->camera->pitch = 30.0f;
        backend.moveMouse(-1000, 0);
        for (int i = 0; i < fps; ++i) game->processInput(1.0f / static_cast<float>(fps));
        EXPECT_NEAR(game->camera->yaw - 90.0f, 180.0f, 1.8f) << fps << " fps";

        game->camera->distance = 20.0f;
        game->mouseX = 0.0f;
        holdKey(DIK_SUBTRACT, true);
        for (int i = 0; i < fps / 4; ++i) game->processInput(1.0f / static_cast<float>(fps));
        holdKey(DIK_SUBTRACT, false);
        EXPECT_NEAR(game->camera->distance, 20.0f + 0.7f * 15.0f, 0.7f * 15.0f * 0.01f) << fps << " fps";
    }
}

// At 60 frames a second the tuned amounts hold to the bit, whether the frame
// time is 1/60 as a float or the timer's count of it; a long frame counts
// as a tenth of a second.
TEST_F(ControlsTest, SixtyFramesASecondKeepTheTunedStepsExactly) {
    const struct {
        float seconds;
        float steps;
    } cases[] = {
        {1.0f / 60.0f, 1.0f},
        {static_cast<float>(166667.0 / 1e7), 1.0f},  // the headless clock's ticks of a 60 Hz swap
        {static_cast<float>(166666.0 / 1e7), 1.0f},
        {1.0f / 30.0f, 2.0f},
        {2.5f, 6.0f},  // a level's load
        {0.0f, 0.0f},
    };
    game->wizard->mode = MODE_PLAY;
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(controlStepsOf(c.seconds), c.steps) << c.seconds;
        game->mouseX = -1.0f;
        game->camera->yaw = 100.0f;
        game->camera->distance = 20.0f;
        holdKey(DIK_ADD, true);
        game->processInput(c.seconds);
        holdKey(DIK_ADD, false);
        if (c.steps != 1.0f) continue;
        EXPECT_EQ(game->camera->yaw, 100.0f + 3.0f) << c.seconds;
        EXPECT_EQ(game->camera->distance, 20.0f - 0.7f) << c.seconds;
    }
}

// A controller: the left stick moves the cursor (nothing in its dead zone,
// faster once held), the right stick turns the camera while playing, the
// shoulders zoom, Y restores health, Start opens and closes the pause menu.
TEST_F(ControlsTest, AGamepadStandsInForTheMouseAndKeys) {
    platform::GamepadState& pad = backend.gamepad;
    pad.connected = 1;
    game->wizard->mode = MODE_PLAY;

    pad.leftX = 6000;  // inside the dead zone
    for (int i = 0; i < 30; ++i) poll();
    EXPECT_EQ(game->mouseX, 0.0f);
    pad.leftX = 32767;
    poll();
    const float first = game->mouseX;
    EXPECT_GT(first, 0.0f);
    for (int i = 0; i < 40; ++i) poll();
    const float before = game->mouseX;
    poll();
    EXPECT_GT(game->mouseX - before, 2.5f * first) << "held, the cursor speeds up";
    pad.leftX = 0;
    pad.leftY = -32767;  // pushed away: the cursor rises
    game->mouseY = 0.0f;
    poll();
    EXPECT_GT(game->mouseY, 0.0f);
    pad.leftY = 0;

    game->camera->yaw = 100.0f;
    game->camera->pitch = 30.0f;
    pad.rightX = 32767;
    pad.rightY = 32767;
    game->mouseX = game->mouseY = 0.0f;
    poll();
    EXPECT_FLOAT_EQ(game->camera->yaw, 97.0f);
    EXPECT_FLOAT_EQ(game->camera->pitch, 33.0f);
    pad.rightX = pad.rightY = 0;

    const struct {
        platform::GamepadButton button;
        float distance;
    } zooms[] = {{platform::PAD_LEFT_SHOULDER, 19.3f}, {platform::PAD_RIGHT_SHOULDER, 20.7f}};
    for (const auto& z : zooms) {
        game->camera->distance = 20.0f;
        pad.buttons[z.button] = 0x80;
        poll();
        pad.buttons[z.button] = 0;
        EXPECT_FLOAT_EQ(game->camera->distance, z.distance) << z.button;
    }
    game->wizard->health = 3;
    pad.buttons[platform::PAD_Y] = 0x80;
    poll();
    pad.buttons[platform::PAD_Y] = 0;
    EXPECT_EQ(game->wizard->health, game->wizard->maxHealth);

    pad.buttons[platform::PAD_START] = 0x80;
    for (int i = 0; i < 5; ++i) poll();
    EXPECT_EQ(game->wizard->mode, MODE_PAUSE) << "once per press";
    pad.buttons[platform::PAD_START] = 0;
    poll();
    pad.buttons[platform::PAD_START] = 0x80;
    poll();
    EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    pad.buttons[platform::PAD_START] = 0;
    poll();

    // A and X are the left and right buttons; a controller pulled out while
    // A is held lets the button go.
    game->wizard->mode = MODE_PAUSE;
    pad.buttons[platform::PAD_A] = 0x80;
    poll();
    EXPECT_TRUE(game->menu->leftDown);
    pad = platform::GamepadState{};
    poll();
    EXPECT_FALSE(game->menu->leftDown);
    pad.connected = 1;
    pad.buttons[platform::PAD_X] = 0x80;
    poll();
    EXPECT_TRUE(game->menu->rightDown);
}

TEST_F(ControlsTest, CursorStopsAtTheEdgesAndMovesUpWhenTheMouseMovesAway) {
    backend.moveMouse(1000, -1000);
    poll();
    EXPECT_EQ(game->mouseX, 1.0f);
    EXPECT_EQ(game->mouseY, 0.75f);
    backend.moveMouse(-16, 16);  // back by 0.1 from the clamped edge, not from beyond it
    poll();
    EXPECT_NEAR(game->mouseX, 0.9f, 1e-6);
    EXPECT_NEAR(game->mouseY, 0.65f, 1e-6);
    // Not moved: the cursor is still handed on every poll.
    game->menu->cursorX = 5.0f;
    poll();
    EXPECT_EQ(game->menu->cursorX, game->mouseX);
}

TEST_F(ControlsTest, ClickOffThePlayModeReachesOnlyTheFrontEnd) {
    frames(1);  // the title screen with its buttons
    const int state = game->wizard->getState();
    clickAt(0.0f, 0.1f, 0);  // "Play"
    EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    EXPECT_EQ(game->wizard->getState(), state);
    EXPECT_FALSE(game->menu->leftDown);

    // A button held down shows the pressed cursor until it is up again.
    game->wizard->mode = MODE_PAUSE;
    backend.mouseButtons[1] = 0x80;
    poll();
    EXPECT_TRUE(game->menu->rightDown);
    poll();  // held: no second press
    backend.mouseButtons[1] = 0;
    poll();
    EXPECT_FALSE(game->menu->rightDown);
}

TEST_F(ControlsTest, ClickOnTheGroundSendsTheWizardWhereTheCursorShowsIt) {
    playInWorld(0);
    game->camera->yaw = 0.0f;
    game->camera->pitch = 30.0f;
    game->camera->distance = 15.0f;
    Terrain* ground = game->getCurrentLevel()->terrain;
    const struct {
        float dx, dz;
        int button;
    } cases[] = {{0.0f, -12.0f, 0}, {-8.0f, -20.0f, 1}, {6.0f, 3.0f, 0}};
    for (const auto& c : cases) {
        Vector3 p = game->wizard->position + Vector3(c.dx, 0.0f, c.dz);
        p.y = ground->heightAt(p.x, p.z);
        float x, y;
        ASSERT_TRUE(screenPoint(p, x, y));
        clickAt(x, y, c.button);
        EXPECT_EQ(game->wizard->getState(), STATE_WALK);
        Vector3 miss = game->wizard->destination - p;
        miss.y = 0.0f;
        EXPECT_LT(miss.length(), 0.3f) << c.dx << ", " << c.dz;
        game->wizard->setState(STATE_IDLE);
    }
}

TEST_F(ControlsTest, ClickOnAMonsterAttacksWithTheLeftButtonAndFollowsWithTheRight) {
    playInWorld(1);
    Level* earth = game->getCurrentLevel();
    Creature* monster = earth->monsters[0];
    // The wizard a little away from the monster, the camera behind the wizard.
    game->wizard->position = monster->position + Vector3(0.0f, 0.0f, 25.0f);
    game->camera->yaw = 0.0f;
    game->camera->pitch = 30.0f;
    for (int button : {0, 1}) {
        float x, y;
        ASSERT_TRUE(screenPoint(monster->position, x, y));
        clickAt(x, y, button);
        EXPECT_EQ(game->wizard->target, monster);
        EXPECT_EQ(game->wizard->getState(), button == 0 ? STATE_ATTACK : STATE_FOLLOW);
    }
}

TEST_F(ControlsTest, WithoutInputDevicesKeysAndMouseArriveAsWindowMessages) {
    game.reset();
    backend.hasInputSystem = false;
    game.reset(new Game("Vorthanix", false, kWidth, kHeight, 16));
    ASSERT_FALSE(game->useDirectInput);
    game->wizard->world = 9;  // no level: only the hooks matter here
    game->wizard->mode = MODE_PLAY;
    holdKey(DIK_SPACE, true);  // nobody polls the devices
    frames(2);
    EXPECT_FALSE(game->paused);

    using namespace platform;
    sendMessage(game->window, MSG_KEYDOWN, 32, 0);  // Space
    EXPECT_TRUE(game->paused);
    game->camera->yaw = 100.0f;
    sendMessage(game->window, MSG_MOUSEMOVE, 0, makeLParam(0, kHeight / 2));  // the left edge
    EXPECT_NEAR(game->camera->yaw, 103.0f, 1e-4);
    EXPECT_EQ(game->menu->cursorX, -1.0f);
    sendMessage(game->window, MSG_KEYDOWN, 27, 0);  // Escape
    EXPECT_EQ(game->wizard->mode, MODE_PAUSE);
}

}  // namespace
}  // namespace gametest
