// SPDX-License-Identifier: GPL-3.0-or-later
// The title screen's backdrop: a night landscape in screen units (x -1 to 1,
// y -0.75 to 0.75) with a crescent moon, stars, mountain ranges, a wizard's
// tower with a lit window and a lake, darkening towards the edges of the
// area that the three decorations cover.
#pragma once

#include "pictures/canvas.h"

namespace gen {

// Paints the whole canvas opaque with the part of the scene it shows; the
// darks stay just above pure black so that the game draws them.
void paintNightScene(Canvas& c);

}  // namespace gen
