// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes that mark earth's and wind's bosses and wind's opening:
// earth's ring of standing stones, wind's dark mesas along the opening
// flight and its lone spire. Each keeps clear of the ways it is given.
#pragma once

#include <vector>

#include "landscape/relief.h"
#include "landscape/world_plan.h"

namespace gen {

// Earth. The ravine's line between the start and the first rock monster,
// in grid units; the ways that crossed it taken out of relief.ways (the
// trail goes round it instead); a ravine `depth` levels deep cut along it:
// sheer walls on both sides and at the east end, a floor, and a ramp down
// from the west end within `walkStep` (the steepest step a walker takes,
// in levels per cell); shallower where a way comes near.
GroundStroke earthRavineLine(const WorldPlan& plan);
void dropWaysAcross(Relief& relief, const GroundStroke& line, float room);
void cutRavine(Relief& relief, const GroundStroke& line, float depth, float walkStep);
// Standing stones round the boss, leaving gaps where the ways come in.
void raiseStoneRing(const WorldPlan& plan, Relief& relief);

// Wind. Tall mesas with burnt dark tops along the opening flight's line
// (the diagonal from (1000, 1000) to the start), off the ways; their
// centres go into `taken`.
void raiseFlightMesas(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken);
// One tall banded spire beside the boss.
void raiseLoneSpire(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken);

}  // namespace gen
