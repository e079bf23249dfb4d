// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: runs a shell command and returns what it printed on
// standard output (for the independent readers: identify, sox, assimp).
#pragma once

#include <string>

namespace vxtest {

std::string runCommand(const std::string& command);

}  // namespace vxtest
