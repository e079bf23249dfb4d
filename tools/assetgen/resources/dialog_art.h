// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up dialog's pictures and the program icon.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image_writer.h"

namespace gen {

// Bitmap 103: the dialog background, 497 x 307.
RgbImage dialogBackground();
// Bitmaps 104 to 110 and 111 to 114: a 137 x 24 button face with its label.
RgbImage buttonFace(const char* label);
// The program's icon artwork at size x size: colour, and coverage per pixel
// (0 outside the seal, 255 inside, soft at its rim).
struct IconArt {
    RgbImage colour;
    std::vector<std::uint8_t> alpha;
};
IconArt iconArt(int size);
// Icon 129, from that artwork: 32 x 32 (16 colours), 32 x 32, 64 x 64 and 128 x 128 (256 colours).
std::vector<IconImage> programIcon();

}  // namespace gen
