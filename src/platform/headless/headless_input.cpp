// SPDX-License-Identifier: GPL-3.0-or-later
// The headless input devices: snapshots come from the fields the test sets.
#include <cstring>

#include "platform/headless/headless_backend.h"
#include "platform/input_device.h"

namespace platform {

// Stands in for input hardware in tests: fields of the backend decide whether the input system
// starts, which devices can be made and what a read returns. createInputSystem has to succeed
// before createInputDevice yields a device, and a device must be acquired before deviceState
// copies anything out. While devicesLost is set, a read also drops the acquisition, so the caller
// must acquire again afterwards, which reacquireFails can refuse.
bool HeadlessBackend::createInputSystem() {
    inputSystem_ = hasInputSystem;
    return inputSystem_;
}

void HeadlessBackend::releaseInputSystem() { inputSystem_ = false; }

InputDevice* HeadlessBackend::createInputDevice(DeviceKind kind, Window* window, bool exclusive) {
    if (!inputSystem_) return nullptr;
    if (kind == DeviceKind::Keyboard && !hasKeyboard) return nullptr;
    if (kind == DeviceKind::Mouse && !hasMouse) return nullptr;
    if (kind == DeviceKind::Gamepad && !hasGamepadSupport) return nullptr;
    return new InputDevice(kind, window, exclusive);
}

bool HeadlessBackend::acquireDevice(InputDevice* device) {
    if (reacquireFails) return false;
    device->acquired = true;
    return true;
}

void HeadlessBackend::unacquireDevice(InputDevice* device) { device->acquired = false; }

// The size must match the snapshot of the device's kind exactly; on a mismatch nothing is written
// and no mouse motion is consumed.
bool HeadlessBackend::deviceState(InputDevice* device, void* data, std::size_t size) {
    if (devicesLost) {
        // Clearing devicesLost alone does not revive the device: reads keep failing until
        // acquireDevice succeeds.
        device->acquired = false;
        return false;
    }
    if (!device->acquired) return false;
    if (device->kind == DeviceKind::Keyboard) {
        if (size != keys.size()) return false;
        std::memcpy(data, keys.data(), keys.size());
        return true;
    }
    if (device->kind == DeviceKind::Gamepad) {
        if (size != sizeof(GamepadState)) return false;
        std::memcpy(data, &gamepad, sizeof gamepad);
        return true;
    }
    // Neither keyboard nor gamepad, so the mouse layout applies.
    if (size != sizeof(MouseState)) return false;
    MouseState state;
    state.lX = mouseDX;
    state.lY = mouseDY;
    state.lZ = mouseDZ;
    std::memcpy(state.rgbButtons, mouseButtons.data(), 4);
    mouseDX = mouseDY = mouseDZ = 0;  // relative motion: consumed by the read
    std::memcpy(data, &state, sizeof state);
    return true;
}

void HeadlessBackend::releaseInputDevice(InputDevice* device) { delete device; }

}  // namespace platform
