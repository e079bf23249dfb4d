// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/terrain_probe.h"

#include <cmath>

namespace gen {

namespace {
constexpr double kSteepest = 1.1;  // the path search's limit; exactly 1.1 is still walkable
}

TerrainProbe::TerrainProbe(const HeightField& field, float scaleX, float scaleY, float scaleZ)
    : gridWidth_(field.width()),
      gridDepth_(field.depth()),
      heights_(static_cast<std::size_t>(field.width()) * field.depth()),
      scaleX_(scaleX),
      scaleY_(scaleY),
      scaleZ_(scaleZ) {
    // Copies the field as whole levels, so 74.4 counts as 74, and later changes to the field don't
    // reach the probe. scaleY_ is applied only on reading.
    for (int z = 0; z < gridDepth_; ++z)
        for (int x = 0; x < gridWidth_; ++x)
            heights_[static_cast<std::size_t>(z) * gridWidth_ + x] = std::round(field.at(x, z));
}

float TerrainProbe::heightAt(float x, float z) const {
    const float gx = x / scaleX_, gz = z / scaleZ_;
    if (gx < 0 || gx > gridWidth_ || gz < 0 || gz > gridDepth_) return 0.0f;
    int ix = static_cast<int>(gx), iz = static_cast<int>(gz);
    int ix1 = ix + 1, iz1 = iz + 1;
    // The fractions must be taken before the wrap below. On a 128-wide grid, gx = 127.5 blends
    // columns 127 and 0 half and half; gx = 128 gives fx = 0 and reads column 0, where a fraction
    // taken after the wrap would be 128.
    const float fx = gx - ix, fz = gz - iz;
    if (ix >= gridWidth_) ix = 0;
    if (ix1 >= gridWidth_) ix1 = 0;
    if (iz >= gridDepth_) iz = 0;
    if (iz1 >= gridDepth_) iz1 = 0;
    auto h = [&](int a, int b) { return heights_[static_cast<std::size_t>(b) * gridWidth_ + a] * scaleY_; };
    // The four weights add up to 1. With fx = 0.25 and fz = 0.5 the two corners at ix weigh 0.375
    // each and the two at ix1 weigh 0.125 each.
    return (1 - fx) * (1 - fz) * h(ix, iz) + (1 - fx) * fz * h(ix, iz1) + fx * fz * h(ix1, iz1) +
           fx * (1 - fz) * h(ix1, iz);
}

float TerrainProbe::slopeAt(float x, float z) const {
    const float cx = std::floor(x / scaleX_), cz = std::floor(z / scaleZ_);
    // Keeps all four corners on real samples, clear of heightAt's wrap. The 999 lies far above
    // kSteepest, so the outer ring is never walkable.
    if (cx < 1 || cx > gridWidth_ - 2 || cz < 1 || cz > gridDepth_ - 2) return 999.0f;
    const float a = heightAt(cx * scaleX_, cz * scaleZ_);
    const float b = heightAt(cx * scaleX_, (cz + 1) * scaleZ_);
    const float c = heightAt((cx + 1) * scaleX_, (cz + 1) * scaleZ_);
    const float d = heightAt((cx + 1) * scaleX_, cz * scaleZ_);
    // Diagonals are divided by the mean cell side, not by their longer true length. With both
    // scales 4, a corner 6 units above the other three gives 1.5 along its edges and across its
    // diagonal alike.
    const float m = (scaleX_ + scaleZ_) / 2;
    const float values[6] = {std::fabs(a - b) / scaleZ_, std::fabs(b - c) / scaleX_, std::fabs(c - d) / scaleZ_,
                             std::fabs(d - a) / scaleX_, std::fabs(a - c) / m,       std::fabs(b - d) / m};
    float worst = values[0];
    for (float v : values)
        if (v > worst) worst = v;
    return worst;
}

bool TerrainProbe::walkableCell(int cx, int cz) const {
    // Asks at the cell's middle, so that float rounding in the division can't floor to a
    // neighbouring cell.
    return slopeAt((cx + 0.5f) * scaleX_, (cz + 0.5f) * scaleZ_) <= kSteepest;
}

// A flood fill with a stack of cell indices. The order of visits doesn't affect the result, since
// a cell's walkability depends on the heights alone.
std::vector<std::uint8_t> TerrainProbe::reachableFrom(float x, float z) const {
    // The cast rounds towards zero, so a point just off the map at -0.5 cells lands in cell 0;
    // that is on the outer ring, which walkableCell refuses.
    const int sx = static_cast<int>(x / scaleX_), sz = static_cast<int>(z / scaleZ_);
    std::vector<std::uint8_t> region;
    if (sx < 0 || sz < 0 || sx >= gridWidth_ || sz >= gridDepth_ || !walkableCell(sx, sz)) return region;
    region.assign(static_cast<std::size_t>(gridWidth_) * gridDepth_, 0);
    std::vector<int> open{sz * gridWidth_ + sx};
    region[open[0]] = 1;
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        const int cx = i % gridWidth_, cz = i / gridWidth_;
        const int next[4][2] = {{cx + 1, cz}, {cx - 1, cz}, {cx, cz + 1}, {cx, cz - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= gridWidth_ || n[1] >= gridDepth_) continue;
            const int j = n[1] * gridWidth_ + n[0];
            if (region[j] || !walkableCell(n[0], n[1])) continue;
            // Marked when pushed, not when popped, so a cell with several open neighbours enters
            // the stack once.
            region[j] = 1;
            open.push_back(j);
        }
    }
    return region;
}

