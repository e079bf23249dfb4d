// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/keyboard.h"

#include <cstring>

#include "input/device_read.h"

// Holds the keyboard device from construction to destruction and copies its key bytes into an
// array that the queries read. Acquiring and unacquiring both zero that array, so keys held
// earlier read as up until the next successful update.
Keyboard::Keyboard(platform::Window* window) {
    // Shared (non-exclusive) access while the window has the foreground.
    device = platform::createInputDevice(platform::DeviceKind::Keyboard, window, false);
    if (!device) return;
    platform::acquireDevice(device);
    std::memset(keys, 0, sizeof keys);
}

Keyboard::~Keyboard() {
    // A constructor that got no device leaves nothing to give back.
    if (!device) return;
    platform::unacquireDevice(device);
    platform::releaseInputDevice(device);
    device = nullptr;
}

bool Keyboard::update() { return readDeviceSnapshot(device, keys, sizeof keys); }

bool Keyboard::acquire() {
    std::memset(keys, 0, sizeof keys);
    return platform::acquireDevice(device);
}

void Keyboard::unacquire() {
    std::memset(keys, 0, sizeof keys);
    platform::unacquireDevice(device);
}
