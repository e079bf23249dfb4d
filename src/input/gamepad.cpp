// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/gamepad.h"

#include "input/device_read.h"

// Opens the controller and keeps its latest snapshot, refreshed by the shared device read; a null
// device ends construction early.
Gamepad::Gamepad(platform::Window* window) {
    device = platform::createInputDevice(platform::DeviceKind::Gamepad, window, false);
    if (!device) return;
    platform::acquireDevice(device);
    update();
}

Gamepad::~Gamepad() {
    if (!device) return;
    platform::unacquireDevice(device);
    platform::releaseInputDevice(device);
    device = nullptr;
}

bool Gamepad::update() {
    if (readDeviceSnapshot(device, &state, sizeof state)) return true;
    // The failed read left the old snapshot untouched, so it is overwritten here, also when the
    // device is null.
    state = platform::GamepadState{};
    return false;
}

bool Gamepad::acquire() { return platform::acquireDevice(device); }

void Gamepad::unacquire() { platform::unacquireDevice(device); }