// The region must come from reachableFrom on a grid of the same size, as its length isn't checked
// against this one.
bool TerrainProbe::reachable(const std::vector<std::uint8_t>& region, float x, float z) const {
    const int cx = static_cast<int>(x / scaleX_), cz = static_cast<int>(z / scaleZ_);
    if (region.empty() || cx < 0 || cz < 0 || cx >= gridWidth_ || cz >= gridDepth_) return false;
    return region[static_cast<std::size_t>(cz) * gridWidth_ + cx] != 0;
}

bool TerrainProbe::groundAlong(float x, float y, float z, float dx, float dy, float dz, float length) const {
    // Tests the starting point too, but not the far end: a length of 34 tries t = 0 to 33.
    for (float t = 0.0f; t < length; t += 1.0f)
        if (heightAt(x + dx * t, z + dz * t) > y + dy * t) return true;
    return false;
}

float TerrainProbe::blockedViews(const std::vector<std::uint8_t>& region, float distance, float pitch, int headings,
                                 int step) const {
    const float kWizardHeight = 3.5f;     // the camera aims at the wizard's middle
    const float kTopOfView = 36.869898f;  // the picture's upper edge, degrees above the view's middle
    const float kWallReach = 100.0f;      // ground this near at the picture's top fills the whole view
    // At pitch 30 the picture's upper edge points about 6.9 degrees above the horizontal.
    const float p = pitch * 0.017453293f, top = (kTopOfView - pitch) * 0.017453293f;
    // The last sample's position, which keeps the eye out of the strip where heightAt blends back
    // to the first row or column.
    const float mapX = (gridWidth_ - 1) * scaleX_, mapZ = (gridDepth_ - 1) * scaleZ_;
    int views = 0, blocked = 0;
    for (int cz = 0; cz < gridDepth_; cz += step)
        for (int cx = 0; cx < gridWidth_; cx += step) {
            if (region.empty() || !region[static_cast<std::size_t>(cz) * gridWidth_ + cx]) continue;
            const float tx = (cx + 0.5f) * scaleX_, tz = (cz + 0.5f) * scaleZ_;
            const float ty = heightAt(tx, tz) + kWizardHeight;
            for (int k = 0; k < headings; ++k) {
                const float sx = std::sin(6.2831853f * k / headings), sz = std::cos(6.2831853f * k / headings);
                // (sx, sz) points from the wizard back to the camera. At distance 35 and pitch 30
                // the eye stands about 30.3 units behind him and 17.5 above his middle.
                const float ex = tx + sx * std::cos(p) * distance, ez = tz + sz * std::cos(p) * distance;
                const float ey = ty + std::sin(p) * distance;
                if (ex < 0 || ez < 0 || ex > mapX || ez > mapZ) continue;
                ++views;
                // Hidden: ground between the eye and the wizard, or a wall so
                // near beyond him that it rises past the top of the picture.
                const bool hidden =
                    groundAlong(ex, ey, ez, (tx - ex) / distance, (ty - ey) / distance, (tz - ez) / distance,
                                distance - 1.0f) ||
                    groundAlong(ex, ey, ez, -sx * std::cos(top), std::sin(top), -sz * std::cos(top), kWallReach);
                blocked += hidden ? 1 : 0;
            }
        }
    // Without a single counted view, as with an empty region, the share is 0 instead of a division
    // by zero.
    return views ? static_cast<float>(blocked) / views : 0.0f;
}

}  // namespace gen
