// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: start-up dialog, the game, its main loop, teardown.
#pragma once

// Runs the program on the backend installed with platform::setBackend.
// Returns the process exit code.
int winMain();
