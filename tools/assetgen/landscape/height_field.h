// SPDX-License-Identifier: GPL-3.0-or-later
// A heightmap under construction: floats in heightmap levels (0..255, the red
// byte the terrain reads), column x and row z as the terrain indexes them
// (row 0 is the top row of the picture).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/image_writer.h"

namespace gen {

class HeightField {
public:
    HeightField(int width, int depth, float level = 0.0f);

    int width() const { return width_; }
    int depth() const { return depth_; }
    float& at(int x, int z) { return values_[static_cast<std::size_t>(z) * width_ + x]; }
    float at(int x, int z) const { return values_[static_cast<std::size_t>(z) * width_ + x]; }
    // Bilinear sample at fractional grid coordinates, clamped to the grid.
    float sample(float x, float z) const;
    // Steepest rise to a neighbouring sample (levels per grid step), clamped to the grid.
    float steepness(int x, int z) const;

    // Rounds every sample to a whole level in 0..255, as the picture will hold it.
    void quantize();
    // Lowers samples marked in `mask` until no two marked neighbours (diagonals
    // included) differ by more than `maxStep` levels: ground there becomes walkable.
    void limitSteps(const std::vector<std::uint8_t>& mask, float maxStep);
    // A grey picture (red = green = blue = level) for the 24-bit BMP.
    RgbImage toImage() const;

private:
    int width_;
    int depth_;
    std::vector<float> values_;
};

}  // namespace gen
