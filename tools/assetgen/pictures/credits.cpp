/*
 * Holds the credits as a fixed list of entries and joins them into one text. The joined form is
 * built from the list, so an edit there reaches both.
 */
#include "pictures/credits.h"

namespace gen {

// Empty strings are entries too and make the vertical gaps between sections. The longest entry, "A
// tale of earth, wind, water and fire", has 37 characters, one below kCreditsLineLimit; nothing
// here enforces that limit, so count the characters when adding or changing a line.
std::vector<std::string> creditLines() {
    // The game draws the title and "to be continued..." after the last line,
    // so the text ends on a farewell instead of repeating them.
    return {
        "VORTHANIX",
        "",
        "A tale of earth, wind, water and fire",
        "",
        "",
        "- GAME DESIGN -",
        "The Vorthanix team",
        "",
        "- PROGRAMMING -",
        "Engine, window and frame loop",
        "Scene, terrain and path search",
        "Models and skeletal animation",
        "Wizard, monsters and worlds",
        "Menus, font and credits",
        "",
        "- ART -",
        "Pictures, symbols and the font",
        "Landscapes and terrain maps",
        "Wizard and monster models",
        "",
        "- SOUND AND MUSIC -",
        "Sound effects and ambience",
        "Music for the town and the worlds",
        "",
        "- TESTING -",
        "Unit, world and end-to-end tests",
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
    // An empty entry adds a bare line feed, so the text starts with the title, a line feed and
    // another line feed for the gap.
    for (const auto& line : creditLines()) text += line + "\n";
    return text;
}

}  // namespace gen
