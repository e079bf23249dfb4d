// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/mouse.h"

#include "input/device_read.h"

Mouse::Mouse(platform::Window* window, bool exclusive) {
    device = platform::createInputDevice(platform::DeviceKind::Mouse, window, exclusive);
    if (!device) return;
    platform::acquireDevice(device);
    // The first read drops whatever motion piled up before the game started.
    platform::MouseState first;
    if (platform::deviceState(device, &first, sizeof first)) state = first;
}

Mouse::~Mouse() {
    if (!device) return;
    platform::unacquireDevice(device);
    platform::releaseInputDevice(device);
    device = nullptr;
}

bool Mouse::update() {
    if (readDeviceSnapshot(device, &state, sizeof state)) return true;
    // Motion is relative: a read that failed saw none. Keeping the last delta
    // would move the cursor again on every frame while the device is lost.
    state.lX = state.lY = state.lZ = 0;
    return false;
}

bool Mouse::acquire() { return platform::acquireDevice(device); }

void Mouse::unacquire() { platform::unacquireDevice(device); }
