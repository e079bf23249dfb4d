// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up dialog, the game, its main loop, teardown.
#pragma once

#include "app/command_line.h"

// Runs the program on the backend installed with platform::setBackend, with
// the command line's choices. Returns the process exit code.
int winMain(const CommandLine& options = CommandLine());
