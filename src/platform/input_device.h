// SPDX-License-Identifier: GPL-3.0-or-later
// One keyboard or mouse device as a backend keeps it, in place of a
// DirectInput device. Every backend creates its devices in
// createInputDevice and deletes them in releaseInputDevice, through this
// base; a backend that needs more per device (a native handle, gathered
// wheel motion) derives its own record from it. The platform layer hands
// the device to the game only as an opaque pointer.
#pragma once

#include "platform/platform.h"

namespace platform {

struct InputDevice {
    InputDevice(DeviceKind kind, Window* window, bool exclusive) : kind(kind), window(window), exclusive(exclusive) {}
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    const DeviceKind kind;
    Window* const window;   // the window whose focus the device follows; not owned, may be null
    const bool exclusive;   // the game's alone while acquired (the mouse: hidden and held)
    bool acquired = false;  // reads succeed only while acquired
};

}  // namespace platform
