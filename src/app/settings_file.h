// SPDX-License-Identifier: GPL-3.0-or-later
// The player's screen settings between runs: the start-up dialog's last
// choices, kept in a small text file in the player's settings folder
// (platform::settingsFolder) and offered first at the next start.
//
//   # Vorthanix settings
//   [screen]
//   width = 1280
//   height = 720
//   depth = 32
//   fullscreen = 0
//
// What it does not do: keep anything but the screen settings (the game has
// no other setting to remember); lock the file against a second running
// game (the last one to close wins).
#pragma once

#include <cstddef>
#include <string>

#include "app/startup_settings.h"

class SettingsFile {
public:
    // Larger files are not ours: they are refused without being read.
    static constexpr std::size_t MOST_BYTES = 16 * 1024;

    explicit SettingsFile(std::string path);

    // The settings of the file. No file yet: the defaults and no warning.
    // A file that cannot be read (a folder, a device), is empty, is larger
    // than MOST_BYTES, or holds a line or a value that is not one of ours:
    // the defaults, and warning() says on one line what was wrong. Keys it
    // does not know are skipped, so a later game's file still reads.
    StartupSettings load();
    // Writes the settings to a temporary file beside the file and renames it
    // over the file, so a crash leaves the old file or the new one, never
    // half of one; makes the folder first. False, with a warning, when the
    // folder or the file cannot be written.
    bool save(const StartupSettings& settings);

    // Empty, or one line naming the file and the fault, after load or save.
    const std::string& warning() const { return warning_; }
    const std::string& path() const { return path_; }

    // What the dialog offers before anything is remembered: 640 x 480,
    // 16 bits, full screen.
    static StartupSettings defaults();

private:
    // Reads key = value lines into settings; the fault, or empty.
    static std::string parse(const std::string& text, StartupSettings& settings);

    std::string path_;
    std::string warning_;
};
