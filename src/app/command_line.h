// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, answered before anything starts. The game
// has one option, --version; any other argument is refused with a short
// message, so that a mistyped option is not silently ignored.
//
// What it does not do: settings of any kind (the game reads none).
#pragma once

// The version of this build (the VERSION file of the source tree).
const char* gameVersion();

// Answers the arguments of main(). Returns -1 when the game should start,
// otherwise the exit code to end with: 0 after printing the version on
// standard output, 2 after naming an unknown argument on standard error.
int answerCommandLine(int argc, const char* const* argv);
