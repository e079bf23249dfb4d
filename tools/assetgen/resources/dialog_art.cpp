// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialog_art.h"

#include <algorithm>
#include <cmath>

#include "kit/rng.h"
#include "kit/text_renderer.h"

namespace gen {

namespace {

// Paints the dialog's background, its button faces and the program icon pixel by pixel, with y
// growing downwards. The background is built back to front: night scene, stone panel, frame, then
// text blended through rendered masks. The icon is described as a function over the unit square,
// which iconArt samples at a given size and programIcon turns into masked, palette-reduced images.
// Nothing is kept between calls; the helpers work on the image they are given.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// The mask value, 0 to 255, serves as coverage, and (x0, y0) is where the mask's top left corner
// lands. Colours are on the 0 to 255 scale.
void drawText(RgbImage& img, const Mask& m, int x0, int y0, float r, float g, float b) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) img.blend(x0 + x, y0 + y, r, g, b, m.get(x, y) / 255.0f);
}

// Text with a soft dark shadow, for legibility over art.
void drawShadowedText(RgbImage& img, const Mask& m, int x0, int y0, float r, float g, float b) {
    drawText(img, m, x0 + 1, y0 + 2, 10, 8, 20);
    drawText(img, m, x0, y0, r, g, b);
}

void fillCircle(RgbImage& img, float cx, float cy, float radius, float r, float g, float b, float alpha) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            img.blend(x, y, r, g, b, clamp01(radius - d + 0.5f) * alpha);
        }
}

// A night scene: sky gradient with stars, a crescent moon, mountain ranges
// and a wizard's tower with a lit window, seen from the left panel's edge.
void paintScene(RgbImage& img, int x0, int x1, int h) {
    // Stars and ridges draw from this one generator in turn, so changing the number of stars also
    // changes the shape of the mountains.
    Rng rng(103);
    for (int y = 0; y < h; ++y) {
        float t = y / static_cast<float>(h);
        for (int x = x0; x < x1; ++x) {
            // The moon's bite repeats this gradient further down; change both together or the bite
            // will show as a patch.
            float r = 20 + 70 * t, g = 18 + 40 * t, b = 60 + 60 * t;
            img.set(x, y, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
        }
    }
    for (int i = 0; i < 140; ++i) {
        int x = x0 + rng.below(x1 - x0), y = rng.below(h * 6 / 10);
        float bright = rng.range(120, 255);
        img.blend(x, y, bright, bright, bright * 0.95f + 10, 1.0f);
    }
    // Crescent moon.
    float mx = x0 + (x1 - x0) * 0.72f, my = h * 0.14f;  // above the wide screens' column
    fillCircle(img, mx, my, 26, 250, 236, 190, 1.0f);
    // The bite out of the moon takes the sky's colour behind it.
    for (int y = static_cast<int>(my - 32); y <= static_cast<int>(my + 20); ++y) {
        float t = y / static_cast<float>(h);
        for (int x = static_cast<int>(mx - 14); x <= static_cast<int>(mx + 37); ++x) {
            // The bite is a disc of radius 24 centred 11 right of and 6 above the moon's centre,
            // which leaves the crescent lit at the lower left. The loop limits enclose that disc
            // with a little to spare.
            float d = std::sqrt((x - mx - 11) * (x - mx - 11) + (y - my + 6) * (y - my + 6));
            img.blend(x, y, 20 + 70 * t, 18 + 40 * t, 60 + 60 * t, clamp01(24 - d + 0.5f));
        }
    }
    // Three mountain ranges, farther ones paler.
    const float colours[3][3] = {{70, 60, 110}, {45, 40, 80}, {22, 20, 40}};
    // Farthest range first: each one fills down to the bottom edge, so the nearer, lower ones must
    // come later to cover it.
    for (int layer = 0; layer < 3; ++layer) {
        float base = h * (0.55f + 0.12f * layer);
        float phase = rng.range(0, 6.28f);
        for (int x = x0; x < x1; ++x) {
            float u = (x - x0) / 40.0f;
            // The three waves add up to at most 50 pixels either way. With a height of 307 the
            // farthest range has its base near 169, so its peaks stay below row 118.
            float top = base - 30 * std::sin(u * (0.6f + 0.3f * layer) + phase) - 14 * std::sin(u * 2.3f + phase * 2) -
                        6 * std::sin(u * 5.1f);
            for (int y = static_cast<int>(top); y < h; ++y)
                img.set(x, y, static_cast<std::uint8_t>(colours[layer][0]),
                        static_cast<std::uint8_t>(colours[layer][1]), static_cast<std::uint8_t>(colours[layer][2]));
        }
    }
    // The tower on the nearest ridge.
    int tx = x0 + (x1 - x0) * 35 / 100, ty = h * 38 / 100;
    for (int y = ty; y < h; ++y) {
        // The wall widens by a pixel on each side every 14 rows, from a half width of 12 at the
        // top.
        int half = 12 + (y - ty) / 14;
        for (int x = tx - half; x <= tx + half; ++x) img.set(x, y, 14, 12, 26);
    }
    for (int y = ty - 30; y < ty; ++y) {  // roof
        // The roof grows from a point to a half width of 17 just above the wall, overhanging its
        // 12 as eaves.
        int half = (y - (ty - 30)) * 18 / 30;
        for (int x = tx - half; x <= tx + half; ++x) img.set(x, y, 14, 12, 26);
    }
    fillCircle(img, tx, ty + 22, 4, 255, 200, 90, 1.0f);
    // The faint halo goes over the window; its radius of 11 keeps it within the wall, whose half
    // width there is 13.
    fillCircle(img, tx, ty + 22, 11, 255, 190, 80, 0.25f);
}

}  // namespace

