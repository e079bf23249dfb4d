// SPDX-License-Identifier: GPL-3.0-or-later
// The game controller device: whichever controller is plugged in, read as
// one snapshot per frame (sticks, triggers, buttons; see
// platform::GamepadState). Controllers come and go while the game runs: the
// snapshot then reads as not connected, with everything at rest.
//
// What it does not do: tell several controllers apart (the platform reads
// the first one plugged in), rumble, or map buttons to actions (the Game's
// controls do).
#pragma once

#include "platform/platform.h"

class Gamepad {
public:
    // Opens the platform's controller device for the window, acquires it and
    // reads it once. Without support for controllers `device` stays null.
    explicit Gamepad(platform::Window* window);
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // Reads a new snapshot; a lost device reads as not connected, so that no
    // stick keeps pushing and no button stays held.
    bool update();
    bool acquire();
    void unacquire();

    bool connected() const { return state.connected != 0; }
    bool isButtonDown(platform::GamepadButton button) const {
        return button < platform::PAD_BUTTONS && (state.buttons[button] & 0x80) != 0;
    }

    platform::InputDevice* device = nullptr;
    platform::GamepadState state;
};
