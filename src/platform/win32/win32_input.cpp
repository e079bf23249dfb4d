// SPDX-License-Identifier: GPL-3.0-or-later
// Input devices over DirectInput 8 in immediate mode: the system keyboard
// with the standard 256-byte format (indexed by DirectInput key numbers) and
// the system mouse with the 16-byte format (three relative axes, four
// buttons). Both are foreground devices: they are lost while the window is
// not in front, and a read fails until an acquire succeeds again.
#include "platform/input_device.h"
#include "platform/win32/native_window.h"
#include "platform/win32/win32_backend.h"

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#include <algorithm>

namespace platform {

namespace {

struct DirectInputDevice : InputDevice {
    using InputDevice::InputDevice;
    ~DirectInputDevice() override {
        device->Unacquire();
        device->Release();
    }
    IDirectInputDevice8A* device = nullptr;  // one reference owned
};

IDirectInputDevice8A* nativeOf(InputDevice* d) { return static_cast<DirectInputDevice*>(d)->device; }

}  // namespace

bool Win32Backend::createInputSystem() {
    if (directInput_) return true;
    IDirectInput8A* di = nullptr;
    HRESULT hr = DirectInput8Create(programInstance(), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                    reinterpret_cast<void**>(&di), nullptr);
    if (FAILED(hr)) return false;
    directInput_ = di;
    return true;
}

void Win32Backend::releaseInputSystem() {
    if (auto* di = static_cast<IDirectInput8A*>(directInput_)) di->Release();
    directInput_ = nullptr;
}

InputDevice* Win32Backend::createInputDevice(DeviceKind kind, Window* window, bool exclusive) {
    auto* di = static_cast<IDirectInput8A*>(directInput_);
    if (!di || kind == DeviceKind::Gamepad) return nullptr;  // game controllers are not read here
    bool keyboard = kind == DeviceKind::Keyboard;
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(di->CreateDevice(keyboard ? GUID_SysKeyboard : GUID_SysMouse, &device, nullptr))) return nullptr;
    // As with the system's own calls, only the creation decides whether a
    // device exists; a later step that fails shows as failed reads.
    device->SetDataFormat(keyboard ? &c_dfDIKeyboard : &c_dfDIMouse);
    DWORD level = exclusive ? DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY
                            : DISCL_FOREGROUND | DISCL_NONEXCLUSIVE;
    device->SetCooperativeLevel(hwndOf(window), level);
    auto* d = new DirectInputDevice(kind, window, exclusive);
    d->device = device;
    devices_.push_back(d);
    return d;
}

bool Win32Backend::acquireDevice(InputDevice* d) {
    d->acquired = SUCCEEDED(nativeOf(d)->Acquire());
    return d->acquired;
}

void Win32Backend::unacquireDevice(InputDevice* d) {
    nativeOf(d)->Unacquire();
    d->acquired = false;
}

bool Win32Backend::deviceState(InputDevice* d, void* data, std::size_t size) {
    // The formats set at creation fix the sizes.
    std::size_t expected = d->kind == DeviceKind::Keyboard ? 256 : sizeof(DIMOUSESTATE);
    if (size != expected) return false;
    return SUCCEEDED(nativeOf(d)->GetDeviceState(static_cast<DWORD>(size), data));
}

void Win32Backend::releaseInputDevice(InputDevice* d) {
    devices_.erase(std::remove(devices_.begin(), devices_.end(), d), devices_.end());
    delete d;
}

static_assert(sizeof(DIMOUSESTATE) == sizeof(MouseState), "the layer's mouse snapshot is DirectInput's");

}  // namespace platform
