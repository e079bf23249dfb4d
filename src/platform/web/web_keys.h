// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's key events in the game's key numbers. Plain functions
// without Emscripten, so that they build and are tested on the desktop too.
#pragma once

namespace platform {

// The Windows virtual-key number of a browser key event's keyCode (0: none).
unsigned webVirtualKey(unsigned long keyCode);
// The DirectInput key number of a KeyboardEvent.code such as "KeyA", by the
// key's place on the keyboard, whatever its layout prints on it (0: none).
unsigned webDirectInputKey(const char* code);

}  // namespace platform
