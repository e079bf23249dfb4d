// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/front_end_art.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "pictures/canvas.h"
#include "pictures/distance_field.h"
#include "pictures/font_face.h"
#include "pictures/night_scene.h"
#include "pictures/ornaments.h"

namespace gen {

namespace {

using shape::circle;
using shape::cubic;
using shape::polygon;
using shape::roundBox;
using shape::segment;

// Where the menu shows each picture, in front-end units (left, bottom, right, top).
const Box kTitleRect = {-0.7f, -0.65f, 0.7f, 0.75f};
const Box kMenuRects[3] = {{-1.0f, -0.6f, 0.0f, 0.4f}, {-0.6f, -0.8f, 0.6f, 0.6f}, {0.0f, -0.6f, 1.0f, 0.6f}};

// The logo: letters from a large mask, measured in front-end units.
class Logo {
public:
    Logo(const std::string& text, float width, float maxCapHeight, float baseY, float pixelsPerUnit) : baseY_(baseY) {
        FontFace face("DejaVuSerif-Bold.ttf");
        if (!face.ok()) return;
        const float tracking = 0.06f;  // of the em
        int baseline = 0;
        Mask probe = face.line(text, 100.0f, 100.0f * tracking, 0, &baseline);
        float em = 100.0f * width * pixelsPerUnit / probe.width;
        em = std::min(em, maxCapHeight * pixelsPerUnit / 0.73f);
        Mask m = face.line(text, em, em * tracking, 48, &baseline_);
        unitsPerPixel_ = 1.0f / pixelsPerUnit;
        capHeight_ = 0.73f * em * unitsPerPixel_;
        centreX_ = m.width * 0.5f;
        field_ = std::make_unique<DistanceField>(m);
    }
    bool ok() const { return field_ != nullptr; }
    float capHeight() const { return capHeight_; }
    // Signed distance in front-end units.
    float distance(float x, float y) const {
        float mx = x / unitsPerPixel_ + centreX_, my = baseline_ - (y - baseY_) / unitsPerPixel_;
        return field_->sample(mx, my) * unitsPerPixel_;
    }

private:
    float baseY_;
    int baseline_ = 0;
    float unitsPerPixel_ = 1.0f;
    float capHeight_ = 0.0f;
    float centreX_ = 0.0f;
    std::unique_ptr<DistanceField> field_;
};

Colour clampColour(Colour c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)};
}

// Gold with a bright upper half and a darker reflected lower half.
Colour metal(float u) {
    if (u > 0.5f) return mix(rgb(238, 172, 56), rgb(255, 244, 196), (u - 0.5f) / 0.5f);
    return mix(rgb(232, 164, 60), rgb(140, 70, 18), u / 0.5f);
}

const float kLogoBaseY = 0.535f;

// The name's letters, made once at four times the title picture's resolution.
const Logo& titleLogo() {
    static const Logo made("VORTHANIX", 1.26f, 0.15f, kLogoBaseY, 4.0f * 512 / (kTitleRect.right - kTitleRect.left));
    return made;
}

