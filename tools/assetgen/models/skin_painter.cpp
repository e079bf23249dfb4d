// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/skin_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gen {

// Paints a square RGB picture region by region, with a caller's function giving each pixel's
// colour. The patterns offered to that function, value noise and cell distances, come down to one
// seeded hash of integer grid coordinates, so the same seed repeats the same picture. Filling
// overwrites pixels while shading multiplies what is already there, so a region must be filled
// before it is shaded. Thin-line fading works on an image by itself and needs no painter.
SkinPainter::SkinPainter(int size, std::uint32_t seed) : image_(size, size, 255, 0, 255), seed_(seed) {}

// Keeps the low 24 bits, which a float holds exactly, so the result starts at 0 and never reaches
// 1.
float SkinPainter::hash(std::uint32_t a, std::uint32_t b) const {
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ seed_ * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

float SkinPainter::lattice(int x, int y) const {
    return hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// Sums octaves of halving strength and divides by the total weight (0.875 for three), so the
// result stays in 0..1. `octaves` must be at least 1, or this divides zero by zero.
float SkinPainter::noise(float x, float y, int octaves) const {
    float total = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Floor, not a plain cast, keeps the fraction positive left of zero: -0.3 lies in cell -1
        // at 0.7.
        int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
        float fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        // The shift by 131 per octave gives each layer other lattice values, even near the origin,
        // where scaling barely moves the point.
        float a = lattice(ix + o * 131, iy), b = lattice(ix + 1 + o * 131, iy);
        float c = lattice(ix + o * 131, iy + 1), d = lattice(ix + 1 + o * 131, iy + 1);
        total += amp * (a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy);
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return total / norm;
}

void SkinPainter::nearestCells(float x, float y, float cell, float& best, float& second, std::uint32_t* id) const {
    int cx = static_cast<int>(std::floor(x / cell)), cy = static_cast<int>(std::floor(y / cell));
    best = second = 1e30f;
    // A cell's point lies anywhere inside it, so a neighbour's point can be nearer than the own
    // cell's.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            std::uint32_t gx = static_cast<std::uint32_t>(cx + dx), gy = static_cast<std::uint32_t>(cy + dy);
            float px = (cx + dx + hash(gx, gy * 7 + 1)) * cell, py = (cy + dy + hash(gx * 3 + 5, gy)) * cell;
            float d = std::hypot(px - x, py - y);
            if (d < best) {
                second = best;
                best = d;
                if (id) *id = gx * 92821u + gy;
            } else if (d < second) {
                second = d;
            }
        }
}

// The result is in cells, not pixels: a point 6 pixels away with `cell` 12 gives 0.5.
float SkinPainter::cells(float x, float y, float cell, std::uint32_t* id) const {
    float best, second;
    nearestCells(x, y, cell, best, second, id);
    return best / cell;
}

float SkinPainter::cellEdge(float x, float y, float cell) const {
    float best, second;
    nearestCells(x, y, cell, best, second, nullptr);
    return (second - best) / cell;
}

void SkinPainter::fill(int x0, int y0, int x1, int y1, const std::function<V3(float, float, int, int)>& paint) {
    for (int y = std::max(0, y0); y < std::min(size(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(size(), x1); ++x) {
            // Samples at pixel centres. u and v are measured over the rectangle as given, so
            // clipping it to the picture doesn't stretch the pattern.
            float u = (x - x0 + 0.5f) / (x1 - x0), v = (y - y0 + 0.5f) / (y1 - y0);
            V3 c = paint(u, v, x, y);
            auto b = [](float f) { return static_cast<std::uint8_t>(std::clamp(f * 255.0f + 0.5f, 0.0f, 255.0f)); };
            image_.set(x, y, b(c.x), b(c.y), b(c.z));
        }
}

void SkinPainter::shade(int x0, int y0, int x1, int y1, float strength, float side, float uLight) {
    for (int y = std::max(0, y0); y < std::min(size(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(size(), x1); ++x) {
            float u = (x - x0 + 0.5f) / (x1 - x0), v = (y - y0 + 0.5f) / (y1 - y0);
            // At strength 1 the factor falls from 1.18 at the top to 0.63 at the bottom, passing 1
            // near v = 0.57.
            float f = 1.0f + strength * (0.18f - 0.55f * v * v);
            f *= 1.0f + side * 0.22f * std::cos(6.2831853f * (u - uLight));
            std::uint8_t* p = image_.at(x, y);
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(p[k] * f + 0.5f, 0.0f, 255.0f));
        }
}

V3 mix(const V3& a, const V3& b, float t) { return a + (b - a) * t; }

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

V3 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

namespace {

// One pass of fadeThinLines; returns how many texels it changed.
int fadeThinLinesOnce(RgbImage& image, float contrast) {
    const int w = image.width, h = image.height;
    std::vector<float> b(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = image.at(x, y);
            b[static_cast<std::size_t>(y) * w + x] = (p[0] + p[1] + p[2]) / 3.0f;
        }
    // Neighbour colours and brightness are taken from before the pass, so fading one texel doesn't
    // alter the test of the next.
    const RgbImage before = image;
    auto lum = [&](int x, int y) { return b[static_cast<std::size_t>(y) * w + x]; };
    // Moves texel (x, y) halfway to the mean of the two texels given.
    auto pull = [&](int x, int y, int ax, int ay, int bx, int by) {
        std::uint8_t* d = image.at(x, y);
        const std::uint8_t *a = before.at(ax, ay), *c = before.at(bx, by);
        for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::lround(0.5f * d[k] + 0.25f * (a[k] + c[k])));
    };
    int changed = 0;
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            for (int dir = 0; dir < 2; ++dir) {
                const int dx = dir == 0 ? 1 : 0, dy = 1 - dx;
                const float c = lum(x, y), prev = lum(x - dx, y - dy), next = lum(x + dx, y + dy);
                const float beyond = lum(x + 2 * dx, y + 2 * dy);
                // One texel wide: with contrast 20, a 150 between two 100s becomes 125.
                if ((c - prev > contrast && c - next > contrast) || (prev - c > contrast && next - c > contrast)) {
                    pull(x, y, x - dx, y - dy, x + dx, y + dy);
                    ++changed;
                    break;
                }
                // Two texels wide: the pair's weaker texel must still stand out from both sides,
                // and both are pulled towards the texels outside the pair.
                const float lo = std::min(c, next), hi = std::max(c, next);
                if ((lo - prev > contrast && lo - beyond > contrast) ||
                    (prev - hi > contrast && beyond - hi > contrast)) {
                    pull(x, y, x - dx, y - dy, x + 2 * dx, y + 2 * dy);
                    pull(x + dx, y + dy, x - dx, y - dy, x + 2 * dx, y + 2 * dy);
                    ++changed;
                    break;
                }
            }
    return changed;
}

}  // namespace

// Against flat surroundings a pass halves a one-texel line's contrast; the loop ends when a pass
// changes nothing, or after six.
void fadeThinLines(RgbImage& image, float contrast) {
    for (int pass = 0; pass < 6 && fadeThinLinesOnce(image, contrast) > 0; ++pass) {
    }
}

}  // namespace gen
