// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard device: a snapshot of 256 key bytes, one per key number of
// platform/keys.h (DIK_*), bit 0x80 set while the key is down.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Keyboard {
public:
    // Opens the keyboard of the window and acquires it. When the platform has
    // no keyboard, `device` stays null and the owner drops this object.
    explicit Keyboard(platform::Window* window);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Reads a new snapshot; after a failed read and a failed re-acquire the
    // previous snapshot stays.
    bool update();
    // Both clear the snapshot first, so no key stays down across a change.
    bool acquire();
    void unacquire();

    bool isKeyDown(unsigned code) const { return code < 256 && (keys[code] & 0x80) != 0; }
    bool isKeyUp(unsigned code) const { return code < 256 && (keys[code] & 0x80) == 0; }

    platform::InputDevice* device = nullptr;
    std::uint8_t keys[256] = {};
};