// The gilded name and the divider under it, in screen units, over whatever
// the canvas holds.
void paintTitle(Canvas& c) {
    const float baseY = kLogoBaseY;
    const Logo& logo = titleLogo();
    const float cap = logo.capHeight();
    auto d = [&](float x, float y) { return logo.distance(x, y); };
    Box band = {-0.7f, 0.455f, 0.7f, 0.75f};
    // A soft shadow below and to the right, a dark rim, then the gilded letters.
    c.fill([&](float x, float y) { return d(x - 0.007f, y + 0.009f) - 0.011f; }, rgb(6, 3, 2), 0.9f, band);
    c.fill([&](float x, float y) { return d(x, y) - 0.0075f; }, rgb(46, 22, 6), 1.0f, band);
    const float e = 0.0015f;
    c.fill(
        d,
        [&](float x, float y) {
            float u = std::clamp((y - baseY) / cap, 0.0f, 1.0f);
            Colour base = metal(u);
            // Bevel: the rim of each stroke catches light from the top left.
            float gx = d(x + e, y) - d(x - e, y), gy = d(x, y + e) - d(x, y - e);
            float len = std::hypot(gx, gy);
            float facing = len > 0 ? (-0.6f * gx + 0.8f * gy) / len : 0.0f;
            float rim = 1.0f - shape::smoothstep(0.0f, 0.011f, -d(x, y));
            Colour lit = facing > 0 ? mix(base, rgb(255, 255, 235), facing * rim * 0.75f)
                                    : mix(base, rgb(70, 30, 6), -facing * rim * 0.6f);
            return clampColour(lit);
        },
        1.0f, band);
    // A thin inner line gives the letters an engraved edge.
    c.fill([&](float x, float y) { return std::fabs(d(x, y) + 0.0055f) - 0.0009f; }, rgb(255, 236, 170), 0.5f, band);

    // The divider under the name: a tapering gold line with a crescent sun.
    const float divY = 0.488f;
    auto divider = [&](float x, float y) {
        float t = std::min(1.0f, std::fabs(x) / 0.6f);
        float half = 0.0055f * (1.0f - t * t) + 0.0008f;
        return std::max(std::fabs(y - divY) - half, std::fabs(x) - 0.6f);
    };
    c.fill([&](float x, float y) { return divider(x, y) - 0.003f; }, rgb(46, 22, 6), 1.0f, band);
    c.fill(
        divider, [&](float x, float) { return mix(rgb(255, 236, 160), rgb(200, 130, 40), std::fabs(x) / 0.6f); }, 1.0f,
        band);
    crescentEmblem(c, 0.0f, divY, 0.026f);
}

// The title screen's frame, in screen units: drawn into whichever decoration
// rectangle is being painted; each piece belongs to one decoration.
void sidePiece(Canvas& c, float side, Element upper, Element lower) {
    const float px = 0.82f * side;
    auto X = [side](float x) { return x * side; };
    // The staff: a gold rod between two medallions, with fine rails beside it.
    goldLine(
        c, [=](float x, float y) { return segment(x, y, px, -0.46f, px, 0.26f); }, 0.0045f, 0.002f, 0.02f,
        boxAround({{px, -0.46f}, {px, 0.26f}}, 0.2f));
    for (float off : {-0.022f, 0.022f})
        goldLine(
            c, [=](float x, float y) { return segment(x, y, px + off, -0.40f, px + off, 0.20f); }, 0.0016f, 0.0015f,
            0.0f, boxAround({{px + off, -0.40f}, {px + off, 0.20f}}, 0.02f));
    // Vines sweeping from the staff towards the buttons, curling at their ends.
    for (float dir : {1.0f, -1.0f}) {
        std::vector<Point> vine = cubic({px, -0.10f}, {X(0.64f), -0.10f}, {X(0.60f), -0.10f + 0.17f * dir},
                                        {X(0.46f), -0.10f + 0.15f * dir}, 28);
        // Curl inwards at the end: upwards for the upper vine, downwards for the lower.
        shape::curl(vine, 0.03f, 4.2f, static_cast<int>(dir * side * -1.0f) >= 0 ? 1 : -1);
        shape::Path vinePath(vine, 0.2f);
        goldLine(
            c, [&](float x, float y) { return vinePath.line(x, y); }, 0.0032f, 0.002f, 0.016f, boxAround(vine, 0.16f));
        // A leaf on each vine, pointed and lying along it.
        Point a = vine[12], b = vine[16];
        float len = std::hypot(b.x - a.x, b.y - a.y);
        float tx = (b.x - a.x) / len, ty = (b.y - a.y) / len;
        float nx = -ty * dir * -side, ny = tx * dir * -side;  // away from the gap between the vines
        Point at = {vine[14].x + nx * 0.02f, vine[14].y + ny * 0.02f};
        const float half = 0.022f, width = 0.008f;
        const float r = (half * half + width * width) / (2 * width), off = r - width;
        Canvas::Sdf leaf = [=](float x, float y) {
            float u = (x - at.x) * (tx * 0.8f + nx * 0.6f) + (y - at.y) * (ty * 0.8f + ny * 0.6f);
            float v = (x - at.x) * (-(ty * 0.8f + ny * 0.6f)) + (y - at.y) * (tx * 0.8f + nx * 0.6f);
            return std::max(std::hypot(u, v + off), std::hypot(u, v - off)) - r;
        };
        goldShape(c, leaf, 0.002f, boxAround({at}, 0.05f));
    }
    gem(c, px, -0.10f, 0.032f, rgb(230, 200, 255));
    roundGem(c, px, 0.30f, 0.038f, elementColour(upper));
    roundGem(c, px, -0.50f, 0.038f, elementColour(lower));
}

