// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/noise.h"

#include <cmath>

namespace gen {

namespace {

// Builds tiling noise by hashing lattice cells whose coordinates wrap at a period, so opposite
// edges see the same values. One path blends gradients at a cell's four corners, and the layered
// sums repeat it at doubled frequency. The other turns the same hash into jittered points and
// measures distances to them. Results depend only on seed, period and arguments, since nothing is
// changed after construction.
int wrap(int v, int period) {
    int r = v % period;
    // C++ remainders keep the dividend's sign: with period 8, -1 gives -1 and becomes 7.
    return r < 0 ? r + period : r;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Sixteen unit gradients around the circle.
const float kGradX[16] = {1.0f,  0.92388f,  0.70711f,  0.38268f,  0.0f, -0.38268f, -0.70711f, -0.92388f,
                          -1.0f, -0.92388f, -0.70711f, -0.38268f, 0.0f, 0.38268f,  0.70711f,  0.92388f};
const float kGradY[16] = {0.0f, 0.38268f,  0.70711f,  0.92388f,  1.0f,  0.92388f,  0.70711f,  0.38268f,
                          0.0f, -0.38268f, -0.70711f, -0.92388f, -1.0f, -0.92388f, -0.70711f, -0.38268f};

}  // namespace

// A period of at least 1 keeps the remainder in wrap from dividing by zero.
Noise::Noise(std::uint32_t seed, int period) : seed_(seed), period_(period < 1 ? 1 : period) {}

std::uint32_t Noise::hash(int x, int y, int period, std::uint32_t salt) const {
    std::uint32_t h = static_cast<std::uint32_t>(wrap(x, period)) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(wrap(y, period)) * 0xD8163841u ^ (seed_ + salt) * 0xCB1AB31Fu;
    // Multiplying carries bits only upwards; these shifts bring high bits down to the low ones
    // that pick gradients.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Noise::octave(float x, float y, int period) const {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    auto corner = [&](int cx, int cy, float dx, float dy) {
        // The period doubles as salt, giving each octave its own gradients.
        std::uint32_t g = hash(ix + cx, iy + cy, period, static_cast<std::uint32_t>(period)) & 15u;
        return kGradX[g] * dx + kGradY[g] * dy;
    };
    const float n00 = corner(0, 0, tx, ty), n10 = corner(1, 0, tx - 1.0f, ty);
    const float n01 = corner(0, 1, tx, ty - 1.0f), n11 = corner(1, 1, tx - 1.0f, ty - 1.0f);
    const float u = fade(tx), v = fade(ty);
    const float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
    // Unit gradients peak near 0.7071 at a cell's middle, so the square root of 2 stretches the
    // range to about -1..1.
    return (a + (b - a) * v) * 1.41421f;
}

float Noise::at(float x, float y) const { return octave(x, y, period_); }

float Noise::fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    int period = period_;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * octave(x, y, period);
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        // Doubling along with x and y keeps the tile size: x + period becomes 2x + 2 * period.
        period *= 2;
    }
    // Needs at least one octave, or norm stays 0. Three at gain 0.5 divide by 1.75.
    return sum / norm;
}

float Noise::ridged(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    int period = period_;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * (1.0f - std::fabs(octave(x, y, period)));
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
    }
    return sum / norm;
}

float Noise::cellular(float x, float y, float* second, std::uint32_t* cellId) const {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float best = 1e9f, next = 1e9f;
    std::uint32_t bestId = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const std::uint32_t h = hash(cx, cy, period_, 0x51EDu);
            // Uses the unwrapped cell, so distances stay continuous across the seam while the hash
            // repeats.
            const float px = cx + static_cast<float>(h & 0xFFFFu) / 65536.0f;
            const float py = cy + static_cast<float>(h >> 16) / 65536.0f;
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best) {
                // The former nearest becomes second nearest, so it must move before best is
                // overwritten.
                next = best;
                best = d;
                bestId = h;
            } else if (d < next) {
                next = d;
            }
        }
    }
    if (second) *second = next;
    if (cellId) *cellId = bestId;
    return best;
}

}  // namespace gen
