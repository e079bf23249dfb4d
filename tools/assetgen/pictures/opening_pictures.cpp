// SPDX-License-Identifier: GPL-3.0-or-later
// The opening picture and the loading picture (declared in front_end_art.h).
#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdint>

#include "kit/rng.h"
#include "pictures/canvas.h"
#include "pictures/distance_field.h"
#include "pictures/font_face.h"
#include "pictures/front_end_art.h"
#include "pictures/ornaments.h"

namespace gen {

namespace {

using shape::circle;
using shape::smoothstep;

// Mixes a lattice point and a seed into a repeatable value from 0 to 1, both ends included, since
// 24 bits are divided by their own maximum. The unsigned casts make negative coordinates wrap in a
// defined way.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

// Blends the hashes of the four surrounding lattice points, so the result stays within 0 to 1 and
// equals the hash itself at whole coordinates.
float valueNoise(float x, float y, int seed) {
    // floor, not a plain cast, keeps the fractions in 0 to 1 for negative coordinates too; a cast
    // would fold the cells around zero.
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // These weights have zero slope at both ends, which hides the cell borders.
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = hash(ix, iy, seed), b = hash(ix + 1, iy, seed), c = hash(ix, iy + 1, seed),
          d = hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * ux) + ((c + (d - c) * ux) - (a + (b - a) * ux)) * uy;
}

// Adds octaves of halving strength and divides by their total, so the result stays in 0 to 1
// whatever the count. It needs at least one octave, or the division is 0 / 0.
float fbm(float x, float y, int seed, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 17);
        norm += amp;
        amp *= 0.5f;
        // A factor slightly off 2 keeps the lattices of successive octaves from lining up.
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;
}

// Height of a mountain range at x, in picture units.
float ridge(float x, float base, float height, float freq, int seed) {
    // Stretches noise from 0.3 to 0.75 over the whole range 0 to 1; squaring it below flattens the
    // low ground and leaves the peaks.
    float n = std::clamp((fbm(x * freq, 0.5f, seed, 5) - 0.3f) / 0.45f, 0.0f, 1.0f);
    // Folding the noise about 0.5 gives a crease wherever it crosses that value, which reads as a
    // sharp crest. Both terms lie in 0 to 1, so a ridge stays between base and base + height.
    float sharp = 1.0f - std::fabs(2.0f * fbm(x * freq * 0.7f + 3.0f, 1.5f, seed + 5, 3) - 1.0f);
    return base + height * (0.6f * n * n + 0.4f * sharp * sharp);
}

}  // namespace

