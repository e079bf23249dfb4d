// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controls: the devices' snapshot turned into the Engine's
// hooks once per frame, and what the Game does with each hook.
#include <algorithm>
#include <cmath>

#include "actors/wizard.h"
#include "assets/matrix.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "input/input_system.h"
#include "math/camera.h"
#include "platform/keys.h"
#include "worlds/level.h"

bool spaceLatch = false;
bool escapeLatch = false;
bool leftButtonLatch = false;
bool rightButtonLatch = false;

namespace {

// Keys forwarded on every frame in which they are down, tested in this order.
struct KeyPair {
    unsigned deviceKey;
    unsigned virtualKey;
};
const KeyPair kHeldKeys[] = {
    {DIK_F1, VK_F1},   {DIK_F2, VK_F2},         {DIK_F3, VK_F3},   {DIK_F4, VK_F4},
    {DIK_F5, VK_F5},   {DIK_F6, VK_F6},         {DIK_F7, VK_F7},   {DIK_F8, VK_F8},
    {DIK_F12, VK_F12}, {DIK_W, VK_UP},          {DIK_S, VK_DOWN},  {DIK_A, VK_LEFT},
    {DIK_D, VK_RIGHT}, {DIK_RETURN, VK_RETURN}, {DIK_ADD, VK_ADD}, {DIK_SUBTRACT, VK_SUBTRACT},
};

// The camera turns in bands this wide inside the view's edges.
const float kEdgeY = 0.65f;
const float kBand = 0.1f;
const float kTurnDegrees = 3.0f;  // per step at the far side of a band
const float kZoomStep = 0.7f;     // world units per step

// The controls were tuned at 60 frames a second; their amounts are per
// 1/60 s. A frame within a thousandth of that (the timer's count of a 60 Hz
// frame is off by a tick) is exactly one step, so 60 fps keeps the tuned
// figures to the bit; a frame longer than a tenth of a second (a level's
// load) counts as a tenth, so the camera does not leap after it.
const float kStepSeconds = 1.0f / 60.0f;
const float kMostSteps = 6.0f;

// A controller's stick: nothing inside the dead zone, then a curve that
// moves slowly near the middle and fast at the rim (-1..1 either way).
float stickOf(std::int16_t raw) {
    const float deadZone = 0.24f;
    const float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    const float beyond = (std::fabs(v) - deadZone) / (1.0f - deadZone);
    if (beyond <= 0.0f) return 0.0f;
    return std::copysign(beyond * beyond, v);
}
// The cursor crosses the 4:3 screen's width in about 1.2 s at full tilt
// once the stick has been held for the ramp's time; from a standstill it
// starts at a third of that, so small moves stay precise.
const float kPadCursorSpeed = 1.6f;  // view units a second
const float kPadRampSeconds = 0.5f;
// The right stick turns the camera as fast as the edge bands at their rim.
const float kPadTurnDegrees = 3.0f;  // per step

}  // namespace

float controlStepsOf(float seconds) {
    const float steps = seconds / kStepSeconds;
    if (std::fabs(steps - 1.0f) < 0.001f) return 1.0f;
    return std::min(std::max(steps, 0.0f), kMostSteps);
}

void Game::processInput(float seconds) {
    controlSteps = controlStepsOf(seconds);
    input->update();
    int dx = 0, dy = 0;
    input->getMouseMovement(dx, dy);
    mouseX += static_cast<float>(dx) * mouseSensitivity / mouseScale;
    mouseY -= static_cast<float>(dy) * mouseSensitivity / mouseScale;
    const platform::GamepadState* pad = input->gamepadState();
    if (pad) moveCursorWithPad(*pad);
    mouseX = std::min(std::max(mouseX, -viewHalfWidth), viewHalfWidth);
    mouseY = std::min(std::max(mouseY, -0.75f), 0.75f);
    onMouseMove(mouseX, mouseY);

    for (const KeyPair& key : kHeldKeys)
        if (input->isKeyDown(key.deviceKey)) onKeyDown(key.virtualKey);
    if (pad) padKeys(*pad);

    // Space and Escape act once per press.
    if (input->isKeyDown(DIK_SPACE) && !spaceLatch) {
        spaceLatch = true;
        onKeyDown(VK_SPACE);
    }
    if (input->isKeyUp(DIK_SPACE)) spaceLatch = false;
    if (input->isKeyDown(DIK_ESCAPE) && !escapeLatch) {
        escapeLatch = true;
        onKeyDown(VK_ESCAPE);
    }
    if (input->isKeyUp(DIK_ESCAPE)) escapeLatch = false;

    // A button's down hook runs once per press; its up hook on every frame it
    // is up. A controller's A is a second left button, its X a second right.
    bool leftDown = input->isButtonDown(0), leftUp = input->isButtonUp(0);
    bool rightDown = input->isButtonDown(1), rightUp = input->isButtonUp(1);
    if (pad) {
        leftDown = leftDown || (pad->buttons[platform::PAD_A] & 0x80);
        rightDown = rightDown || (pad->buttons[platform::PAD_X] & 0x80);
        leftUp = !leftDown;
        rightUp = !rightDown;
    }
    if (leftDown && !leftButtonLatch) {
        leftButtonLatch = true;
        onLeftButtonDown(mouseX, mouseY);
    }
    if (leftUp) {
        leftButtonLatch = false;
        onLeftButtonUp(mouseX, mouseY);
    }
    if (rightDown && !rightButtonLatch) {
        rightButtonLatch = true;
        onRightButtonDown(mouseX, mouseY);
    }
    if (rightUp) {
        rightButtonLatch = false;
        onRightButtonUp(mouseX, mouseY);
    }
}

