// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pictures.h"

#include <cstdio>

#include "kit/image_writer.h"
#include "pictures/credits.h"
#include "pictures/element_symbols.h"
#include "pictures/front_end_art.h"
#include "pictures/glyph_atlas.h"

namespace gen {

namespace {

// Draws each picture, encodes it as a 24-bit BMP and writes it below the data directory, then adds
// the credits text. An image with zero width or height counts as a failed drawing and is not
// written. generatePictures folds the results into one flag, so a single run reports every
// failure.
bool writeBmp(const std::string& path, const RgbImage& image) {
    if (image.width == 0 || image.height == 0) {
        std::fprintf(stderr, "assetgen: could not draw %s\n", path.c_str());
        return false;
    }
    if (!writeFile(path, encodeBmp24(image))) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// dataDir comes without a trailing slash, since the paths add their own.
bool generatePictures(const std::string& dataDir) {
    bool ok = true;
    const std::string textures = dataDir + "/textures/";
    // The call stands to the left of && so that it runs even when ok is already false; the other
    // way round, the first failure would skip all later pictures.
    ok = writeBmp(textures + "symbols/earth.bmp", elementSymbol(Element::Earth)) && ok;
    ok = writeBmp(textures + "symbols/wind.bmp", elementSymbol(Element::Wind)) && ok;
    ok = writeBmp(textures + "symbols/water.bmp", elementSymbol(Element::Water)) && ok;
    ok = writeBmp(textures + "symbols/fire.bmp", elementSymbol(Element::Fire)) && ok;

    ok = writeBmp(textures + "title.bmp", titlePicture()) && ok;
    ok = writeBmp(textures + "menu1.bmp", menuDecoration(1)) && ok;
    ok = writeBmp(textures + "menu2.bmp", menuDecoration(2)) && ok;
    ok = writeBmp(textures + "menu3.bmp", menuDecoration(3)) && ok;
    ok = writeBmp(textures + "crescentsun.bmp", crescentSunPicture()) && ok;
    ok = writeBmp(textures + "loading.bmp", loadingPicture()) && ok;
    ok = writeBmp(textures + "buttonUp.bmp", buttonFace(false)) && ok;
    ok = writeBmp(textures + "buttonDown.bmp", buttonFace(true)) && ok;
    ok = writeBmp(textures + "cursor1.bmp", cursorPicture(false)) && ok;
    ok = writeBmp(textures + "cursor2.bmp", cursorPicture(true)) && ok;

    ok = writeBmp(dataDir + "/font/font.bmp", glyphAtlas()) && ok;
    // Plain text, so it bypasses writeBmp and needs its own message and its own update of the
    // flag.
    if (!writeText(dataDir + "/credits/credits.txt", creditsText())) {
        std::fprintf(stderr, "assetgen: cannot write %s/credits/credits.txt\n", dataDir.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace gen
