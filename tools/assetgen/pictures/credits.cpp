// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/credits.h"

namespace gen {

// Holds the wording of the credits roll as a fixed list and joins it into one block of text.
// creditsText builds its result from creditLines, so an edit to the list reaches both, and nothing
// is kept between calls. Empty strings are entries too: they make the gaps between sections. The
// code does not measure the entries, so compare an edited one with kCreditsLineLimit by hand; the
// longest here, the tale of the elements, has 37 characters.
std::vector<std::string> creditLines() {
    // The game draws the title and "to be continued..." after the last line,
    // so the text ends on a farewell instead of repeating them.
    return {
        "VORTHANIX",
        "",
        "A tale of earth, wind, water and fire",
        "",
        "",
        "A game by the Vorthanix team",
        "",
        "",
        "- DESIGN -",
        "Game director",
        "Game and level design",
        "Story and world",
        "",
        "- PROGRAMMING -",
        "Lead programmer",
        "Graphics and animation",
        "Gameplay and creatures",
        "Tools and content pipeline",
        "",
        "- ART -",
        "Art director",
        "Characters and monsters",
        "Landscapes and skies",
        "Interface and lettering",
        "",
        "- MUSIC AND SOUND -",
        "Composer",
        "Sound designer",
        "",
        "- QUALITY ASSURANCE -",
        "Lead tester",
        "Play testers",
        "",
        "- PRODUCTION -",
        "Producer",
        "",
        "All of them: the Vorthanix team",
        "",
        "",
        "- BUILT WITH -",
        "SDL2",
        "OpenAL Soft",
        "Mesa, OpenGL and GLU",
        "FreeType",
        "DejaVu fonts",
        "libpng",
        "GoogleTest and Google Benchmark",
        "CMake, Ninja and GCC",
        "Xvfb and xdotool",
        "ImageMagick, SoX and Assimp",
        "",
        "",
        "- THANKS -",
        "Everyone who writes free software",
        "The testers who walked every hill",
        "And you, brave wizard,",
        "for restoring the four elements",
        "",
        "",
        "Thank you for playing!",
    };
}

std::string creditsText() {
    std::string text;
    // An empty entry still adds its line feed, so "VORTHANIX" and the blank after it become
    // "VORTHANIX\n\n".
    for (const auto& line : creditLines()) text += line + "\n";
    return text;
}

}  // namespace gen
