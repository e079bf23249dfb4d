// SPDX-License-Identifier: GPL-3.0-or-later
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

// One house of a town terrace, its roof over whole heightmap samples x0..x1,
// z0..z1: the terrace's walls slope up over the two cells round it to about
// `eave` levels above the ground it stands on, then the house's gabled roof.
struct Building {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float eave = 0;      // wall height, levels
    float ridge = 0;     // roof rise above the eaves at its middle, levels
    int tone = 0;        // which roof and wall colours it wears
    bool ridgeX = true;  // the gable's ridge runs along x (along its terrace), else along z
    // The whole terrace's roof, round which its walls climb.
    int tx0 = 0, tz0 = 0, tx1 = 0, tz1 = 0;
    // The roof and the first ring of wall, the samples raised off the ground.
    bool covers(int x, int z) const { return x >= x0 - 1 && x <= x1 + 1 && z >= z0 - 1 && z <= z1 + 1; }
};

// Something the colour map paints in a look of its own, in grid units.
struct Landmark {
    enum Kind { StoneRing, LoneSpire, DarkMesa };
    Kind kind;
    float x, z, radius;
};

struct Relief {
    HeightField height{128, 128};
    // Share of bare rock that the shapes put there (spires, ridges, mesas), 0..1.
    HeightField rock{128, 128};
    // Ways kept walkable (town: the paved roads; elsewhere: trails between the points).
    std::vector<GroundStroke> ways;
    // Open round places: the town's plaza and symbol pads, the fire world's crater.
    std::vector<GroundStroke> places;
    // The town's houses, in terraces standing off the ways.
    std::vector<Building> buildings;
    // The marked trail from the wizard's start past monsters to the boss
    // (earth and wind; one stroke a leg), and the landmarks beside it.
    std::vector<GroundStroke> trail;
    std::vector<Landmark> landmarks;
    // The town's standing stones, one beside each symbol's pad in the symbols'
    // order: the stone's sample (a) and the radius of its foot, grid units.
    std::vector<GroundStroke> stones;
    // Each sample's share of the town's ring wall's full height, 0 off it.
    HeightField townWall{128, 128};
};

// Whole-level heights, already walkable where the level needs it.
Relief sculptRelief(const WorldPlan& plan);

}  // namespace gen
