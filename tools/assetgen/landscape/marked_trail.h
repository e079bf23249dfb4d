// SPDX-License-Identifier: GPL-3.0-or-later
// The marked trail of an element world: a band of one colour, at least
// three cells wide, from under the wizard's start past monster points to the
// boss, laid in a shallow valley. A player (or a bot that sees only pixels)
// follows it by the colour under the wizard at the start. Earth and wind
// have one; the other worlds none here.
#pragma once

#include <vector>

#include "kit/image_writer.h"
#include "landscape/relief.h"
#include "landscape/world_plan.h"

namespace gen {

// The trail's centre line in world units, start first, boss last, its
// points at most kTrailLegLength apart. Empty for a world without a trail.
std::vector<WorldPoint> trailPath(const WorldPlan& plan);
// World units between two points of the path: well within the wizard's
// path search (it gives up beyond 192).
constexpr float kTrailLegLength = 110.0f;
// Half the painted width, in grid cells.
constexpr float kTrailHalfWidth = 1.8f;

// The trail's colour in the colour map, 0..255, the same along its length
// but for a grit of kTrailGrit either way from texel to texel.
constexpr float kTrailGrit = 0.06f;
struct TrailColour {
    float r, g, b;
};
TrailColour trailColour(WorldKind kind);

// Fills relief.trail from the path and adds it to the ways kept walkable.
void layTrail(const WorldPlan& plan, Relief& relief);
// Lowers the ground along the trail into a shallow valley, `depth` levels
// at the centre, fading out `width` cells from it.
void carveTrailValley(Relief& relief, float depth, float width);
// Paints the trail and the landmarks over a finished colour map.
void paintTrailAndLandmarks(const WorldPlan& plan, const Relief& relief, RgbImage& image);

}  // namespace gen
