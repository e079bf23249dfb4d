// The shapes that mark earth's and wind's bosses and wind's opening:
// earth's ring of standing stones, wind's dark mesas along the opening
// flight and its lone spire. Each keeps clear of the ways it is given.
#pragma once

#include <vector>

#include "landscape/relief.h"
#include "landscape/world_plan.h"

namespace gen {

// Earth: standing stones round the boss, leaving gaps where the ways come in.
void raiseStoneRing(const WorldPlan& plan, Relief& relief);

// Wind. Tall mesas with burnt dark tops along the opening flight's line
// (the diagonal from (1000, 1000) to the start), off the ways; their
// centres go into `taken`.
void raiseFlightMesas(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken);
// One tall banded spire beside the boss.
void raiseLoneSpire(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken);

}  // namespace gen
