// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace gen {

namespace {
FT_Face asFace(void* f) { return static_cast<FT_Face>(f); }

// Latin-1 text: each byte is its own code point.
void drawBitmap(Mask& m, const FT_Bitmap& bmp, int left, int top) {
    for (unsigned row = 0; row < bmp.rows; ++row) {
        for (unsigned col = 0; col < bmp.width; ++col) {
            int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= m.width || y >= m.height) continue;
            std::uint8_t v = bmp.buffer[row * static_cast<unsigned>(bmp.pitch) + col];
            std::uint8_t& dst = m.coverage[static_cast<std::size_t>(y) * m.width + x];
            // Keeping the larger value lets neighbouring glyph boxes overlap without the empty
            // corner of one erasing the ink of another.
            dst = std::max(dst, v);
        }
    }
}
}  // namespace

// Advances are in 1/64 pixel and are summed before rounding up once, so fractions don't build up
// per character: 650 units give 713 / 64 = 11 pixels.
int TextRenderer::measure(const std::string& text, int pixelSize) const {
    if (!font_.ok()) return 0;
    FT_Face face = asFace(font_.handle());
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    long pen = 0;
    // The unsigned type keeps bytes above 127 as codes 128 to 255 instead of negative numbers.
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0) continue;
        pen += face->glyph->advance.x;
    }
    return static_cast<int>((pen + 63) / 64);
}

Mask TextRenderer::render(const std::string& text, int pixelSize) const {
    Mask m;
    if (!font_.ok()) return m;
    FT_Face face = asFace(font_.handle());
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    int ascent = static_cast<int>((face->size->metrics.ascender + 63) / 64);
    // FreeType gives the descender as negative below the baseline, so -300 becomes 363 / 64 = 5
    // rows.
    int descent = static_cast<int>((-face->size->metrics.descender + 63) / 64);
    // The two extra columns leave one on each side of the text, as the pen starts at 64 units, one
    // pixel in.
    m.width = measure(text, pixelSize) + 2;
    m.height = ascent + descent;
    m.coverage.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    long pen = 64;
    for (unsigned char c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        // Row `ascent` is the baseline and bitmap_top counts upwards from it: with 15 and 11 the
        // glyph starts at row 4.
        drawBitmap(m, g->bitmap, static_cast<int>(pen / 64) + g->bitmap_left, ascent - g->bitmap_top);
        pen += g->advance.x;
    }
    return m;
}

// Without a font or glyph the result is still a full-size empty cell, unlike render, which gives a
// 0 by 0 mask when the font is not ok.
Mask TextRenderer::renderGlyph(unsigned code, int pixelSize, int cellWidth, int cellHeight, int baseline) const {
    Mask m;
    m.width = cellWidth;
    m.height = cellHeight;
    m.coverage.assign(static_cast<std::size_t>(cellWidth) * cellHeight, 0);
    if (!font_.ok()) return m;
    FT_Face face = asFace(font_.handle());
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return m;
    FT_GlyphSlot g = face->glyph;
    int advance = static_cast<int>(g->advance.x / 64);
    // Centres the advance, not the ink: a cell of 16 and an advance of 9 leave 3, plus the glyph's
    // own bearing. An oversized glyph starts left of the cell and drawBitmap clips it.
    int left = (cellWidth - advance) / 2 + g->bitmap_left;
    drawBitmap(m, g->bitmap, left, baseline - g->bitmap_top);
    return m;
}

}  // namespace gen
