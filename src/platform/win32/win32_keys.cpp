// SPDX-License-Identifier: GPL-3.0-or-later
// The key numbers of platform/keys.h are the system's own: the DirectInput
// keyboard's snapshot and the key messages' wParam reach the game as the
// system gives them, so this backend maps nothing. Each name is checked
// here, at compile time, against the system headers' number of that name.
#include "platform/keys.h"  // first: the headers below define the same names as macros

#include <windows.h>
#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>

#define VX_SAME_AS_SYSTEM(name, number) static_assert((name) == (number), #name " is not the system's number");
VX_SNAPSHOT_KEYS(VX_SAME_AS_SYSTEM)
VX_MESSAGE_KEYS(VX_SAME_AS_SYSTEM)
#undef VX_SAME_AS_SYSTEM
