// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/ornaments.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {
// Paints gold lines, set gems and the crescent emblem onto a Canvas by handing it distance
// functions as lambdas. Layers go on from back to front: glow, dark edge, gold, stone, highlight.
// A later fill covers an earlier one, so the calls cannot be reordered. The gems take their
// setting from goldShape and the emblem its ring from goldLine, and y grows upwards throughout.
const Colour kGoldLight = rgb(255, 232, 150);
const Colour kGold = rgb(222, 170, 72);
const Colour kGoldDeep = rgb(150, 94, 30);
const Colour kEdge = rgb(28, 16, 6);

Box around(float cx, float cy, float r) { return {cx - r, cy - r, cx + r, cy + r}; }
}  // namespace

// The box starts inside out, so the first point sets all four sides; an empty list returns it
// still inverted. Points (0, 0) and (10, 5) with margin 2 give -2, -2, 12, 7.
Box boxAround(const std::vector<Point>& points, float margin) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& p : points) {
        b.left = std::min(b.left, p.x - margin);
        b.bottom = std::min(b.bottom, p.y - margin);
        b.right = std::max(b.right, p.x + margin);
        b.top = std::max(b.top, p.y + margin);
    }
    return b;
}

Colour elementColour(Element e) {
    switch (e) {
    case Element::Earth:
        return rgb(240, 182, 84);
    case Element::Wind:
        return rgb(200, 240, 255);
    case Element::Water:
        return rgb(86, 168, 255);
    case Element::Fire:
        return rgb(255, 100, 30);
    }
    return {};
}

void goldLine(Canvas& c, const Canvas::Sdf& sdf, float w, float edge, float glowRadius, const Box& bounds) {
    Canvas::Sdf line = c.cached(sdf, bounds);
    if (glowRadius > 0.0f)
        c.glow([&](float x, float y) { return line(x, y) - w - edge; }, rgb(255, 170, 60), glowRadius, 0.22f, bounds);
    // Edge before gold: this fill reaches w + edge, the next only w, which leaves a dark band of
    // width edge showing.
    c.fill([&](float x, float y) { return line(x, y) - w - edge; }, kEdge, 1.0f, bounds);
    c.fill([&](float x, float y) { return line(x, y) - w; },
           [&](float x, float y) {
               // Lighter along the middle of the line: a rounded wire.
               float across = std::min(1.0f, line(x, y) / std::max(w, 1e-6f));
               return mix(kGoldLight, kGold, across * 0.9f);
           },
           1.0f, bounds);
}

void goldShape(Canvas& c, const Canvas::Sdf& sdf, float edge, const Box& bounds) {
    c.fill([&](float x, float y) { return sdf(x, y) - edge; }, kEdge, 1.0f, bounds);
    c.fill(
        sdf,
        [&](float x, float y) {
            // Depth runs from 0 at the outline to 1 at three edge widths inside, so the mix goes
            // from 0.35 to 1. The tiny term avoids dividing by zero when edge is 0.
            float depth = std::min(1.0f, -sdf(x, y) / (edge * 3.0f + 1e-6f));
            return mix(kGoldDeep, kGoldLight, 0.35f + 0.65f * depth);
        },
        1.0f, bounds);
}

void gem(Canvas& c, float cx, float cy, float r, Colour colour) {
    Box b = around(cx, cy, r * 1.6f);
    // The factor 1/sqrt(2) turns the sum of offsets into true distance from the straight sides:
    // with r = 1, the point (1, 1) off the centre gives 0.707.
    auto diamond = [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy) - r) * 0.7071f; };
    c.glow(diamond, scale(colour, 0.8f), r * 0.35f, 0.35f, b);
    goldShape(
        c, [=](float x, float y) { return diamond(x, y) - r * 0.16f; }, r * 0.08f, b);
    // Facets: each quarter of the diamond lit differently from the top left.
    c.fill(
        diamond,
        [=](float x, float y) {
            float dx = x - cx, dy = y - cy;
            // The upper left quarter gets +0.40 and the lower right -0.35. With the centre term
            // the upper left factor reaches 1.30, hence the clamp to 1 on each channel below.
            float light = (dx < 0 ? 0.15f : -0.2f) + (dy > 0 ? 0.25f : -0.15f);
            float centre = 1.0f - std::min(1.0f, (std::fabs(dx) + std::fabs(dy)) / r);
            Colour base = scale(colour, 0.55f + light + 0.35f * centre);
            return Colour{std::min(base.r, 1.0f), std::min(base.g, 1.0f), std::min(base.b, 1.0f)};
        },
        1.0f, b);
    c.fill([=](float x, float y) { return shape::circle(x, y, cx - r * 0.25f, cy + r * 0.3f, r * 0.12f); },
           rgb(255, 255, 255), 0.85f, b);
}

void roundGem(Canvas& c, float cx, float cy, float r, Colour colour) {
    Box b = around(cx, cy, r * 1.8f);
    c.glow([=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, scale(colour, 0.7f), r * 0.4f, 0.3f, b);
    goldShape(
        c, [=](float x, float y) { return shape::circle(x, y, cx, cy, r * 1.25f); }, r * 0.08f, b);
    // This dark disc of radius r under a stone of 0.9r leaves a thin dark seam between stone and
    // gold.
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, rgb(20, 12, 8), 1.0f, b);
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r * 0.9f); },
           [=](float x, float y) {
               float d = std::hypot(x - (cx - r * 0.3f), y - (cy + r * 0.35f)) / (r * 1.6f);
               return mix(mix(colour, rgb(255, 255, 255), 0.45f), scale(colour, 0.45f), std::min(1.0f, d));
           },
           1.0f, b);
    c.fill([=](float x, float y) { return shape::circle(x, y, cx - r * 0.35f, cy + r * 0.38f, r * 0.16f); },
           rgb(255, 255, 255), 0.9f, b);
}

void crescentEmblem(Canvas& c, float cx, float cy, float r) {
    Box b = around(cx, cy, r * 1.6f);
    c.glow([=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, rgb(255, 160, 60), r * 0.25f, 0.3f, b);
    c.fill([=](float x, float y) { return shape::circle(x, y, cx, cy, r); }, rgb(14, 10, 26), 1.0f, b);
    // fabs makes the signed circle the unsigned distance goldLine expects. The gold spans 0.85r to
    // 0.99r, and glow radius 0 skips a second glow.
    goldLine(
        c, [=](float x, float y) { return std::fabs(shape::circle(x, y, cx, cy, r * 0.92f)); }, r * 0.07f, r * 0.04f,
        0.0f, b);
    // The crescent: the sun's disc with a darker disc over its upper right.
    auto crescent = [=](float x, float y) {
        // max(a, -b) keeps what is inside a but outside b. The emblem's centre gives max(-0.66r,
        // 0.26r), which is positive, so it is cut away.
        return std::max(shape::circle(x, y, cx, cy, r * 0.66f),
                        -shape::circle(x, y, cx + r * 0.22f, cy + r * 0.2f, r * 0.56f));
    };
    c.fill(
        crescent,
        [=](float x, float y) {
            float t = std::min(1.0f, std::hypot(x - cx, y - cy) / (r * 0.66f));
            return mix(rgb(255, 250, 220), rgb(255, 170, 60), t);
        },
        1.0f, b);
}

}  // namespace gen
