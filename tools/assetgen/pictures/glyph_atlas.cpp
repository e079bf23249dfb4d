// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/glyph_atlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/canvas.h"
#include "pictures/font_face.h"

namespace gen {

namespace {

// Windows-1252 for 0x80..0x9F (0: no character).
const unsigned kWestern[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                               0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                               0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Glyph geometry inside a cell, in texels. Every character steps the same
// 0.625 of a cell, so each glyph is fitted to that advance: wide letters are
// condensed and narrow ones widened until their light face is kMinInk to
// kMaxInk texels wide, about nine tenths of the 20-texel advance, which
// closes the gaps a proportional face leaves in a fixed pitch so that a
// stretched line reads as words, not as spaced-out letters. The dark rim
// round the face is one texel across (the advance has no room for more)
// and three along: buttons draw a texel about 0.7 pixels wide and 0.35
// high at a label height of 22 pixels.
const float kEmWidth = 26.0f;
const float kEmHeight = 40.0f;
const float kBaseline = 46.0f;
const float kMinInk = 18.0f;
const float kMaxInk = 18.4f;
const float kMaxWiden = 2.6f;
const int kRimX = 1;
const int kRimY = 3;
const int kSuper = 4;  // supersampling of the outlines

// The horizontal stretch that brings a glyph of ink width `ink` into the fitted range.
float fitting(unsigned cp, float ink) {
    if (ink > kMaxInk) return kMaxInk / ink;
    const bool letter = (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    if (letter && ink > 0 && ink < kMinInk) return std::min(kMaxWiden, kMinInk / ink);
    return 1.0f;
}

// Coverage (0..1) of one glyph over a cell, its ink centred in the advance.
std::vector<float> glyphCoverage(const FontFace& face, unsigned cp, int cw, int ch, float region) {
    FontFace::Glyph g = face.glyph(cp, kEmWidth * kSuper, kEmHeight * kSuper);
    g = face.glyph(cp, kEmWidth * kSuper * fitting(cp, static_cast<float>(g.mask.width) / kSuper), kEmHeight * kSuper);
    const int x0 = static_cast<int>(std::lround((region * kSuper - g.mask.width) * 0.5f));
    const int y0 = static_cast<int>(std::lround(kBaseline * kSuper)) - g.top;
    std::vector<float> cover(static_cast<std::size_t>(cw) * ch, 0.0f);
    for (int y = 0; y < g.mask.height; ++y)
        for (int x = 0; x < g.mask.width; ++x) {
            const int tx = (x0 + x) / kSuper, ty = (y0 + y) / kSuper;
            if (x0 + x >= 0 && y0 + y >= 0 && tx < cw && ty < ch)
                cover[static_cast<std::size_t>(ty) * cw + tx] += g.mask.get(x, y) / (255.0f * kSuper * kSuper);
        }
    return cover;
}

}  // namespace

unsigned atlasCodePoint(unsigned code) {
    if (code >= 32 && code < 127) return code;
    if (code >= 128 && code < 160) return kWestern[code - 128];
    return 0;
}

RgbImage glyphAtlas() {
    FontFace face("DejaVuSerif-Bold.ttf");
    if (!face.ok()) return RgbImage();
    const int cw = kAtlasCellWidth, ch = kAtlasCellHeight;
    RgbImage atlas(cw * kAtlasColumns, ch * kAtlasRows);
    const float region = kAtlasAdvance * cw;  // the part of the cell one character occupies
    const Colour top = rgb(255, 252, 240), bottom = rgb(236, 228, 206), rim = rgb(20, 12, 8);
    const float capTop = kBaseline - 0.73f * kEmHeight;
    for (int row = 0; row < kAtlasRows; ++row)
        for (int col = 0; col < kAtlasColumns; ++col) {
            const unsigned cp = atlasCodePoint(static_cast<unsigned>(kAtlasFirstCode + 16 * row + col));
            if (cp == 0 || cp == ' ' || !face.hasGlyph(cp)) continue;
            const std::vector<float> cover = glyphCoverage(face, cp, cw, ch, region);
            auto solid = [&](int i, int j) {
                return i >= 0 && j >= 0 && i < cw && j < ch && cover[static_cast<std::size_t>(j) * cw + i] > 0.5f;
            };
            // Ink stays inside the advance (the rest of the cell is empty) and a
            // texel away from the rows of the cells above and below.
            const int columns = static_cast<int>(region);
            for (int j = 1; j < ch - 1; ++j)
                for (int i = 0; i < columns; ++i) {
                    const float area = cover[static_cast<std::size_t>(j) * cw + i];
                    bool edge = area > 0.0f;
                    for (int dy = -kRimY; dy <= kRimY && !edge; ++dy)
                        for (int dx = -kRimX; dx <= kRimX && !edge; ++dx) {
                            const float ex = static_cast<float>(dx) / kRimX, ey = static_cast<float>(dy) / kRimY;
                            edge = ex * ex + ey * ey <= 1.2f && solid(i + dx, j + dy);
                        }
                    if (!edge) continue;
                    const float t = std::clamp((j - capTop) / (kBaseline - capTop), 0.0f, 1.0f);
                    const Colour c = mix(rim, mix(top, bottom, t), std::clamp(area * 1.15f, 0.0f, 1.0f));
                    atlas.set(col * cw + i, row * ch + j, static_cast<std::uint8_t>(std::lround(c.r * 255)),
                              static_cast<std::uint8_t>(std::lround(c.g * 255)),
                              static_cast<std::uint8_t>(std::lround(c.b * 255)));
                }
        }
    return atlas;
}

}  // namespace gen
