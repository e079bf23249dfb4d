// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the game's content: every file is read relative to the working
// directory, below data/, so the program first enters the folder that holds it.
#pragma once

#include <string>
#include <vector>

// The folders that may hold data/, in the order they are tried: the
// program's own folder (the build folder, an unpacked archive), then the
// installed place relative to the program (share/games/vorthanix beside
// games/, for any prefix). Empty when the program's folder is unknown.
std::vector<std::string> dataFolderCandidates();

// Makes the first candidate that holds a data/ folder the working directory.
// When there is none, says so on standard error and in a message box, naming
// the places looked at, and returns false.
bool enterDataFolder();
// Makes the given folder the working directory when it holds data/; else
// says so as above and returns false.
bool enterDataFolder(const std::string& folder);
