// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/element_symbols.h"

#include <cmath>

#include "pictures/canvas.h"

namespace gen {

namespace {

using shape::circle;
using shape::cubic;
using shape::polygon;
using shape::polyline;
using shape::ring;

// Design space: x right, y up as the player sees the symbol, radius 1.
// Texture space (s, t) relates to it by a quarter turn and a mirror, which
// keeps distances, so signed distances carry over unchanged.
const float kRoot = 0.70710678f;
// Converts a texture point to the player's coordinates before asking f. The texture point (0.5,
// 0.5) becomes (0, 0.707), so the player's up runs along the texture's diagonal. Use it inside
// cached, not around it: the cache answers at the canvas's own pixel centres, in texture
// coordinates.
Canvas::Sdf seen(Canvas::Sdf f) {
    return [f](float s, float t) { return f((t - s) * kRoot, (s + t) * kRoot); };
}
Canvas::Paint seen(Canvas::Paint f) {
    return [f](float s, float t) { return f((t - s) * kRoot, (s + t) * kRoot); };
}

// A spiral end: from `start` heading along +x, curling up (dir 1) or down (-1).
std::vector<Point> swirl(Point start, float length, float radius, int dir) {
    std::vector<Point> pts;
    for (int i = 0; i <= 12; ++i) pts.push_back({start.x + length * i / 12.0f, start.y});
    // The centre lies one radius above or below the end of the straight part, so the curl leaves
    // it without a kink. Its loop starts at 1 because i = 0 would repeat that end point. For start
    // (-0.58, 0.30), length 0.66, radius 0.20 and dir 1, the centre is (0.08, 0.50); the radius
    // shrinks to 0.09 and the curl ends at (-0.01, 0.50).
    float cx = start.x + length, cy = start.y + dir * radius;
    for (int i = 1; i <= 40; ++i) {
        float u = i / 40.0f;
        float angle = -1.5707963f + u * 4.712389f;  // three quarters of a turn
        float r = radius * (1.0f - 0.55f * u);
        pts.push_back({cx + r * std::cos(angle), cy + dir * r * std::sin(angle)});
    }
    return pts;
}

// A circle with two straight sides that meet at a tip above it. The tip must lie more than r above
// the centre, or acos has no valid angle.
std::vector<Point> dropOutline(float cx, float cy, float r, float tipY) {
    float dist = tipY - cy;
    float half = std::acos(r / dist);  // angle between the tip direction and the tangent point
    std::vector<Point> pts;
    pts.push_back({cx, tipY});
    // The arc runs clockwise from the right tangent point, under the bottom, to the left one,
    // hence the full turn taken off a1. With r = 0.44 and a tip 0.86 above the centre, half is
    // about 59 degrees, so the arc goes from 31 to -211 degrees.
    float a0 = 1.5707963f - half, a1 = 1.5707963f + half - 6.2831853f;
    for (int i = 0; i <= 48; ++i) {
        float a = a0 + (a1 - a0) * i / 48.0f;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Seven curves, each starting where the last one ended, go clockwise from the base and back to it.
// Moving a joint means changing it in both curves. The tongues end at (-0.44, 0.46), (0.08, 0.74)
// and (0.42, 0.40).
std::vector<Point> flameOutline() {
    std::vector<Point> p;
    auto add = [&](Point a, Point b, Point c, Point d) { shape::append(p, cubic(a, b, c, d, 12)); };
    add({0.0f, -0.62f}, {-0.44f, -0.62f}, {-0.56f, -0.20f}, {-0.38f, 0.10f});
    add({-0.38f, 0.10f}, {-0.32f, 0.22f}, {-0.36f, 0.36f}, {-0.44f, 0.46f});
    add({-0.44f, 0.46f}, {-0.20f, 0.38f}, {-0.14f, 0.24f}, {-0.12f, 0.14f});
    add({-0.12f, 0.14f}, {-0.18f, 0.38f}, {-0.06f, 0.58f}, {0.08f, 0.74f});
    add({0.08f, 0.74f}, {0.12f, 0.54f}, {0.22f, 0.42f}, {0.17f, 0.26f});
    add({0.17f, 0.26f}, {0.26f, 0.30f}, {0.36f, 0.32f}, {0.42f, 0.40f});
    add({0.42f, 0.40f}, {0.58f, 0.10f}, {0.46f, -0.62f}, {0.0f, -0.62f});
    return p;
}

// fill: the medallion's field, the element's colour as the town's pad wears
// it; deep: the sign, a darker shade of it; face: small light highlights.
struct Palette {
    Colour bright, deep, face;
};

Palette paletteOf(Element e) {
    switch (e) {
    case Element::Earth:
        return {rgb(255, 194, 20), rgb(140, 84, 0), rgb(255, 244, 190)};
    case Element::Wind:
        return {rgb(56, 230, 235), rgb(0, 104, 128), rgb(235, 255, 255)};
    case Element::Water:
        return {rgb(26, 77, 255), rgb(6, 26, 132), rgb(200, 228, 255)};
    case Element::Fire:
        return {rgb(255, 56, 13), rgb(140, 18, 0), rgb(255, 226, 60)};
    }
    return {};
}

void drawSign(Canvas& c, Element e, const Palette& pal) {
    switch (e) {
    case Element::Earth: {
        std::vector<Point> big = {{-0.30f, -0.34f}, {0.10f, 0.52f}, {0.62f, -0.34f}};
        std::vector<Point> small = {{-0.64f, -0.34f}, {-0.30f, 0.16f}, {0.06f, -0.34f}};
        std::vector<Point> snow = {{-0.04f, 0.22f}, {0.10f, 0.52f}, {0.24f, 0.22f},
                                   {0.17f, 0.27f},  {0.10f, 0.20f}, {0.03f, 0.27f}};
        auto mountains = [=](float x, float y) { return std::min(polygon(x, y, big), polygon(x, y, small)); };
        auto m = c.cached(seen(Canvas::Sdf(mountains)));
        c.fill(m, seen(Canvas::Paint(
                      [pal](float, float y) { return mix(pal.deep, scale(pal.deep, 0.7f), (y + 0.34f) / 0.9f); })));
        // A darker ridge line where the small peak meets the big one.
        c.fill(seen(Canvas::Sdf(
                   [=](float x, float y) { return shape::segment(x, y, -0.30f, 0.16f, -0.12f, -0.08f) - 0.025f; })),
               scale(pal.deep, 0.5f), 0.8f);
        c.fill(seen(Canvas::Sdf([=](float x, float y) { return polygon(x, y, snow); })), pal.face);
        c.fill(seen(Canvas::Sdf(
                   [](float x, float y) { return shape::roundBox(x, y, 0.0f, -0.46f, 0.62f, 0.045f, 0.045f); })),
               pal.deep);
        break;
    }
    case Element::Wind: {
        std::vector<std::vector<Point>> lines = {swirl({-0.58f, 0.30f}, 0.66f, 0.20f, 1),
                                                 swirl({-0.72f, -0.02f}, 0.98f, 0.14f, 1),
                                                 swirl({-0.46f, -0.34f}, 0.56f, 0.19f, -1)};
        auto wind = [=](float x, float y) {
            float d = 1e9f;
            for (const auto& l : lines) d = std::min(d, polyline(x, y, l));
            return d - 0.065f;
        };
        auto w = c.cached(seen(Canvas::Sdf(wind)));
        c.fill(w, seen(Canvas::Paint(
                      [pal](float x, float) { return mix(scale(pal.deep, 0.75f), pal.deep, (x + 0.8f) / 1.4f); })));
        break;
    }
    case Element::Water: {
        std::vector<Point> drop = dropOutline(0.0f, -0.18f, 0.44f, 0.68f);
        auto dropSdf = [=](float x, float y) { return polygon(x, y, drop); };
        auto dropSeen = c.cached(seen(Canvas::Sdf(dropSdf)));
        c.fill(dropSeen, seen(Canvas::Paint([pal](float, float y) {
                   return mix(pal.deep, scale(pal.deep, 0.7f), (y + 0.62f) / 1.1f);
               })));
        // A wave across the drop and a glint on its shoulder.
        std::vector<Point> wave;
        for (int i = 0; i <= 40; ++i) {
            float x = -0.34f + 0.68f * i / 40.0f;
            wave.push_back({x, -0.26f + 0.06f * std::sin(x * 12.0f)});
        }
        c.fill(seen(Canvas::Sdf(
                   [=](float x, float y) { return std::max(polyline(x, y, wave) - 0.04f, dropSdf(x, y) + 0.06f); })),
               pal.face, 0.9f);
        c.fill(seen(Canvas::Sdf([](float x, float y) {
                   return std::max({ring(x, y, 0.0f, -0.18f, 0.29f, 0.035f), x + 0.09f, -(y + 0.06f)});
               })),
               pal.face, 0.9f);
        break;
    }
    case Element::Fire: {
        std::vector<Point> outer = flameOutline();
        std::vector<Point> inner;
        for (const auto& p : outer) inner.push_back({p.x * 0.52f, -0.62f + (p.y + 0.62f) * 0.58f});
        auto outerSdf = [=](float x, float y) { return polygon(x, y, outer); };
        auto flame = c.cached(seen(Canvas::Sdf(outerSdf)));
        c.fill(flame, seen(Canvas::Paint(
                          [pal](float, float y) { return mix(pal.deep, scale(pal.deep, 0.75f), (y + 0.5f) / 0.7f); })));
        c.fill(seen(Canvas::Sdf([=](float x, float y) { return polygon(x, y, inner); })),
               seen(Canvas::Paint(
                   [pal](float, float y) { return mix(pal.face, rgb(255, 150, 20), (y + 0.6f) / 0.5f); })));
        break;
    }
    }
}

}  // namespace

RgbImage elementSymbol(Element element) {
    Canvas c(kSymbolSize, kSymbolSize, -1.0f, -1.0f, 1.0f, 1.0f);
    Palette pal = paletteOf(element);
    // The medallion, made to read at a glance over the ground it floats
    // above, seen almost edge-on and at the game's alpha: a field of the
    // element's colour with a dark rim twelve texels wide, the sign in a
    // deeper shade of it.
    c.fill([](float x, float y) { return circle(x, y, 0.0f, 0.0f, 0.95f); }, mix(rgb(14, 12, 10), pal.deep, 0.2f));
    c.fill([](float x, float y) { return circle(x, y, 0.0f, 0.0f, 0.855f); }, pal.bright);
    drawSign(c, element, pal);
    return c.toImage();
}

}  // namespace gen
