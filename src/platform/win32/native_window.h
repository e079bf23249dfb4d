// SPDX-License-Identifier: GPL-3.0-or-later
// What the Windows backend keeps of a window of the platform layer: its
// window handle and the device context it owns (class style CS_OWNDC), which
// the GL context and the buffer swap use. Backend-internal.
#pragma once

// The layer's headers come first: some of its names are macros of windows.h
// (SIZE_MINIMIZED), which then expand to the same values.
#include "platform/backend.h"

#include <windows.h>

namespace platform {

struct NativeWindow {
    HWND hwnd = nullptr;
    HDC dc = nullptr;  // valid for the window's life
};

inline NativeWindow* nativeOf(const Window* window) {
    return window ? static_cast<NativeWindow*>(window->native) : nullptr;
}

inline HWND hwndOf(const Window* window) {
    NativeWindow* n = nativeOf(window);
    return n ? n->hwnd : nullptr;
}

// The module the program's resources live in.
inline HINSTANCE programInstance() { return GetModuleHandleA(nullptr); }

}  // namespace platform
