// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#ifndef VX_VERSION
#error "VX_VERSION is the version of this build"
#endif

const char* gameVersion() { return VX_VERSION; }

int answerCommandLine(int argc, const char* const* argv) {
    if (argc <= 1) return -1;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vorthanix %s\n", gameVersion());
        return 0;
    }
    std::fprintf(stderr, "vorthanix: unknown argument '%s' (the only option is --version)\n",
                 std::strcmp(argv[1], "--version") == 0 ? argv[2] : argv[1]);
    return 2;
}