void centrePiece(Canvas& c) {
    const float hx = 0.33f, hy = 0.235f;
    // A dark plate behind the buttons, and its double gold frame.
    c.fill([=](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, hx, hy, 0.04f); },
           [=](float, float y) { return mix(rgb(8, 6, 18), rgb(24, 18, 48), (y + hy) / (2 * hy)); });
    goldLine(
        c, [=](float x, float y) { return std::fabs(roundBox(x, y, 0.0f, 0.0f, hx, hy, 0.04f)); }, 0.0042f, 0.002f,
        0.02f);
    goldLine(
        c, [=](float x, float y) { return std::fabs(roundBox(x, y, 0.0f, 0.0f, hx - 0.022f, hy - 0.022f, 0.025f)); },
        0.0016f, 0.0015f, 0.0f);
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) gem(c, sx * (hx - 0.006f), sy * (hy - 0.006f), 0.024f, rgb(230, 200, 255));
    // Crest: the crescent sun on the frame, with scrolls to either side.
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Point> scroll = cubic({side * 0.045f, hy + 0.055f}, {side * 0.11f, hy + 0.09f},
                                          {side * 0.20f, hy + 0.05f}, {side * 0.24f, hy + 0.012f}, 24);
        shape::Path scrollPath(scroll, 0.2f);
        goldLine(
            c, [&](float x, float y) { return scrollPath.line(x, y); }, 0.003f, 0.0018f, 0.014f,
            boxAround(scroll, 0.14f));
        c.fill([=](float x, float y) { return circle(x, y, side * 0.24f, hy + 0.012f, 0.008f); }, rgb(240, 200, 110));
    }
    crescentEmblem(c, 0.0f, hy + 0.06f, 0.05f);
    // Below the frame: the four elements in a row on a gold chain, and a finial.
    goldLine(
        c, [=](float x, float y) { return segment(x, y, -0.24f, -hy - 0.085f, 0.24f, -hy - 0.085f); }, 0.0025f, 0.0018f,
        0.012f);
    goldLine(
        c, [=](float x, float y) { return segment(x, y, 0.0f, -hy, 0.0f, -hy - 0.085f); }, 0.0025f, 0.0018f, 0.0f);
    const Element order[4] = {Element::Earth, Element::Wind, Element::Water, Element::Fire};
    for (int i = 0; i < 4; ++i) gem(c, -0.18f + 0.12f * i, -hy - 0.085f, 0.032f, elementColour(order[i]));
    std::vector<Point> finial = {{-0.03f, -hy - 0.14f}, {0.03f, -hy - 0.14f}, {0.0f, -hy - 0.23f}};
    goldLine(
        c, [=](float x, float y) { return segment(x, y, 0.0f, -hy - 0.085f, 0.0f, -hy - 0.14f); }, 0.0025f, 0.0018f,
        0.0f);
    goldShape(
        c, [=](float x, float y) { return polygon(x, y, finial); }, 0.003f);
}

