// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse device: relative motion since the previous read and four
// button bytes (bit 0x80 set while down; 0 left, 1 right, 2 middle, 3 extra).
#pragma once

#include "platform/platform.h"

class Mouse {
public:
    // Opens the mouse of the window (exclusive: the game owns the pointer
    // while it has the foreground), acquires it and reads it once.
    Mouse(platform::Window* window, bool exclusive);
    ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // Reads a new snapshot; when the device is lost and cannot be acquired
    // again, the buttons stay as last read and the motion reads as none.
    bool update();
    bool acquire();
    void unacquire();

    bool isButtonDown(unsigned button) const { return button < 4 && (state.rgbButtons[button] & 0x80) != 0; }
    bool isButtonUp(unsigned button) const { return button < 4 && (state.rgbButtons[button] & 0x80) == 0; }

    platform::InputDevice* device = nullptr;
    platform::MouseState state;
};
