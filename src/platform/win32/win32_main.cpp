// The Windows game: the win32 backend under the entry point.
#include <cstdlib>

#include "app/launch_options.h"
#include "app/win_main.h"
#include "platform/win32/native_window.h"
#include "platform/win32/win32_backend.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const LaunchOptions options = LaunchOptions::parse(__argc, __argv);
    if (int code = options.answer(); code >= 0) return code;
    platform::Win32Backend backend;
    platform::setBackend(&backend);
    return winMain(options);
}