// The title picture as painted, before it becomes a picture.
const Canvas& titleCanvas() {
    static const Canvas made = [] {
        Canvas c(512, 512, kTitleRect.left, kTitleRect.bottom, kTitleRect.right, kTitleRect.top);
        paintTitle(c);
        return c;
    }();
    return made;
}

constexpr float kTitleAlphaCut = 0.35f;

// Whether the title picture shows anything within a pixel of screen point (x, y).
bool titleShowsNear(float x, float y) {
    const Canvas& t = titleCanvas();
    const float fx = (x - kTitleRect.left) / (kTitleRect.right - kTitleRect.left) * t.width();
    const float fy = (kTitleRect.top - y) / (kTitleRect.top - kTitleRect.bottom) * t.height();
    const int ci = static_cast<int>(std::floor(fx)), cj = static_cast<int>(std::floor(fy));
    for (int j = cj - 1; j <= cj + 1; ++j)
        for (int i = ci - 1; i <= ci + 1; ++i)
            if (i >= 0 && j >= 0 && i < t.width() && j < t.height() && t.pixel(i, j)[3] >= kTitleAlphaCut) return true;
    return false;
}

bool insideBox(const Box& b, Point p) { return p.x > b.left && p.x < b.right && p.y > b.bottom && p.y < b.top; }

// Clears (to the transparent black) the pixels of decoration `part` that the
// title shows through, and in the side pieces those the centre piece covers:
// while the pictures fade in half transparent, every point of the screen is
// then drawn by one of them only, so their overlaps do not show.
void cutDecoration(Canvas& c, int part) {
    for (int j = 0; j < c.height(); ++j)
        for (int i = 0; i < c.width(); ++i) {
            const Point p = c.at(i, j);
            if ((part != 2 && insideBox(kMenuRects[1], p)) || titleShowsNear(p.x, p.y)) {
                float* px = c.pixel(i, j);
                px[0] = px[1] = px[2] = px[3] = 0.0f;
            }
        }
}

}  // namespace

RgbImage titlePicture() {
    if (!titleLogo().ok()) return RgbImage();
    return titleCanvas().toImage(kTitleAlphaCut);
}

RgbImage menuDecoration(int part) {
    if (part < 1 || part > 3 || !titleLogo().ok()) return RgbImage();
    // The three pictures are cut from one screen: the night scene and the
    // whole frame, open where the name (which the menu draws first) shows.
    const Box& r = kMenuRects[part - 1];
    Canvas c(512, 512, r.left, r.bottom, r.right, r.top);
    paintNightScene(c);
    sidePiece(c, -1.0f, Element::Earth, Element::Fire);
    centrePiece(c);
    sidePiece(c, 1.0f, Element::Wind, Element::Water);
    cutDecoration(c, part);
    return c.toImage(0.01f);
}

