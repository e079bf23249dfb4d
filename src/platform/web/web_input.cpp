// SPDX-License-Identifier: GPL-3.0-or-later
// Input devices in the browser: the keyboard snapshot is the key state the
// key events keep (web_backend.cpp), by physical key; the mouse snapshot is
// the movement summed since the last read and the buttons held. A device
// is lost while the page lacks the focus: reads and acquires fail until it
// is back. No gamepad device is made.
#include <cstring>

#include "platform/input_device.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_keys.h"

namespace platform {

bool WebBackend::createInputSystem() { return true; }
void WebBackend::releaseInputSystem() {}

InputDevice* WebBackend::createInputDevice(DeviceKind kind, Window* window, bool exclusive) {
    if (kind == DeviceKind::Gamepad) return nullptr;
    return new InputDevice(kind, window, exclusive);
}

bool WebBackend::acquireDevice(InputDevice* d) {
    if (!focused) return d->acquired = false;
    if (d->kind == DeviceKind::Mouse && !d->acquired) motionX = motionY = 0;  // motion from before is not ours
    return d->acquired = true;
}

void WebBackend::unacquireDevice(InputDevice* d) { d->acquired = false; }

bool WebBackend::deviceState(InputDevice* d, void* data, std::size_t size) {
    if (d->acquired && !focused) d->acquired = false;
    if (!d->acquired) return false;
    if (d->kind == DeviceKind::Keyboard) {
        if (size != sizeof keys) return false;
        std::memcpy(data, keys, sizeof keys);
        return true;
    }
    if (d->kind != DeviceKind::Mouse || size != sizeof(MouseState)) return false;
    MouseState m;
    m.lX = motionX;
    m.lY = motionY;
    motionX = motionY = 0;
    std::memcpy(m.rgbButtons, buttons, sizeof buttons);
    std::memcpy(data, &m, sizeof m);
    return true;
}

void WebBackend::releaseInputDevice(InputDevice* d) { delete d; }

}  // namespace platform
