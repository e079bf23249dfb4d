// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard, the mouse and a game controller, read as one snapshot per frame.
#pragma once

#include "input/gamepad.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/platform.h"

// Flags of init: which devices to open.
enum : int { INPUT_KEYBOARD = 1, INPUT_MOUSE = 2, INPUT_GAMEPAD = 4 };

class InputSystem {
public:
    InputSystem() = default;
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Opens the platform's input devices and the ones the flags ask for.
    // False only when there is no input device system at all; a device the
    // platform lacks is left out. `instance` is the module handle the call
    // carries on other systems; the platform layer needs none.
    bool init(platform::Window* window, void* instance, int flags);
    // Unacquires and releases everything; safe to call more than once.
    void shutdown();

    // Reads a new snapshot from each device (keyboard, mouse, controller).
    void update();
    void acquireAll();
    void unacquireAll();

    // Queries on the last snapshot. Without the device (or for a number out
    // of range) a key or button is neither down nor up.
    bool isKeyDown(unsigned code) const { return keyboard && keyboard->isKeyDown(code); }
    bool isKeyUp(unsigned code) const { return keyboard && keyboard->isKeyUp(code); }
    bool isButtonDown(unsigned button) const { return mouse && mouse->isButtonDown(button); }
    bool isButtonUp(unsigned button) const { return mouse && mouse->isButtonUp(button); }
    // Motion of the last read; (0, 0) without a mouse.
    void getMouseMovement(int& dx, int& dy) const;
    // The controller's snapshot while one is plugged in, else null.
    const platform::GamepadState* gamepadState() const {
        return gamepad && gamepad->connected() ? &gamepad->state : nullptr;
    }

    Keyboard* keyboard = nullptr;  // owned
    Mouse* mouse = nullptr;        // owned
    Gamepad* gamepad = nullptr;    // owned; null without controller support
    bool directInput = false;      // the platform's input device system is open
};
