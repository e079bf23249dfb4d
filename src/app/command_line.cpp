// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "render/backends.h"

#ifndef VX_VERSION
#error "VX_VERSION is the version of this build"
#endif

namespace {

// A whole decimal number from low to high.
bool number(const std::string& text, int low, int high, int& out) {
    // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow.
    // Leading zeros count: 00320 passes, 000320 does not.
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        // Signs, spaces and points are refused here too, so a negative number never gets as far as
        // the range test.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // out is written only on success, so a refused number leaves the caller's value alone.
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// WIDTHxHEIGHT, each from 320 x 200 to 16384.
bool size(const std::string& text, int& width, int& height) {
    // The split is at the first x, of either case. In 1280x720x2 the rest, 720x2, then fails as a
    // height because of its letter. A good width is already stored when the height is refused.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return number(text.substr(0, x), 320, 16384, width) && number(text.substr(x + 1), 200, 16384, height);
}

}  // namespace

const char* gameVersion() { return VX_VERSION; }

const char* CommandLine::usage() {
    return "Usage: vorthanix [OPTION]...\n"
           "Plays Vorthanix. Without options the start-up dialog asks for the screen settings,\n"
           "offering the last ones chosen.\n"
           "\n"
           "  --windowed          play in a window (it can be resized)\n"
           "  --fullscreen        play on the whole screen\n"
           "  --size WxH          the window's or the screen's size, such as 1280x720\n"
           "  --depth 16|32       the colour depth of the full screen\n"
           "  --no-dialog         start at once with the remembered settings and these options\n"
           "  --no-sound          play silently\n"
           "  --data DIR          read the game's data from DIR/data\n"
           "  --quality full|fast the picture's detail: fast draws distant monsters and\n"
           "                      ground more simply (the default on software rendering)\n"
           "  --renderer gl1|gles2  draw with fixed-function OpenGL 1.1 (gl1, the default)\n"
           "                      or with shaders (gles2)\n"
           "  --help              print this and end\n"
           "  --version           print the version and end\n"
           "\n"
           "The settings are remembered in $XDG_CONFIG_HOME/vorthanix/settings.ini\n"
           "(%APPDATA%\\Vorthanix\\settings.ini on Windows).\n";
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine o;
    // Parsing stops at the first error, so that is the one reported and later arguments are not
    // read.
    for (int i = 1; i < argc && o.error.empty(); ++i) {
        std::string arg = argv[i], value;
        // rfind from position 0 is a prefix test. It only decides whether an equals sign may split
        // the argument; the exact names are compared further down. So --sizes=3 is split, then
        // refused as the unknown option --sizes, while --help=1 stays whole and is refused as it
        // was typed.
        const bool takesValue = arg.rfind("--size", 0) == 0 || arg.rfind("--depth", 0) == 0 ||
                                arg.rfind("--data", 0) == 0 || arg.rfind("--renderer", 0) == 0 ||
                                arg.rfind("--quality", 0) == 0;
        const std::size_t equals = arg.find('=');
        bool hasValue = false;
        if (takesValue && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            // Set even when nothing follows the equals sign, so --data= counts as an empty value
            // and does not swallow the next argument.
            hasValue = true;
        }
        if (arg == "--size" || arg == "--depth" || arg == "--data" || arg == "--renderer" || arg == "--quality") {
            // The following argument is taken whatever it looks like, even when it starts with a
            // dash; ++i keeps the loop from reading it again as an option.
            if (!hasValue && i + 1 < argc) {
                value = argv[++i];
                hasValue = true;
            }
            if (!hasValue) {
                // Reached only when the option is the last argument and has no equals sign.
                o.error = arg + " needs a value";
            } else if (arg == "--size" && !size(value, o.width, o.height)) {
                // The condition above also stores the size. When it succeeds, the rest of the
                // chain matches nothing and the loop goes on.
                o.error = "--size takes WIDTHxHEIGHT from 320x200 to 16384x16384, such as 1280x720, not '" + value +
                          "'";
            } else if (arg == "--depth" &&
                       !(number(value, 16, 32, o.bitsPerPixel) && (o.bitsPerPixel == 16 || o.bitsPerPixel == 32))) {
                // The range alone would let 24 through, hence the two exact comparisons after it.
                o.error = "--depth takes 16 or 32, not '" + value + "'";
            } else if (arg == "--renderer" && !render::isRendererName(value)) {
                o.error = "--renderer takes gl1 or gles2, not '" + value + "'";
            } else if (arg == "--renderer") {
                // Repeating an option replaces the earlier value, so the last one wins.
                o.renderer = value;
            } else if (arg == "--data") {
                if (value.empty()) o.error = "--data needs a folder";
                o.dataFolder = value;
            } else if (arg == "--quality") {
                if (value != "full" && value != "fast") o.error = "--quality takes full or fast, not '" + value + "'";
                o.quality = value;
            }
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--windowed") {
            // Shares one field with --fullscreen, so whichever comes later decides.
            o.fullScreen = 0;
        } else if (arg == "--fullscreen") {
            o.fullScreen = 1;
        } else if (arg == "--no-dialog") {
            o.noDialog = true;
        } else if (arg == "--no-sound") {
            o.noSound = true;
        } else if (arg.rfind("-", 0) == 0) {
            // Tested after the known names, so what starts with a dash here matched none of them.
            o.error = "unknown option '" + arg + "'";
        } else {
            o.error = "unexpected argument '" + arg + "'";
        }
    }
    return o;
}

int CommandLine::answer() const {
    // An error outranks help and version: --help followed by a bad option prints the refusal and
    // returns 2.
    if (!error.empty()) {
        std::fprintf(stderr, "vorthanix: %s\n%s", error.c_str(), usage());
        return 2;
    }
    // When both are asked for, help is printed and the version is not.
    if (help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (showVersion) {
        std::printf("vorthanix %s\n", gameVersion());
        return 0;
    }
    return -1;
}