// Works out the outlines per column, then composes each pixel from back to front in a single
// paint: distant view or its reflection, near hills, tower, vignette.
RgbImage crescentSunPicture() {
    constexpr int size = 1024;
    Canvas c(size, size, -1.0f, -1.0f, 1.0f, 1.0f);
    const float sunX = -0.05f, sunY = 0.3f, sunR = 0.28f;
    // The dark disc is 0.097 off the sun's centre and slightly smaller, so it leaves a crescent at
    // the lower left, at most 0.28 - (0.27 - 0.097) = 0.107 wide.
    const float moonX = sunX + 0.08f, moonY = sunY + 0.055f, moonR = 0.27f;
    const float lakeY = -0.40f;
    const float towerX = 0.60f;
    // The ranges' outlines depend on x alone: work them out once a column.
    std::vector<float> farTop(size), midTop(size), nearTop(size);
    for (int i = 0; i < size; ++i) {
        float x = c.at(i, 0).x;
        // The far range stays between -0.16 and 0.20, the middle one between -0.42 and -0.18, so
        // the latter can dip just under the shore line at -0.40.
        farTop[i] = ridge(x, -0.16f, 0.36f, 1.7f, 61);
        midTop[i] = ridge(x, lakeY - 0.02f, 0.24f, 2.6f, 71);
        // Hills on both sides frame the lake.
        nearTop[i] = -1.0f + smoothstep(0.15f, 0.6f, std::fabs(x)) * (0.1f * fbm(x * 5.0f, 2.5f, 81, 4)) +
                     0.55f * smoothstep(0.18f, 0.95f, std::fabs(x));
    }
    // Turns x back into an index of the outline tables, 0 giving 512. The clamp matters because x
    // = 1 would give 1024 and the lake's ripples push x past the picture's sides.
    auto column = [](float x) { return std::clamp(static_cast<int>((x + 1.0f) * 0.5f * size), 0, size - 1); };
    // Sky, sun and the two far ranges: what the lake mirrors.
    auto distant = [&](float x, float y, bool mirrored) {
        float h = std::clamp((y + 0.2f) / 1.2f, 0.0f, 1.0f);
        // Both branches give the same violet at h = 0.45 (y = 0.34), so the gradient has no seam
        // there.
        Colour sky = h > 0.45f ? mix(rgb(52, 26, 84), rgb(8, 6, 26), (h - 0.45f) / 0.55f)
                               : mix(rgb(214, 96, 58), rgb(52, 26, 84), h / 0.45f);
        float dSun = std::hypot(x - sunX, y - sunY);
        // 1 on the sun's disc and falling off outside it; it tints the sky, dims the stars and
        // lights the clouds.
        float warm = std::exp(-std::max(0.0f, dSun - sunR) / 0.22f);
        sky = mix(sky, rgb(255, 150, 70), 0.45f * warm);
        // Stars, fading out near the sun and the horizon.
        float starMask = smoothstep(0.1f, 0.45f, y) * (1.0f - warm) * (mirrored ? 0.4f : 1.0f);
        if (starMask > 0.01f) {
            // Star cells are 1/90 of a unit, a little under six pixels across.
            float gx = x * 90.0f, gy = y * 90.0f;
            int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
            float r = hash(cx, cy, 7);
            // About 7 percent of the cells hold a star, and the excess over 0.93 doubles as its
            // brightness.
            if (r > 0.93f) {
                // Only the pixel's own cell is looked up, so the centre keeps to the middle 0.2 to
                // 0.8 of it, which limits how much of the spot the border cuts off.
                float sx = cx + 0.2f + 0.6f * hash(cx, cy, 8), sy = cy + 0.2f + 0.6f * hash(cx, cy, 9);
                float d = std::hypot(gx - sx, gy - sy);
                float bright = (r - 0.93f) / 0.07f;
                float s = std::exp(-d * d / (0.02f + 0.05f * bright)) * (0.4f + 0.6f * bright) * starMask;
                sky = mix(sky, rgb(255, 250, 235), std::min(1.0f, s));
            }
        }
        // Corona and rays around the eclipsed sun.
        float angle = std::atan2(y - sunY, x - sunX);
        float rays = 0.5f + 0.5f * fbm(angle * 6.0f + 10.0f, 0.3f, 31, 3);
        // With rays between 0.5 and 1 the corona's falloff length varies from 0.11 to 0.17 around
        // the sun.
        float corona = std::exp(-std::max(0.0f, dSun - sunR) / (0.05f + 0.12f * rays));
        Colour col = mix(sky, rgb(255, 214, 150), 0.8f * corona);
        if (dSun < sunR + 0.004f) {
            // Fades the rim over the last 0.004 units inside the radius, about two pixels, instead
            // of leaving a hard step.
            float edge = std::clamp((sunR - dSun) / 0.004f, 0.0f, 1.0f);
            col = mix(col, mix(rgb(255, 250, 224), rgb(255, 200, 110), dSun / sunR), edge);
        }
        float dMoon = std::hypot(x - moonX, y - moonY);
        // Has to follow the sun, since covering part of its disc is what forms the crescent.
        if (dMoon < moonR + 0.003f) {
            float edge = std::clamp((moonR - dMoon) / 0.003f, 0.0f, 1.0f);
            float face = 0.5f + 0.5f * fbm(x * 9.0f, y * 9.0f, 41, 4);
            Colour moon = mix(rgb(16, 10, 32), rgb(40, 26, 58), face * (1.0f - dMoon / moonR * 0.5f));
            col = mix(col, moon, edge);
        }
        // Thin clouds along the horizon, lit from above by the sun.
        float band = smoothstep(-0.16f, -0.06f, y) * (1.0f - smoothstep(-0.02f, 0.06f, y));
        if (band > 0.0f) {
            // Sampling y six times as densely as x draws the noise out into level streaks.
            float n = fbm(x * 3.0f, y * 18.0f, 51, 5);
            float cloud = smoothstep(0.5f, 0.68f, n) * band;
            col = mix(col, mix(rgb(120, 50, 80), rgb(255, 170, 110), 0.3f + 0.7f * warm), cloud * 0.8f);
        }
        const int ci = column(x);
        // Haze thickens towards each range's foot in level bands.
        auto layer = [&](float top, float hazeTop, Colour body, Colour haze, float hazeDepth) {
            if (y > top) return;
            col = mix(haze, body, std::clamp((hazeTop - y) / hazeDepth, 0.0f, 1.0f));
        };
        // The far range goes first so that the middle one covers it; both also cover the clouds
        // and the sky.
        layer(farTop[ci], 0.05f, rgb(66, 38, 88), rgb(160, 76, 96), 0.3f);
        layer(midTop[ci], lakeY + 0.14f, rgb(30, 18, 50), rgb(96, 46, 80), 0.16f);
        return col;
    };
    c.paint([&](float x, float y, Colour& out, float& alpha) {
        Colour col;
        if (y >= lakeY) {
            col = distant(x, y, false);
            // Mist where the middle range meets the lake.
            float mist = std::exp(-std::fabs(y - (lakeY + 0.03f)) / 0.035f) *
                         (0.5f + 0.5f * fbm(x * 4.0f, y * 9.0f, 91, 4));
            col = mix(col, rgb(180, 110, 130), 0.35f * mist);
        } else {
            // The lake mirrors the sky, broken into ripples that grow towards the viewer.
            float depth = lakeY - y;
            // The offset grows from at most 0.006 at the shore to 0.024 at the bottom edge, where
            // depth is 0.6. The depth term is compressed with distance from the shore, so ripples
            // are finest there and about nine times as long at the bottom.
            float ripple = (fbm(x * 6.0f, depth * 60.0f / (0.3f + depth), 95, 3) - 0.5f) * 0.06f * (0.2f + depth);
            // Looks up the view at a height above the shore that matches the depth below it,
            // shortened to 0.9, and darkens it from 0.62 to 0.44 of its brightness.
            col = scale(distant(x + ripple, lakeY + depth * 0.9f + ripple * 0.5f, true), 0.62f - 0.3f * depth);
            col = mix(col, rgb(10, 8, 30), std::min(0.6f, depth * 0.8f));
            // The sun's glittering path across the water.
            float path = std::exp(-std::fabs(x - sunX) / (0.05f + 0.12f * depth));
            float glitter = smoothstep(0.55f, 0.75f, fbm(x * 40.0f, depth * 260.0f / (0.2f + depth), 97, 3));
            col = mix(col, rgb(255, 210, 140), 0.85f * path * glitter);
        }
        // The near hills and the wizard's tower, almost black against the light.
        const int ci = column(x);
        // Painted over both the view and the lake. For |x| below 0.15 the outline lies on the
        // bottom edge, so the middle of the water stays open.
        if (y < nearTop[ci])
            col = mix(rgb(26, 16, 38), rgb(10, 6, 16), std::clamp((nearTop[ci] - y) / 0.05f, 0.0f, 1.0f));
        // Taken from the one column under the tower, so the base is level. It is sunk 0.04 into
        // the hill and the wall runs 0.1 further down, which leaves no gap on sloping ground.
        float towerBase = nearTop[column(towerX)] - 0.04f;
        float towerTop = towerBase + 0.26f;
        float halfW = 0.02f + 0.012f * std::clamp((towerTop - y) / 0.26f, 0.0f, 1.0f);
        bool inTower = std::fabs(x - towerX) < halfW && y < towerTop && y > towerBase - 0.1f;
        float roofH = (y - towerTop) / 0.08f;
        bool inRoof = roofH >= 0.0f && roofH < 1.0f && std::fabs(x - towerX) < 0.034f * (1.0f - roofH);
        // Dividing x by 0.7 makes the window an upright oval, 0.007 by 0.01 in half-widths.
        float window = std::hypot((x - towerX) / 0.7f, y - (towerTop - 0.06f));
        if (inTower || inRoof)
            col = inTower && window < 0.01f ? rgb(255, 206, 110) : rgb(10, 6, 16);
        else
            col = mix(col, rgb(255, 190, 90), 0.35f * std::exp(-window / 0.02f));
        // A round vignette that ends in the picture's corners.
        float v = 1.0f - smoothstep(0.72f, 1.05f, std::hypot(x, y));
        out = scale(col, v);
        // At the middle of each side the radius is 1 and v is about 0.06, so those pixels stay
        // opaque but dark; only beyond a radius of roughly 1.03 does the picture turn clear.
        alpha = v < 0.01f ? 0.0f : 1.0f;  // the corners stay clear
    });
    return c.toImage(0.35f);
}