RgbImage buttonFace(bool pressed) {
    // Design units: the button is 5 wide and 1 high.
    Canvas c(256, 64, -2.5f, -0.5f, 2.5f, 0.5f);
    // The face is drawn opaque, over the title and over the world when paused:
    // the gold border runs out to the rectangle's edges, so no corner shows dark.
    const auto gold = [pressed](float, float y) {
        Colour g = mix(rgb(150, 96, 30), rgb(255, 226, 140), (y + 0.5f) / 1.0f);
        return pressed ? mix(g, rgb(255, 200, 90), 0.4f) : g;
    };
    c.fill([](float, float) { return -1.0f; }, gold);
    // A deeper gold along the outer edge frames it against a light world.
    c.fill([](float x, float y) { return -std::max(std::fabs(x) - 2.5f, std::fabs(y) - 0.5f) - 0.035f; },
           rgb(110, 66, 20));
    c.fill([](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 2.39f, 0.39f, 0.12f); }, rgb(40, 24, 10));
    const Colour top = pressed ? rgb(26, 18, 50) : rgb(78, 64, 132);
    const Colour bottom = pressed ? rgb(64, 48, 108) : rgb(28, 22, 58);
    auto panel = [](float x, float y) { return roundBox(x, y, 0.0f, 0.0f, 2.34f, 0.34f, 0.1f); };
    c.fill(panel, [&](float x, float y) {
        Colour col = mix(bottom, top, (y + 0.34f) / 0.68f);
        // A soft sheen across the upper part of a raised face; a pressed face glows from within.
        if (!pressed)
            col = mix(col, rgb(160, 150, 220), 0.22f * shape::smoothstep(0.05f, 0.3f, y));
        else
            col = mix(col, rgb(150, 90, 40), 0.25f * (1.0f - std::min(1.0f, std::hypot(x / 2.3f, y / 0.34f))));
        return col;
    });
    // Bevel: light on the upper edge and shadow on the lower (the other way round when pressed).
    auto edgeBand = [](float x, float y) {
        return std::fabs(roundBox(x, y, 0.0f, 0.0f, 2.34f, 0.34f, 0.1f) + 0.03f) - 0.025f;
    };
    Canvas::Sdf upperEdge = [=](float x, float y) { return std::max(edgeBand(x, y), 0.2f - y); };
    Canvas::Sdf lowerEdge = [=](float x, float y) { return std::max(edgeBand(x, y), y + 0.2f); };
    c.fill(pressed ? lowerEdge : upperEdge, rgb(190, 180, 255), 0.45f);
    c.fill(pressed ? upperEdge : lowerEdge, rgb(6, 4, 14), 0.5f);
    // A pressed face glows warm inside its border.
    auto border = [](float x, float y) { return std::fabs(roundBox(x, y, 0.0f, 0.0f, 2.39f, 0.39f, 0.12f)) - 0.02f; };
    if (pressed) c.glow(border, rgb(255, 150, 40), 0.06f, 0.35f);
    // Small gold diamonds at both ends, clear of the label.
    for (float side : {-1.0f, 1.0f}) {
        auto diamond = [side](float x, float y) { return (std::fabs(x - side * 2.05f) * 0.8f + std::fabs(y)) - 0.13f; };
        c.fill([&](float x, float y) { return diamond(x, y) - 0.03f; }, rgb(20, 12, 6));
        c.fill(diamond, pressed ? rgb(255, 210, 110) : rgb(226, 176, 80));
    }
    return c.toImage(0.5f);
}

RgbImage cursorPicture(bool pressed) {
    // Design units are pixels with y up from the bottom row; the tip sits at the top-left pixel.
    Canvas c(32, 32, 0.0f, 0.0f, 32.0f, 32.0f);
    std::vector<Point> arrow = {{1.0f, 31.0f}, {1.0f, 7.0f},   {7.0f, 12.5f}, {11.5f, 3.0f},
                                {15.5f, 5.0f}, {11.0f, 14.0f}, {19.0f, 14.0f}};
    if (pressed)  // pressed: a little smaller towards the tip
        for (auto& p : arrow) p = {1.0f + (p.x - 1.0f) * 0.88f, 31.0f - (31.0f - p.y) * 0.88f};
    auto body = [&](float x, float y) { return polygon(x, y, arrow); };
    // A dark outline over two texels wide, so that it survives being drawn
    // smaller than its 32 texels with nearest sampling.
    c.fill([&](float x, float y) { return body(x, y) - 2.2f; }, pressed ? rgb(44, 12, 2) : rgb(14, 10, 22));
    c.fill(body, [&](float x, float y) {
        float t = std::clamp(((x - 1.0f) + (31.0f - y)) / 30.0f, 0.0f, 1.0f);
        return pressed ? mix(rgb(255, 252, 220), rgb(255, 120, 30), t) : mix(rgb(255, 244, 190), rgb(214, 140, 40), t);
    });
    // A highlight along the left edge.
    c.fill([&](float x,
               float y) { return std::max(segment(x, y, 2.6f, 27.5f, 2.6f, 11.0f) - 0.6f, body(x, y) + 0.8f); },
           rgb(255, 255, 255), 0.8f);
    return c.toImage(0.5f);
}

}  // namespace gen