void Game::moveCursorWithPad(const platform::GamepadState& pad) {
    const float x = stickOf(pad.leftX), y = stickOf(pad.leftY);
    const float seconds = controlSteps * kStepSeconds;
    padStickSeconds = (x != 0.0f || y != 0.0f) ? padStickSeconds + seconds : 0.0f;
    const float ramp = std::min(padStickSeconds / kPadRampSeconds, 1.0f);
    const float speed = kPadCursorSpeed * (1.0f + 2.0f * ramp) / 3.0f * seconds;
    mouseX += x * speed;
    mouseY -= y * speed;  // the stick pushed away reads negative and raises the cursor
}

void Game::padKeys(const platform::GamepadState& pad) {
    auto down = [&pad](platform::GamepadButton b) { return (pad.buttons[b] & 0x80) != 0; };
    if (wizard->mode == MODE_PLAY) {
        // Right stick: right turns the view right, down raises the camera, as the edge bands do.
        const float turn = kPadTurnDegrees * controlSteps;
        camera->yaw -= stickOf(pad.rightX) * turn;
        camera->pitch += stickOf(pad.rightY) * turn;
        if (camera->yaw > 360.0f) camera->yaw -= 360.0f;
        if (camera->yaw < 0.0f) camera->yaw += 360.0f;
        camera->pitch = std::min(std::max(camera->pitch, 20.0f), 85.0f);
    }
    if (down(platform::PAD_LEFT_SHOULDER)) onKeyDown(VK_ADD);
    if (down(platform::PAD_RIGHT_SHOULDER)) onKeyDown(VK_SUBTRACT);
    if (down(platform::PAD_Y)) onKeyDown(VK_RETURN);
    // Start opens and closes the pause menu, once per press, as Escape does.
    if (down(platform::PAD_START) && !padStartLatch) onKeyDown(VK_ESCAPE);
    padStartLatch = down(platform::PAD_START);
}

void Game::onMouseMove(float x, float y) {
    if (wizard->mode == MODE_PLAY) {
        // The turn grows across each edge band, up to 3 degrees a step.
        const float turn = kTurnDegrees * controlSteps;
        const float edgeX = viewHalfWidth - kBand;  // 0.9 on a 4:3 window
        if (x < -edgeX) camera->yaw += (x + edgeX) / -kBand * turn;
        if (x > edgeX) camera->yaw -= (x - edgeX) / kBand * turn;
        if (y < -kEdgeY) camera->pitch += (y + kEdgeY) / -kBand * turn;
        if (y > kEdgeY) camera->pitch -= (y - kEdgeY) / kBand * turn;
        if (camera->yaw > 360.0f) camera->yaw -= 360.0f;
        if (camera->yaw < 0.0f) camera->yaw += 360.0f;
        if (camera->pitch > 85.0f) camera->pitch = 85.0f;
        if (camera->pitch < 20.0f) camera->pitch = 20.0f;
    }
    menu->setCursor(x, y);
}

void Game::onLeftButtonDown(float x, float y) {
    menu->mouseDown(x, y, false);
    if (wizard->mode == MODE_PLAY) pickAt(x, y, true);
}

void Game::onRightButtonDown(float x, float y) {
    menu->mouseDown(x, y, true);
    if (wizard->mode == MODE_PLAY) pickAt(x, y, false);
}

void Game::onLeftButtonUp(float x, float y) { menu->mouseUp(x, y, false); }

void Game::onRightButtonUp(float x, float y) { menu->mouseUp(x, y, true); }

void Game::pickAt(float x, float y, bool primaryButton) {
    // The cursor's point on the plane at depth 1, in camera space, turned
    // into a world direction by the orbit camera's angles.
    Vector3 v(x, y, -1.0f);
    Matrix rotation;
    rotation.setRotationRadians(static_cast<float>(-camera->pitch * DEG_TO_RAD),
                                static_cast<float>(camera->yaw * DEG_TO_RAD), 0.0f);
    rotation.rotateVector(v);
    PickRay ray;
    ray.origin = camera->eye;
    ray.direction = v.unit();
    ray.primaryButton = primaryButton;
    if (Level* level = getCurrentLevel()) level->pick(ray);
}

void Game::onKeyDown(unsigned key) {
    switch (key) {
    case VK_RETURN:
        wizard->health = wizard->maxHealth;
        break;
    case VK_ESCAPE:
        if (wizard->mode == MODE_PLAY)
            wizard->mode = MODE_PAUSE;
        else if (wizard->mode == MODE_PAUSE)
            wizard->mode = MODE_PLAY;  // paused stays as it is
        break;
    case VK_SPACE:
        if (wizard->mode == MODE_PLAY) paused = !paused;
        break;
    case VK_ADD:
        if (wizard->mode == MODE_PLAY) camera->distance = std::max(camera->distance - kZoomStep * controlSteps, 10.0f);
        break;
    case VK_SUBTRACT:
        if (wizard->mode == MODE_PLAY) camera->distance = std::min(camera->distance + kZoomStep * controlSteps, 35.0f);
        break;
    case VK_F12:
        platform::postQuitMessage(0);
        break;
    default:
        break;
    }
}
