// SPDX-License-Identifier: GPL-3.0-or-later
// Answers height and steepness questions about a finished heightmap exactly
// as the game's terrain does (same sample layout, same float steps), so the
// generator can prove that its worlds can be walked before it writes them.
#pragma once

#include <cstdint>
#include <vector>

#include "landscape/height_field.h"

namespace gen {

class TerrainProbe {
public:
    TerrainProbe(const HeightField& field, float scaleX, float scaleY, float scaleZ);

    // Bilinear ground height in world units; 0 off the map; wraps at the far edges.
    float heightAt(float x, float z) const;
    // Largest of the cell's six corner-to-corner steepness values; 999 on the outer ring.
    float slopeAt(float x, float z) const;
    bool walkableCell(int cx, int cz) const;

    // Cells reachable from the cell under (x, z) through walkable cells sharing an
    // edge; one byte a cell, row by row. Empty when that cell is not walkable.
    std::vector<std::uint8_t> reachableFrom(float x, float z) const;
    bool reachable(const std::vector<std::uint8_t>& region, float x, float z) const;
    // The play camera cast from every `step`-th cell of `region`: aimed at a
    // wizard standing there, `distance` away at `pitch` degrees, at `headings`
    // headings round him. The share of those views (0..1) in which the ground
    // stands between the camera and the wizard or a wall close beyond him
    // fills the picture to its top; views from off the map are left out.
    float blockedViews(const std::vector<std::uint8_t>& region, float distance, float pitch, int headings,
                       int step) const;

    int gridWidth() const { return gridWidth_; }
    int gridDepth() const { return gridDepth_; }

private:
    // Whether the ground rises above the ray from (x, y, z) along the unit
    // direction (dx, dy, dz) within `length`, tested a world unit at a time.
    bool groundAlong(float x, float y, float z, float dx, float dy, float dz, float length) const;

    int gridWidth_;
    int gridDepth_;
    std::vector<float> heights_;
    float scaleX_, scaleY_, scaleZ_;
};

}  // namespace gen
