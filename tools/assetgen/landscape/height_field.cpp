// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/height_field.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Samples lie row by row in one vector, so (x, z) is at z * width + x, and a mask given to
// limitSteps must use the same layout and size. Edits work on the floats in place; rounding to
// whole levels happens only in quantize and, on a copy, in toImage.
HeightField::HeightField(int width, int depth, float level)
    : width_(width), depth_(depth), values_(static_cast<std::size_t>(width) * depth, level) {}

float HeightField::sample(float x, float z) const {
    x = std::clamp(x, 0.0f, static_cast<float>(width_ - 1));
    z = std::clamp(z, 0.0f, static_cast<float>(depth_ - 1));
    // Stopping the base cell at width - 2 keeps ix + 1 inside the grid, which must be at least 2
    // by 2. With width 128, x = 127 gives ix = 126 and fx = 1, exactly the last column.
    const int ix = std::min(static_cast<int>(x), width_ - 2), iz = std::min(static_cast<int>(z), depth_ - 2);
    const float fx = x - ix, fz = z - iz;
    const float a = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * fx;
    const float b = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * fx;
    return a + (b - a) * fz;
}

float HeightField::steepness(int x, int z) const {
    const float h = at(x, z);
    float worst = 0.0f;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, nz = z + dz;
            if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
            // Drops count as much as rises, and a diagonal step is not divided by its greater
            // length.
            worst = std::max(worst, std::fabs(at(nx, nz) - h));
        }
    return worst;
}

void HeightField::quantize() {
    for (float& v : values_) v = std::clamp(std::round(v), 0.0f, 255.0f);
}

void HeightField::limitSteps(const std::vector<std::uint8_t>& mask, float maxStep) {
    // Lowering only, sweeping forward and back until nothing changes: the result
    // is the highest surface below the original whose marked steps are all small.
    bool changed = true;
    auto relax = [&](int x, int z) {
        if (!mask[static_cast<std::size_t>(z) * width_ + x]) return;
        float& h = at(x, z);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, nz = z + dz;
                if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                // A step between a marked and an unmarked sample is left as it is, however high.
                if (!mask[static_cast<std::size_t>(nz) * width_ + nx]) continue;
                const float limit = at(nx, nz) + maxStep;
                if (h > limit) {
                    h = limit;
                    changed = true;
                }
            }
    };
    // Lowered values feed the next sample in the same sweep: with maxStep 2, a marked row 0, 10,
    // 10, 10 becomes 0, 2, 4, 6 in one forward pass. Its mirror image needs the backward one.
    for (int pass = 0; changed && pass < 64; ++pass) {
        changed = false;
        if (pass % 2 == 0) {
            for (int z = 0; z < depth_; ++z)
                for (int x = 0; x < width_; ++x) relax(x, z);
        } else {
            for (int z = depth_ - 1; z >= 0; --z)
                for (int x = width_ - 1; x >= 0; --x) relax(x, z);
        }
    }
}

RgbImage HeightField::toImage() const {
    RgbImage image(width_, depth_);
    for (int z = 0; z < depth_; ++z)
        for (int x = 0; x < width_; ++x) {
            // Clamping before the cast keeps levels outside 0..255 from wrapping round in the
            // byte.
            const auto v = static_cast<std::uint8_t>(std::clamp(std::lround(at(x, z)), 0L, 255L));
            image.set(x, z, v, v, v);
        }
    return image;
}

}  // namespace gen
