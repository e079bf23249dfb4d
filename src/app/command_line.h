// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, read before anything starts:
//   --help, --version             print and end (code 0)
//   --windowed, --fullscreen      the window's mode
//   --size WxH, --depth 16|32     the screen settings
//   --no-dialog                   start at once with the remembered or given settings
//   --no-sound                    play silently (a silent sound output)
//   --data DIR                    the folder that holds data/
//   --quality full|fast           the picture's detail (default: fast on a software rasteriser)
//   --renderer gl1|gles2          the renderer to draw with (default gl1)
// A value may also follow an equals sign (--size=1280x720). An unknown
// option, a missing or bad value, or a plain argument is refused: a line
// naming it and the usage on standard error, code 2.
//
// What it does not do: remember anything (settings_file.h does), or check
// that DIR holds the game's data (the entry point does, when it starts).
#pragma once

#include <string>

// The version of this build (the VERSION file of the source tree).
const char* gameVersion();

class CommandLine {
public:
    // Reads the arguments of main(); argv[0] is the program.
    static CommandLine parse(int argc, const char* const* argv);
    // The usage text, ending in a line feed.
    static const char* usage();

    // Prints what the options ask to print (help, version, a refusal) and
    // returns the exit code to end with, or -1 when the game should start.
    int answer() const;

    bool help = false;
    bool showVersion = false;
    int fullScreen = -1;  // -1 not given, 0 --windowed, 1 --fullscreen
    int width = 0;        // 0: not given
    int height = 0;
    int bitsPerPixel = 0;  // 0: not given
    bool noDialog = false;
    bool noSound = false;
    std::string dataFolder;  // empty: the usual places
    std::string quality;     // "full" or "fast"; empty: chosen by the renderer
    std::string renderer = "gl1";
    std::string error;  // why the command line was refused; empty when it was not
};
