// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/device_read.h"

#include <cstdint>
#include <cstring>

bool readDeviceSnapshot(platform::InputDevice* device, void* snapshot, std::size_t size) {
    if (!device) return false;
    // Read into a scratch buffer so that a failed read never leaves a torn snapshot.
    std::uint8_t scratch[256];
    if (size > sizeof scratch) return false;
    bool ok = platform::deviceState(device, scratch, size);
    if (!ok) {
        if (!platform::acquireDevice(device)) return false;
        ok = platform::deviceState(device, scratch, size);
    }
    if (ok) std::memcpy(snapshot, scratch, size);
    return ok;
}
