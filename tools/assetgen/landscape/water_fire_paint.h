// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the water and fire worlds' trails (see water_fire_route.h) over their
// colour maps: one colour all along each trail, with a dark edge that sets
// it off from the ground beside it, and the boss's stones in a colour that
// nothing else in the world wears.
#pragma once

#include "landscape/water_fire_route.h"

namespace gen {

// rgb: the world's own colour at grid point (x, z), 0..1, painted over in
// place; rock: the share of bare rock there.
void paintWaterTrail(const MarkedTrail& route, float x, float z, float rock, float rgb[3]);
// glow: the share of the pixel that lights itself, changed where the road
// and the boss's stones are.
void paintFireTrail(const MarkedTrail& route, float x, float z, float rock, float rgb[3], float* glow);

// The colours as painted, 0..1.
constexpr float kSandBarColour[3] = {0.96f, 0.94f, 0.86f};
constexpr float kAshRoadColour[3] = {0.72f, 0.68f, 0.62f};

}  // namespace gen
