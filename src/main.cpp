// SPDX-License-Identifier: GPL-3.0-or-later
// The real game: the SDL2 backend under the entry point.
#include "app/command_line.h"
#include "app/win_main.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
    const CommandLine options = CommandLine::parse(argc, argv);
    if (int code = options.answer(); code >= 0) return code;
    platform::SdlBackend backend;
    platform::setBackend(&backend);
    return winMain(options);
}
