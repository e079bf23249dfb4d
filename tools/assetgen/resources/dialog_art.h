// The start-up dialog's pictures and the program icon.
#pragma once

#include <vector>

#include "kit/image_writer.h"

namespace gen {

// Bitmap 103: the dialog background, 497 x 307.
RgbImage dialogBackground();
// Bitmaps 104 to 110: a 137 x 24 button face with its label.
RgbImage buttonFace(const char* label);
// Icon 129: 32 x 32 (16 colours), 32 x 32, 64 x 64 and 128 x 128 (256 colours).
std::vector<IconImage> programIcon();

}  // namespace gen
