// SPDX-License-Identifier: GPL-3.0-or-later
// The front end's pictures: the title logo, the three decorations that frame
// it and the buttons, the button faces, the cursor, the opening picture and
// the loading picture. Each is drawn for the rectangle the menu shows it in.
#pragma once

#include "kit/image_writer.h"

namespace gen {

// "VORTHANIX" across the top fifth of a square; the rest stays clear for the
// buttons and the credits' closing line that the game draws over it.
RgbImage titlePicture();
// Decoration 1 (left), 2 (centre, around the buttons) or 3 (right): parts of
// one opaque screen of a night scene, the frame and the name.
RgbImage menuDecoration(int part);
// A 5:1 button face, raised or pressed; the game prints the label over it.
RgbImage buttonFace(bool pressed);
// The pointer with its hot spot in the top-left corner, and its pressed look.
RgbImage cursorPicture(bool pressed);
// The opening picture: a crescent sun over mountains (also the credits' backdrop).
RgbImage crescentSunPicture();
// A magic circle with "Loading...".
RgbImage loadingPicture();

}  // namespace gen
