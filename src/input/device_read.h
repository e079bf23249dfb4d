// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot read shared by the keyboard and the mouse.
#pragma once

#include <cstddef>

#include "platform/platform.h"

// Reads the device's state into `snapshot` (size bytes). When the read fails
// (the device is lost), one acquire is tried and the read repeated; if that
// fails too, `snapshot` keeps what it held and the result is false.
bool readDeviceSnapshot(platform::InputDevice* device, void* snapshot, std::size_t size);
