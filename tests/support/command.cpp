// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command.h"

#include <cstdio>

namespace vxtest {

// Collects what the command prints through a pipe until end of file; a pipe that won't open gives
// an empty string.
std::string runCommand(const std::string& command) {
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
}

}  // namespace vxtest