RgbImage dialogBackground() {
    const int w = 497, h = 307, panel = 200;
    RgbImage img(w, h);
    // The scene covers only the columns right of the panel; the loop below fills the rest.
    paintScene(img, panel, w, h);
    // The left panel: dark stone with a lighter rim.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < panel; ++x) {
            float t = y / static_cast<float>(h);
            // The remainder term adds a fixed grain of 0 to 4.8 to the stone. v stays below 49, so
            // even the blue channel at 1.3 times fits a byte.
            float v = 34 + 10 * t + ((x * 7 + y * 13) % 17) * 0.3f;
            img.set(x, y, static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v * 0.9f),
                    static_cast<std::uint8_t>(v * 1.3f));
        }
    for (int y = 0; y < h; ++y)
        for (int x = panel - 4; x < panel; ++x) img.set(x, y, 150, 120, 60);
    // The frame is drawn after scene and panel because both run right to the image's edges.
    for (int x = 0; x < w; ++x)
        for (int t = 0; t < 2; ++t) {
            img.set(x, t, 150, 120, 60);
            img.set(x, h - 1 - t, 150, 120, 60);
        }
    for (int y = 0; y < h; ++y)
        for (int t = 0; t < 2; ++t) {
            img.set(t, y, 150, 120, 60);
            img.set(w - 1 - t, y, 150, 120, 60);
        }
    TextRenderer heading("DejaVuSerif-Bold.ttf");
    Mask l1 = heading.render("Choose your", 17);
    Mask l2 = heading.render("screen properties", 17);
    drawShadowedText(img, l1, (panel - l1.width) / 2, 22, 240, 210, 130);
    drawShadowedText(img, l2, (panel - l2.width) / 2, 44, 240, 210, 130);
    TextRenderer small("DejaVuSans.ttf");
    Mask res = small.render("Resolution", 11);
    Mask depth = small.render("Colour depth", 11);
    drawText(img, res, 50, 72, 180, 170, 200);
    drawText(img, depth, 50, 170, 180, 170, 200);
    // The wide screens' buttons stand in the scene, right of the tower.
    Mask wide = small.render("Wide screens", 11);
    drawShadowedText(img, wide, 361, 86, 225, 215, 240);
    TextRenderer logo("DejaVuSerif-Bold.ttf");
    Mask name = logo.render("Vorthanix", 40);
    // Centred over the scene alone, not the whole image, with 18 pixels left below.
    drawShadowedText(img, name, panel + (w - panel - name.width) / 2, h - name.height - 18, 250, 220, 140);
    return img;
}

RgbImage buttonFace(const char* label) {
    const int w = 137, h = 24;
    RgbImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by h - 1 lets the last row reach t = 1, so v runs from exactly 80 down to
            // 40.
            float t = y / static_cast<float>(h - 1);
            float v = 80 - 40 * t;
            bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (rim)
                img.set(x, y, 170, 135, 70);
            else
                img.set(x, y, static_cast<std::uint8_t>(v * 0.8f), static_cast<std::uint8_t>(v * 0.7f),
                        static_cast<std::uint8_t>(v * 1.2f));
        }
    TextRenderer font("DejaVuSans-Bold.ttf");
    Mask m = font.render(label, 13);
    drawText(img, m, (w - m.width) / 2, (h - m.height) / 2, 245, 225, 170);
    return img;
}

