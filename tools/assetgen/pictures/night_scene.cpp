// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/night_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gen {

namespace {

using shape::circle;
using shape::smoothstep;

// Where the menu shows its three decorations (left, bottom, right, top),
// clipped to the screen: the scene fades out towards the uncovered rest.
const Box kCovered[3] = {{-1.0f, -0.6f, 0.0f, 0.4f}, {-0.6f, -0.75f, 0.6f, 0.6f}, {0.0f, -0.6f, 1.0f, 0.6f}};

float hash(int i, int j, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u + seed;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777216.0f;
}

// Smooth 1D noise in -1..1.
float wave(float x, std::uint32_t seed) {
    const int i = static_cast<int>(std::floor(x));
    const float f = x - i, s = f * f * (3 - 2 * f);
    return (hash(i, 0, seed) + (hash(i + 1, 0, seed) - hash(i, 0, seed)) * s) * 2 - 1;
}

float ridge(float x, float base, float height, std::uint32_t seed) {
    return base +
           height * (0.6f * wave(x * 3.0f, seed) + 0.3f * wave(x * 7.0f, seed + 1) + 0.1f * wave(x * 17.0f, seed + 2));
}

// How far inside the covered area a point lies, 0 at its edge.
float inside(float x, float y) {
    float d = 0.0f;
    for (const Box& b : kCovered) d = std::max(d, std::min({x - b.left, b.right - x, y - b.bottom, b.top - y}));
    return d;
}

// Sky with stars and the moon's glow.
Colour sky(float x, float y) {
    const float t = std::clamp((0.75f - y) / 1.0f, 0.0f, 1.0f);
    Colour c = mix(rgb(6, 8, 26), rgb(38, 40, 92), t * t);
    const float glow = std::exp(-std::hypot(x + 0.5f, y - 0.2f) / 0.1f);
    c = mix(c, rgb(120, 120, 170), 0.45f * glow);
    // One star at most per cell of 0.05, a few pixels across.
    const float cell = 0.05f;
    const int i = static_cast<int>(std::floor(x / cell)), j = static_cast<int>(std::floor(y / cell));
    if (hash(i, j, 7u) < 0.45f) {
        const float sx = (i + 0.2f + 0.6f * hash(i, j, 11u)) * cell, sy = (j + 0.2f + 0.6f * hash(i, j, 13u)) * cell;
        const float r = 0.003f + 0.004f * hash(i, j, 17u);
        const float a = 1.0f - smoothstep(r * 0.4f, r, std::hypot(x - sx, y - sy));
        c = mix(c, rgb(255, 246, 220), a * (0.5f + 0.5f * hash(i, j, 19u)));
    }
    return c;
}

void paintLandscape(Canvas& c) {
    // The crescent moon, with a soft halo.
    auto moon = [](float x, float y) {
        return std::max(circle(x, y, -0.5f, 0.2f, 0.085f), -circle(x, y, -0.465f, 0.225f, 0.075f));
    };
    const Box moonBox = {-0.65f, 0.05f, -0.35f, 0.35f};
    // A glow fades below a level of colour within about five of its radii.
    c.glow(moon, rgb(250, 236, 180), 0.05f, 0.5f, Box{-0.9f, -0.2f, -0.1f, 0.6f});
    c.fill(
        moon, [](float, float y) { return mix(rgb(226, 206, 150), rgb(255, 248, 214), (y - 0.12f) / 0.17f); }, 1.0f,
        moonBox);
    // Three ranges, the farther ones paler and bluer in the haze.
    const Colour ranges[3] = {rgb(52, 52, 104), rgb(30, 30, 70), rgb(14, 14, 34)};
    for (int k = 0; k < 3; ++k) {
        const float base = -0.05f - 0.13f * k, height = 0.14f - 0.03f * k;
        c.fill([=](float x, float y) { return y - ridge(x, base, height, 31u + 5u * k); }, ranges[k], 1.0f,
               Box{-1e9f, -1e9f, 1e9f, base + height + 0.01f});
    }
    // The tower on the nearest ridge, with a pointed roof and a lit window.
    const float tx = 0.62f, ty = ridge(tx, -0.31f, 0.08f, 41u);
    std::vector<Point> body = {{tx - 0.05f, ty - 0.1f},
                               {tx + 0.05f, ty - 0.1f},
                               {tx + 0.035f, ty + 0.3f},
                               {tx - 0.035f, ty + 0.3f}};
    std::vector<Point> roof = {{tx - 0.06f, ty + 0.3f}, {tx + 0.06f, ty + 0.3f}, {tx, ty + 0.44f}};
    const Box towerBox = {tx - 0.14f, ty - 0.12f, tx + 0.14f, ty + 0.46f};
    c.fill([&](float x, float y) { return shape::polygon(x, y, body); }, rgb(10, 10, 26), 1.0f, towerBox);
    c.fill([&](float x, float y) { return shape::polygon(x, y, roof); }, rgb(16, 12, 34), 1.0f, towerBox);
    auto window = [=](float x, float y) { return shape::roundBox(x, y, tx, ty + 0.22f, 0.012f, 0.022f, 0.008f); };
    c.glow(window, rgb(255, 170, 70), 0.06f, 0.6f, Box{tx - 0.33f, ty - 0.11f, tx + 0.33f, ty + 0.55f});
    c.fill(window, rgb(255, 214, 120), 1.0f, towerBox);
    // The nearest hills and a still lake that mirrors the moon.
    c.fill([](float x, float y) { return y - ridge(x, -0.36f, 0.06f, 41u); }, rgb(8, 8, 20), 1.0f,
           Box{-1e9f, -1e9f, 1e9f, -0.29f});
    c.fill([](float, float y) { return y + 0.5f; },
           [](float x, float y) {
               Colour w = mix(rgb(20, 22, 56), rgb(6, 6, 18), std::clamp((-0.5f - y) / 0.3f, 0.0f, 1.0f));
               const float ripple = 0.5f + 0.5f * std::sin(y * 260.0f + 6.0f * wave(x * 12.0f, 53u));
               const float streak = std::exp(-std::fabs(x + 0.5f) / (0.03f + 0.2f * (-0.5f - y)));
               return mix(w, rgb(230, 214, 160), 0.7f * streak * ripple);
           },
           1.0f, Box{-1e9f, -1e9f, 1e9f, -0.49f});
}

}  // namespace

void paintNightScene(Canvas& c) {
    c.paint([](float x, float y, Colour& colour, float& alpha) {
        colour = sky(x, y);
        alpha = 1.0f;
    });
    paintLandscape(c);
    // Vignette: dark at the edges of the covered area and in the corners.
    c.paint([](float x, float y, Colour& colour, float& alpha) {
        const float edge = smoothstep(0.0f, 0.25f, inside(x, y));
        const float corner = 1.0f - 0.4f * smoothstep(0.7f, 1.25f, std::hypot(x, y / 0.75f));
        colour = rgb(0, 0, 0);
        alpha = 1.0f - edge * corner;
    });
}

}  // namespace gen