// Paints in layers on one canvas, so the order of calls decides what covers what. An unreadable
// font gives an empty picture, not one without its text.
RgbImage loadingPicture() {
    const int size = 512;
    Canvas c(size, size, -1.0f, -1.0f, 1.0f, 1.0f);
    // With the centre raised by 0.1 the disc ends at y = -0.61, which leaves the strip below for
    // the text.
    const float R = 0.66f, cy = 0.1f;
    // The circle's dark face.
    c.fill([&](float x, float y) { return circle(x, y, 0.0f, cy, R + 0.05f); },
           [&](float x, float y) {
               float t = std::hypot(x, y - cy) / (R + 0.05f);
               return mix(rgb(26, 22, 58), rgb(8, 6, 20), t);
           });
    c.glow([&](float x, float y) { return std::fabs(circle(x, y, 0.0f, cy, R)) - 0.004f; }, rgb(90, 130, 255), 0.03f,
           0.35f);
    goldLine(
        c, [&](float x, float y) { return std::fabs(circle(x, y, 0.0f, cy, R + 0.03f)); }, 0.007f, 0.004f, 0.0f);
    goldLine(
        c, [&](float x, float y) { return std::fabs(circle(x, y, 0.0f, cy, R - 0.09f)); }, 0.0035f, 0.003f, 0.0f);
    // Runes between the two rings: each a stem with a branch or two.
    Rng rng(2024);
    const int runes = 28;
    std::vector<std::vector<Point>> marks;
    for (int i = 0; i < runes; ++i) {
        float a = 6.2831853f * (i + 0.5f) / runes;
        if (i % 7 == 3) continue;  // gaps where the gems sit
        float ca = std::cos(a), sa = std::sin(a);
        auto place = [&](float u, float v) {  // u along the radius, v along the ring
            // Runes centre on radius 0.615, and their stems span 0.589 to 0.641, between the gold
            // rings at 0.57 and 0.69.
            float rr = R - 0.045f + u;
            return Point{rr * ca - v * sa, cy + rr * sa + v * ca};
        };
        float h = 0.026f;
        marks.push_back({place(-h, 0.0f), place(h, 0.0f)});
        // The fixed seed repeats the same runes on each run. Adding or reordering draws here
        // changes the runes that follow.
        int kind = rng.below(4);
        float side = rng.below(2) ? 1.0f : -1.0f;
        float at = rng.range(-0.4f, 0.6f) * h;
        marks.push_back({place(at, 0.0f), place(at + 0.6f * h, side * 0.018f)});
        // Kinds 0 and 1 have a single branch, kind 2 adds one on the other side, and kind 3 one
        // more from the tip.
        if (kind >= 2) marks.push_back({place(at - 0.5f * h, 0.0f), place(at - 1.1f * h, -side * 0.016f)});
        if (kind == 3) marks.push_back({place(h, 0.0f), place(h * 0.5f, side * 0.016f)});
    }
    auto runeSdf = c.cached([&](float x, float y) {
        // Only the band between the rings holds runes.
        float ring = std::fabs(std::hypot(x, y - cy) - (R - 0.045f));
        // Marks reach less than 0.04 from the band's middle, so past 0.15 the glow has faded and a
        // rough distance will do, without the loop over the marks.
        if (ring > 0.15f) return ring;
        float d = 1e9f;
        for (const auto& m : marks) d = std::min(d, shape::segment(x, y, m[0].x, m[0].y, m[1].x, m[1].y));
        return d;
    });
    Box ringBox = {-R - 0.1f, cy - R - 0.1f, R + 0.1f, cy + R + 0.1f};
    c.glow([&](float x, float y) { return runeSdf(x, y) - 0.004f; }, rgb(90, 140, 255), 0.02f, 0.5f, ringBox);
    c.fill([&](float x, float y) { return runeSdf(x, y) - 0.0045f; }, rgb(200, 220, 255), 1.0f, ringBox);
    // An eight-pointed star of two squares inside the inner ring.
    const float s = (R - 0.09f) * 0.96f;
    for (int k = 0; k < 2; ++k) {
        float rot = k * 0.7853982f;
        auto square = [=](float x, float y) {
            float px = x, py = y - cy;
            float rx = px * std::cos(rot) + py * std::sin(rot), ry = -px * std::sin(rot) + py * std::cos(rot);
            // Half the side of a square whose corners lie at radius s, about 0.547, just inside
            // the inner gold ring at 0.57.
            float half = s * 0.7071f;
            return std::fabs(std::max(std::fabs(rx), std::fabs(ry)) - half);
        };
        c.glow([=](float x, float y) { return square(x, y) - 0.003f; }, rgb(90, 130, 255), 0.02f, 0.3f, ringBox);
        goldLine(c, square, 0.0028f, 0.0025f, 0.0f, ringBox);
    }
    // The four elements at the quarters of the ring, and the crescent sun in the middle.
    const Element order[4] = {Element::Earth, Element::Wind, Element::Water, Element::Fire};
    for (int i = 0; i < 4; ++i) {
        float a = 1.5707963f - 1.5707963f * i;  // top, right, bottom, left
        gem(c, (R - 0.045f) * std::cos(a), cy + (R - 0.045f) * std::sin(a), 0.05f, elementColour(order[i]));
    }
    crescentEmblem(c, 0.0f, cy, 0.22f);
    // "Loading..." under the circle.
    FontFace face("DejaVuSerif-Bold.ttf");
    if (!face.ok()) return RgbImage();
    // 1024 mask pixels per unit against the canvas's 256, so the letters are traced four times as
    // finely as they are shown.
    const float pixelsPerUnit = 4.0f * size / 2.0f;
    int baseline = 0;
    Mask text = face.line("Loading...", 0.15f * pixelsPerUnit, 0.01f * pixelsPerUnit, 40, &baseline);
    DistanceField field(text);
    const float baseY = -0.86f;
    auto d = [&](float x, float y) {
        // Centres the text on x = 0 and flips y, as mask rows count downwards: a point 0.1 above
        // baseY reads 102.4 rows above the baseline. The division returns the distance to canvas
        // units, which the fills below expect.
        return field.sample(x * pixelsPerUnit + text.width * 0.5f, baseline - (y - baseY) * pixelsPerUnit) /
               pixelsPerUnit;
    };
    Box textBox = {-0.8f, -1.0f, 0.8f, -0.6f};
    // Widening the letters by 0.012, about three pixels, makes the dark rim; it must come before
    // the gold fill, which would otherwise be hidden.
    c.fill([&](float x, float y) { return d(x, y) - 0.012f; }, rgb(20, 12, 30), 1.0f, textBox);
    c.fill(
        d,
        [&](float, float y) {
            // The gradient starts at the baseline, so the tail of the g, below it, keeps the
            // darkest gold.
            return mix(rgb(232, 150, 50), rgb(255, 240, 180), std::clamp((y - baseY) / 0.11f, 0.0f, 1.0f));
        },
        1.0f, textBox);
    return c.toImage(0.35f);
}

}  // namespace gen