namespace {

float disc(float u, float v, float cu, float cv, float r) { return std::hypot(u - cu, v - cv) - r; }

// Inside the triangle abc (any winding)?
bool inTriangle(float u, float v, const float* a, const float* b, const float* c) {
    // The sign tells on which side of the edge p-q the point lies. Inside, all three signs agree,
    // positive or negative depending on the winding; zero fits both, so the edges count as inside.
    auto side = [&](const float* p, const float* q) { return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0]); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

// The icon's picture at a point of the unit square (v down): a night-blue
// seal in a gold ring with the crescent moon of the title and the dialog,
// and the wizard in his pointed hat with his staff. False outside the seal.
bool iconColour(float u, float v, float* rgb) {
    auto set = [rgb](float r, float g, float b) { rgb[0] = r, rgb[1] = g, rgb[2] = b; };
    const float d = disc(u, v, 0.5f, 0.5f, 0.47f);
    if (d > 0) return false;
    const float t = std::hypot(u - 0.5f, v - 0.5f) / 0.47f;
    set(34 - 20 * t, 36 - 20 * t, 96 - 50 * t);
    if (std::max(disc(u, v, 0.36f, 0.36f, 0.22f), -disc(u, v, 0.45f, 0.29f, 0.19f)) < 0) set(250, 226, 146);
    const float hatTip[2] = {0.72f, 0.14f}, hatL[2] = {0.52f, 0.45f}, hatR[2] = {0.82f, 0.45f};
    const float robeL[2] = {0.47f, 0.88f}, robeR[2] = {0.88f, 0.88f}, neck[2] = {0.67f, 0.42f};
    const float beardL[2] = {0.60f, 0.46f}, beardR[2] = {0.74f, 0.46f}, beardTip[2] = {0.67f, 0.66f};
    if (inTriangle(u, v, neck, robeL, robeR)) set(64, 92, 214);
    if (std::fabs(u - 0.67f) < 0.025f && v > 0.6f && v < 0.88f) set(236, 196, 90);
    if (inTriangle(u, v, hatTip, hatL, hatR) || std::hypot((u - 0.67f) / 0.19f, (v - 0.455f) / 0.035f) < 1)
        set(56, 80, 200);
    if (inTriangle(u, v, beardL, beardR, beardTip)) set(236, 236, 228);
    if (std::fabs(u - 0.43f) < 0.022f && v > 0.5f && v < 0.9f) set(150, 100, 50);
    if (disc(u, v, 0.43f, 0.48f, 0.05f) < 0) set(150, 230, 255);
    // The gold ring comes last so that it also covers whatever reaches the rim, such as the robe's
    // lower corners.
    if (d > -0.06f) set(214, 170, 76);
    return true;
}

}  // namespace

// Pixels without a sample inside the seal keep the black and zero alpha set here at the start.
IconArt iconArt(int s) {
    const int kSamples = 4;
    IconArt art;
    art.colour = RgbImage(s, s, 0, 0, 0);
    art.alpha.assign(static_cast<std::size_t>(s) * s, 0);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // Supersampled: the colour is the mean of the samples inside the
            // seal, the coverage their share.
            float sum[3] = {0, 0, 0};
            int inside = 0;
            for (int k = 0; k < kSamples * kSamples; ++k) {
                float c[3];
                // The 16 samples sit at the centres of a 4 by 4 grid in the pixel, at offsets
                // 0.125, 0.375, 0.625 and 0.875, scaled to the unit square.
                const float u = (x + (k % kSamples + 0.5f) / kSamples) / s,
                            v = (y + (k / kSamples + 0.5f) / kSamples) / s;
                if (!iconColour(u, v, c)) continue;
                ++inside;
                for (int j = 0; j < 3; ++j) sum[j] += c[j];
            }
            // Also keeps the averages below from dividing by zero.
            if (inside == 0) continue;
            // Half coverage, 8 of 16, gives 127.5, which lround takes up to 128, just enough for
            // programIcon's mask; 7 of 16 gives 112 and is left out.
            art.alpha[static_cast<std::size_t>(y) * s + x] =
                static_cast<std::uint8_t>(std::lround(255.0f * inside / (kSamples * kSamples)));
            art.colour.set(x, y, static_cast<std::uint8_t>(sum[0] / inside), static_cast<std::uint8_t>(sum[1] / inside),
                           static_cast<std::uint8_t>(sum[2] / inside));
        }
    return art;
}

std::vector<IconImage> programIcon() {
    std::vector<IconImage> icons;
    // The size 32 appears twice because the first image is reduced to 16 colours and the second to
    // 256.
    const int sizes[4] = {32, 32, 64, 128};
    for (int i = 0; i < 4; ++i) {
        IconArt art = iconArt(sizes[i]);
        IconImage icon;
        // The icon's mask keeps the pixels that are at least half covered;
        // the ones it leaves out stay black.
        for (std::size_t p = 0; p < art.alpha.size(); ++p) {
            bool out = art.alpha[p] < 128;
            icon.transparent.push_back(out ? 1 : 0);
            // Blackened before quantize runs, so the colours of left-out rim pixels never reach
            // it. The pixels are stored as three bytes each, hence p * 3.
            if (out) std::fill_n(&art.colour.pixels[p * 3], 3, std::uint8_t{0});
        }
        icon.image = quantize(art.colour, i == 0 ? 16 : 256);
        icons.push_back(icon);
    }
    return icons;
}

}  // namespace gen
