// SPDX-License-Identifier: GPL-3.0-or-later
// The ground along the water and fire worlds' trails (see water_fire_route.h):
// the lagoon's sand bar and the start's beach, the fire world's ash road in
// its shallow valley, the needles beside the opening flight, and the stones
// round each boss.
#pragma once

#include "landscape/relief.h"
#include "landscape/water_fire_route.h"

namespace gen {

// Heightmap level of the lagoon's sand bar: 1.5 world units under the water.
constexpr float kSandBarLevel = 95.0f;

// Adds the trail, and a clearing round its boss, to the ways, so that rock
// and basins are placed off it. Call before the world places its rock.
void reserveTrail(const MarkedTrail& route, Relief& relief);
// Shapes the ground along the trail and raises its landmarks; takes the
// clearing out of the ways again. Call last, after the world's own shapes.
void shapeWaterTrail(const WorldPlan& plan, const MarkedTrail& route, Relief& relief);
void shapeFireTrail(const WorldPlan& plan, const MarkedTrail& route, Relief& relief);

}  // namespace gen
