// SPDX-License-Identifier: GPL-3.0-or-later
// The marked trail of the water and fire worlds: a line of grid points (one
// unit = one heightmap sample) from under the wizard's start, past the
// monsters' points, to a landmark round the boss that nothing else in the
// world looks like. The relief shapes the ground along it and the colour
// map paints it; the tests walk it. Earth, wind and the town have none here.
#pragma once

#include <vector>

#include "landscape/world_plan.h"

namespace gen {

// One stone, pillar or needle of a landmark, in grid units and heightmap levels.
struct LandmarkStone {
    float x = 0, z = 0;
    float radius = 0;
    float rise = 0;  // above the ground it stands on
};

struct MarkedTrail {
    std::vector<WorldPoint> points;       // grid units, start first, boss landmark last
    float halfWidth = 0;                  // the painted trail's half width, cells
    WorldPoint boss;                      // grid point of the boss
    std::vector<LandmarkStone> bossRing;  // the landmark round the boss
    // Fire: spots on the opening flight's line for needles of rock; the
    // relief moves each one aside, clear of the ways.
    std::vector<LandmarkStone> wayMarks;
    // The trail ends square across its first point instead of round, so
    // that the ground behind the start shows right behind the wizard.
    bool squareStart = false;

    bool empty() const { return points.size() < 2; }
    // Distance from (x, z) to the line, cells.
    float distance(float x, float z) const;
    // How far along the line (cells from its first point) the nearest point of the line lies.
    float along(float x, float z) const;
    float length() const;
    // The point `s` cells along the line, clamped to its ends.
    WorldPoint at(float s) const;
    // Distance from (x, z) to the nearest stone's edge of the boss ring, cells (1e9 without one).
    float ringDistance(float x, float z) const;
};

// The trail of the water or fire world; empty for the other worlds.
MarkedTrail markedTrail(const WorldPlan& plan);

}  // namespace gen
