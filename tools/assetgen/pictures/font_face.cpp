// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {
// Reads glyph bitmaps and font metrics from a FreeType face and assembles lines of text from them.
// The methods check font_.ok() first, so a font that did not open yields false, zero or an empty
// result. The em size is state held by the shared face: glyph sets it before loading, and line
// sets it before asking for kerning. line works in two passes, placing glyphs along a pen and then
// merging their bitmaps into one mask.
FT_Face asFace(void* f) { return static_cast<FT_Face>(f); }

// FreeType takes sizes in 64ths of a point, and 72 dpi makes a point one pixel: 10.5 pixels become
// 672.
void setSize(FT_Face face, float w, float h) {
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(w * 64)), static_cast<FT_F26Dot6>(std::lround(h * 64)),
                     72, 72);
}
}  // namespace

bool FontFace::hasGlyph(unsigned codepoint) const {
    return font_.ok() && FT_Get_Char_Index(asFace(font_.handle()), codepoint) != 0;
}

float FontFace::ascender() const {
    return font_.ok() ? static_cast<float>(asFace(font_.handle())->ascender) / asFace(font_.handle())->units_per_EM
                      : 0.0f;
}

float FontFace::descender() const {
    return font_.ok() ? -static_cast<float>(asFace(font_.handle())->descender) / asFace(font_.handle())->units_per_EM
                      : 0.0f;
}

FontFace::Glyph FontFace::glyph(unsigned codepoint, float emWidth, float emHeight) const {
    Glyph g;
    if (!font_.ok()) return g;
    FT_Face face = asFace(font_.handle());
    setSize(face, emWidth, emHeight);
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return g;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    g.mask.width = static_cast<int>(bmp.width);
    g.mask.height = static_cast<int>(bmp.rows);
    g.mask.coverage.resize(static_cast<std::size_t>(g.mask.width) * g.mask.height);
    // Bitmap rows are pitch bytes apart, which can exceed the width; the mask packs them without
    // padding.
    for (unsigned r = 0; r < bmp.rows; ++r)
        for (unsigned c = 0; c < bmp.width; ++c)
            g.mask.coverage[r * bmp.width + c] = bmp.buffer[static_cast<long>(r) * bmp.pitch + c];
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    g.advance = face->glyph->advance.x / 64.0f;
    return g;
}

// With an unopened font it returns before writing *baseline, so the caller's value stays.
Mask FontFace::line(const std::string& text, float em, float tracking, int margin, int* baseline) const {
    Mask m;
    if (!font_.ok()) return m;
    FT_Face face = asFace(font_.handle());
    // Lay the glyphs out first, then paint them into a mask that fits.
    struct Placed {
        Glyph g;
        float x;
    };
    std::vector<Placed> placed;
    float pen = 0.0f;
    FT_UInt previous = 0;
    // Unsigned, so that Latin-1 bytes from 128 up reach FreeType as 128 to 255 and not as negative
    // values.
    for (unsigned char c : text) {
        FT_UInt index = FT_Get_Char_Index(face, c);
        setSize(face, em, em);
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) pen += k.x / 64.0f;
        }
        Glyph g = glyph(c, em, em);
        placed.push_back({g, pen});
        pen += g.advance + tracking;
        previous = index;
    }
    int ascent = static_cast<int>(std::ceil(ascender() * em)), descent = static_cast<int>(std::ceil(descender() * em));
    int minX = 0, maxX = static_cast<int>(std::ceil(pen));
    for (const auto& p : placed) {
        int x = static_cast<int>(std::floor(p.x)) + p.g.left;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + p.g.mask.width);
    }
    m.width = maxX - minX + 2 * margin;
    m.height = ascent + descent + 2 * margin;
    m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    *baseline = margin + ascent;
    for (const auto& p : placed) {
        // Subtracting minX makes room for a glyph that overhangs on the left: with left = -2 at
        // pen 0, minX = -2 and margin 48, x0 is 48.
        int x0 = static_cast<int>(std::floor(p.x)) + p.g.left - minX + margin, y0 = *baseline - p.g.top;
        for (int y = 0; y < p.g.mask.height; ++y)
            for (int x = 0; x < p.g.mask.width; ++x) {
                int tx = x0 + x, ty = y0 + y;
                if (tx < 0 || ty < 0 || tx >= m.width || ty >= m.height) continue;
                std::uint8_t& d = m.coverage[static_cast<std::size_t>(ty) * m.width + tx];
                // Neighbouring bitmaps can overlap; the maximum keeps the earlier glyph's coverage
                // where the later one is blank.
                d = std::max(d, p.g.mask.get(x, y));
            }
    }
    return m;
}

}  // namespace gen
