// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows game: the win32 backend under the entry point.
#include <cstdlib>

#include "app/command_line.h"
#include "app/win_main.h"
#include "platform/win32/native_window.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const CommandLine options = CommandLine::parse(__argc, __argv);
    if (int code = options.answer(); code >= 0) return code;
    platform::Win32Backend backend;
    platform::setBackend(&backend);
    return winMain(options);
}
