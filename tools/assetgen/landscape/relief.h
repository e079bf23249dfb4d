// Shapes each world's heightmap: the character of its ground, the rock it
// puts in the way, and the walkable ways between the points the level uses.
#pragma once

#include <vector>

#include "landscape/height_field.h"
#include "landscape/world_plan.h"

namespace gen {

// A stretch of ground in grid units (one unit = one heightmap sample).
struct GroundStroke {
    float ax = 0, az = 0, bx = 0, bz = 0;
    float radius = 0;
    float distance(float x, float z) const;
};

struct Relief {
    HeightField height{128, 128};
    // Share of bare rock that the shapes put there (spires, ridges, mesas), 0..1.
    HeightField rock{128, 128};
    // Ways kept walkable (town: the paved roads; elsewhere: trails between the points).
    std::vector<GroundStroke> ways;
    // Open round places: the town's plaza and symbol pads, the fire world's crater.
    std::vector<GroundStroke> places;
};

// Whole-level heights, already walkable where the level needs it.
Relief sculptRelief(const WorldPlan& plan);

}  // namespace gen
