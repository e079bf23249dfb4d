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

// A town building, its footprint whole heightmap samples x0..x1, z0..z1: walls
// up to `eave` levels above the ground it stands on, then a roof.
struct Building {
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    float eave = 0;    // wall height, levels
    float ridge = 0;   // roof rise above the eaves at its middle, levels
    bool tower = false;  // a square tower with a pointed roof; otherwise a gabled house
    int tone = 0;      // which roof and wall colours it wears
    // Gable ridge along x (the longer side) or along z.
    bool ridgeAlongX() const { return x1 - x0 >= z1 - z0; }
    bool covers(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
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
    // The town's houses and towers, standing off the ways.
    std::vector<Building> buildings;
    // The marked trail from the wizard's start past monsters to the boss
    // (element worlds; one stroke a leg), and the landmarks beside it.
    std::vector<GroundStroke> trail;
    std::vector<Landmark> landmarks;
    // 1 on the samples of the town's ring wall, 0 elsewhere.
    HeightField townWall{128, 128};
};

// Whole-level heights, already walkable where the level needs it.
Relief sculptRelief(const WorldPlan& plan);

}  // namespace gen
