// SPDX-License-Identifier: GPL-3.0-or-later
// Paints model skins: smooth value noise and helpers for filling regions of
// a square picture with cloth, stone, scales, sand, feathers and fire.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/image_writer.h"
#include "models/vec3.h"

namespace gen {

class SkinPainter {
public:
    SkinPainter(int size, std::uint32_t seed);

    int size() const { return image_.width; }
    RgbImage& image() { return image_; }

    // Tileable-free smooth noise in 0..1 at a point; `octaves` layers of fbm.
    float noise(float x, float y, int octaves = 4) const;
    // Cell noise: distance to the nearest of the random points on a grid of
    // `cell` pixels (0 at a point), and that point's id.
    float cells(float x, float y, float cell, std::uint32_t* id = nullptr) const;
    // Distance between the nearest and the second nearest point (0 on the
    // border between two cells), in cells.
    float cellEdge(float x, float y, float cell) const;
    float hash(std::uint32_t a, std::uint32_t b) const;

    // Calls paint(u, v) for every pixel of the rectangle, with u, v 0..1
    // across it, and stores the colour (0..1 channels).
    void fill(int x0, int y0, int x1, int y1, const std::function<V3(float u, float v, int x, int y)>& paint);

    // Bakes light into a region, since the game draws its models unlit:
    // brighter at the top (v = 0) and darker towards the bottom, and, with
    // `side` > 0, brighter round u = uLight than on the far side.
    void shade(int x0, int y0, int x1, int y1, float strength, float side = 0, float uLight = 0.875f);

private:
    // Distances to the nearest and second nearest cell points of a jittered grid.
    void nearestCells(float x, float y, float cell, float& best, float& second, std::uint32_t* id) const;
    float lattice(int x, int y) const;
    RgbImage image_;
    std::uint32_t seed_;
};

// Skins are drawn without mipmaps, so a line one or two texels wide
// shimmers as the model moves away. Fades every such line (brighter or
// darker by more than `contrast`, 0..255, than the texels on both sides of
// it, across or down) into its surroundings, in a few passes.
void fadeThinLines(RgbImage& image, float contrast);

V3 mix(const V3& a, const V3& b, float t);
float smoothstep(float e0, float e1, float x);
V3 rgb(int r, int g, int b);

}  // namespace gen
