// SPDX-License-Identifier: GPL-3.0-or-later
// The player's controls: the devices' snapshot turned into the Engine's
// hooks once per frame, and what the Game does with each hook.
#include <algorithm>

#include "actors/wizard.h"
#include "assets/matrix.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "game/virtual_keys.h"
#include "input/input_system.h"
#include "input/key_codes.h"
#include "math/camera.h"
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
    {DIK_F1, VK_F1},       {DIK_F2, VK_F2},       {DIK_F3, VK_F3},     {DIK_F4, VK_F4},
    {DIK_F5, VK_F5},       {DIK_F6, VK_F6},       {DIK_F7, VK_F7},     {DIK_F8, VK_F8},
    {DIK_F12, VK_F12},     {DIK_W, VK_UP},        {DIK_S, VK_DOWN},    {DIK_A, VK_LEFT},
    {DIK_D, VK_RIGHT},     {DIK_RETURN, VK_RETURN}, {DIK_ADD, VK_ADD}, {DIK_SUBTRACT, VK_SUBTRACT},
};

// The camera turns in the bands beyond these cursor positions.
const float kEdgeX = 0.9f;
const float kEdgeY = 0.65f;
const float kBand = 0.1f;
const float kTurnDegrees = 3.0f;  // per call at the far side of a band

}  // namespace

void Game::processInput(float) {
    input->update();
    int dx = 0, dy = 0;
    input->getMouseMovement(dx, dy);
    mouseX += static_cast<float>(dx) * mouseSensitivity / static_cast<float>(mouseScale);
    mouseY -= static_cast<float>(dy) * mouseSensitivity / static_cast<float>(mouseScale);
    mouseX = std::min(std::max(mouseX, -1.0f), 1.0f);
    mouseY = std::min(std::max(mouseY, -0.75f), 0.75f);
    onMouseMove(mouseX, mouseY);

    for (const KeyPair& key : kHeldKeys)
        if (input->isKeyDown(key.deviceKey)) onKeyDown(key.virtualKey);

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

    // A button's down hook runs once per press; its up hook on every frame it is up.
    if (input->isButtonDown(0) && !leftButtonLatch) {
        leftButtonLatch = true;
        onLeftButtonDown(mouseX, mouseY);
    }
    if (input->isButtonUp(0)) {
        leftButtonLatch = false;
        onLeftButtonUp(mouseX, mouseY);
    }
    if (input->isButtonDown(1) && !rightButtonLatch) {
        rightButtonLatch = true;
        onRightButtonDown(mouseX, mouseY);
    }
    if (input->isButtonUp(1)) {
        rightButtonLatch = false;
        onRightButtonUp(mouseX, mouseY);
    }
}

void Game::onMouseMove(float x, float y) {
    if (wizard->mode == MODE_PLAY) {
        // The turn grows across each edge band, up to 3 degrees per call.
        if (x < -kEdgeX) camera->yaw += (x + kEdgeX) / -kBand * kTurnDegrees;
        if (x > kEdgeX) camera->yaw -= (x - kEdgeX) / kBand * kTurnDegrees;
        if (y < -kEdgeY) camera->pitch += (y + kEdgeY) / -kBand * kTurnDegrees;
        if (y > kEdgeY) camera->pitch -= (y - kEdgeY) / kBand * kTurnDegrees;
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
        if (wizard->mode == MODE_PLAY) camera->distance = std::max(camera->distance - 0.7f, 10.0f);
        break;
    case VK_SUBTRACT:
        if (wizard->mode == MODE_PLAY) camera->distance = std::min(camera->distance + 0.7f, 35.0f);
        break;
    case VK_F12:
        platform::postQuitMessage(0);
        break;
    default:
        break;
    }
}
