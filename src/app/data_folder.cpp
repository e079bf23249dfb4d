// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_folder.h"

#include <cstdio>
#include <filesystem>

#include "platform/platform.h"

#ifndef VX_INSTALLED_DATA_PLACE
#error "VX_INSTALLED_DATA_PLACE names the installed data's parent relative to the program's folder"
#endif

namespace {

// A path with its "." and ".." steps worked out, for checking and for the message.
std::string tidy(const std::string& path) { return std::filesystem::u8path(path).lexically_normal().u8string(); }

}  // namespace

// Both results end in a separator as long as the program's folder does, which the callers rely on
// when they append "data" directly.
std::vector<std::string> dataFolderCandidates() {
    std::string program = platform::executableFolder();
    if (program.empty()) return {};
    std::vector<std::string> candidates = {tidy(program)};
    // With the program in /usr/games/ and a place of ../share/games/vorthanix, this becomes
    // /usr/share/games/vorthanix/.
    std::string installed = tidy(program + VX_INSTALLED_DATA_PLACE + "/");
    if (installed != candidates[0])
        candidates.push_back(installed);  // unless the layout keeps data/ beside the program
    return candidates;
}

bool enterDataFolder(const std::string& folder) {
    // The folder must not be empty, since back() needs a last character; the command line refuses
    // an empty --data.
    const std::string withSeparator = folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    // The check for data comes first, so a folder without it never becomes the working directory.
    if (platform::folderExists(withSeparator + "data") && platform::setWorkingFolder(withSeparator)) return true;
    std::string text = "Vorthanix cannot find its data in " + tidy(withSeparator) + "data, so it cannot start.";
    std::fprintf(stderr, "%s\n", text.c_str());
    platform::messageBox(nullptr, text.c_str(), "ERROR!");
    return false;
}

bool enterDataFolder() {
    std::vector<std::string> candidates = dataFolderCandidates();
    // A candidate that has data/ but cannot be entered is passed over and the next one is tried.
    for (const std::string& folder : candidates)
        if (platform::folderExists(folder + "data") && platform::setWorkingFolder(folder)) return true;

    std::string text = "Vorthanix cannot find its data folder, so it cannot start.\n";
    // With no candidates the loop below adds nothing, so this line gives the reason instead.
    if (candidates.empty()) text += "The folder of the program itself is unknown.\n";
    for (const std::string& folder : candidates) text += "Looked for " + folder + "data\n";
    text += "Reinstall the game, or start it from the folder it was built in.";
    std::fprintf(stderr, "%s\n", text.c_str());
    platform::messageBox(nullptr, text.c_str(), "ERROR!");
    return false;
}
