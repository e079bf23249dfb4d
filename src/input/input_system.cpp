// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/input_system.h"

// Opens the requested devices through the platform layer and passes each call on to those that
// opened. A device that fails to open is deleted and its pointer set to null, so a null test is
// the only check the other methods need. Init begins with shutdown, and so does destruction, so
// devices and the platform's input system are released once per opening.
InputSystem::~InputSystem() { shutdown(); }

bool InputSystem::init(platform::Window* window, void*, int flags) {
    shutdown();
    if (!platform::createInputSystem()) return false;
    // Set before any device is tried, so shutdown closes the system even when none opens.
    directInput = true;
    if (flags & INPUT_KEYBOARD) {
        keyboard = new Keyboard(window);
        if (!keyboard->device) {
            delete keyboard;
            keyboard = nullptr;
        }
    }
    if (flags & INPUT_MOUSE) {
        mouse = new Mouse(window, true);
        if (!mouse->device) {
            delete mouse;
            mouse = nullptr;
        }
    }
    if (flags & INPUT_GAMEPAD) {
        gamepad = new Gamepad(window);
        if (!gamepad->device) {
            delete gamepad;
            gamepad = nullptr;
        }
    }
    return true;
}

void InputSystem::shutdown() {
    unacquireAll();
    delete keyboard;  // unacquires and releases its device
    keyboard = nullptr;
    delete mouse;
    mouse = nullptr;
    delete gamepad;
    gamepad = nullptr;
    // The devices are deleted first because they were created from this system.
    if (directInput) {
        platform::releaseInputSystem();
        directInput = false;
    }
}

void InputSystem::update() {
    if (keyboard) keyboard->update();
    if (mouse) mouse->update();
    if (gamepad) gamepad->update();
}

void InputSystem::acquireAll() {
    if (keyboard) keyboard->acquire();
    if (mouse) mouse->acquire();
    if (gamepad) gamepad->acquire();
}

void InputSystem::unacquireAll() {
    if (keyboard) keyboard->unacquire();
    if (mouse) mouse->unacquire();
    if (gamepad) gamepad->unacquire();
}

void InputSystem::getMouseMovement(int& dx, int& dy) const {
    dx = mouse ? mouse->state.lX : 0;
    dy = mouse ? mouse->state.lY : 0;
}
