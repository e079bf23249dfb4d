// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that keep a review from passing on a picture that shows nothing:
// a frame all black or all white, one of almost a single colour (a ground
// drawn without its textures comes out so), or a file that is not there.
// Each review program runs them on what it draws and fails when one does.
#pragma once

#include <string>

#include "kit/image_writer.h"

namespace gen {

// Empty when the picture can show something; else why not: "no pixels",
// "a black frame", "a white frame", or "a flat frame" (the brightness of
// its pixels spreads less than minSpread levels of 255, as a deviation).
std::string pictureFault(const RgbImage& image, double minSpread = 3.0);
// Empty when the file is there and holds bytes; else "missing" or "empty".
std::string fileFault(const std::string& path);

// The rows top to bottom - 1 of a picture, to check a part of it (the
// ground below a view's horizon) on its own.
RgbImage rowsOf(const RgbImage& image, int top, int bottom);

// The same, printed to standard error as "review: WHAT: FAULT" when there
// is one; true when there is none.
bool checkPicture(const std::string& what, const RgbImage& image, double minSpread = 3.0);
bool checkFile(const std::string& path);

}  // namespace gen
