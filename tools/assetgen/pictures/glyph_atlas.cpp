#include "pictures/glyph_atlas.h"

#include <algorithm>
#include <cmath>

#include "pictures/canvas.h"
#include "pictures/distance_field.h"
#include "pictures/font_face.h"

namespace gen {

namespace {

// Windows-1252 for 0x80..0x9F (0: no character).
const unsigned kWestern[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Glyph geometry inside a cell, in texels. The cell is drawn 0.625 advances
// wide; the glyphs are condensed so that a line of credits (an advance of a
// third of the line height) reads naturally, and button labels, which step
// twice as far, come out broad and bold.
const float kEmWidth = 26.0f;
const float kEmHeight = 40.0f;
const float kBaseline = 47.0f;
const float kOutline = 2.0f;  // dark rim around each glyph
const int kSuper = 4;         // supersampling of the outlines

}  // namespace

unsigned atlasCodePoint(unsigned code) {
    if (code >= 32 && code < 127) return code;
    if (code >= 128 && code < 160) return kWestern[code - 128];
    return 0;
}

RgbImage glyphAtlas() {
    FontFace face("DejaVuSansMono-Bold.ttf");
    if (!face.ok()) return RgbImage();
    const int cw = kAtlasCellWidth, ch = kAtlasCellHeight;
    RgbImage atlas(cw * kAtlasColumns, ch * kAtlasRows);
    const float region = kAtlasAdvance * cw;  // the part of the cell one character occupies
    const Colour top = rgb(255, 255, 255), bottom = rgb(206, 212, 232), rim = rgb(16, 12, 24);
    const float capTop = kBaseline - 0.73f * kEmHeight;
    for (int row = 0; row < kAtlasRows; ++row)
        for (int col = 0; col < kAtlasColumns; ++col) {
            unsigned cp = atlasCodePoint(static_cast<unsigned>(kAtlasFirstCode + 16 * row + col));
            if (cp == 0 || cp == ' ' || !face.hasGlyph(cp)) continue;
            FontFace::Glyph g = face.glyph(cp, kEmWidth * kSuper, kEmHeight * kSuper);
            // Paint the glyph into a supersampled cell, centred in its advance.
            Mask big;
            big.width = cw * kSuper;
            big.height = ch * kSuper;
            big.coverage.assign(static_cast<std::size_t>(big.width) * big.height, 0);
            float pen = (region - g.advance / kSuper) * 0.5f * kSuper;
            int x0 = static_cast<int>(std::lround(pen)) + g.left;
            int y0 = static_cast<int>(std::lround(kBaseline * kSuper)) - g.top;
            for (int y = 0; y < g.mask.height; ++y)
                for (int x = 0; x < g.mask.width; ++x) {
                    int tx = x0 + x, ty = y0 + y;
                    if (tx >= 0 && ty >= 0 && tx < big.width && ty < big.height)
                        big.coverage[static_cast<std::size_t>(ty) * big.width + tx] = g.mask.get(x, y);
                }
            DistanceField field(big);
            // Keep a one-texel empty border inside the glyph's part of the cell so
            // that nearest sampling at the cell's edges never picks a neighbour.
            int lastColumn = static_cast<int>(region) - 1;
            for (int j = 1; j < ch - 1; ++j)
                for (int i = 1; i < lastColumn; ++i) {
                    float area = 0.0f;
                    for (int sy = 0; sy < kSuper; ++sy)
                        for (int sx = 0; sx < kSuper; ++sx) area += big.get(i * kSuper + sx, j * kSuper + sy);
                    area /= 255.0f * kSuper * kSuper;
                    float d = field.sample((i + 0.5f) * kSuper, (j + 0.5f) * kSuper) / kSuper;
                    if (d >= kOutline && area <= 0.0f) continue;
                    float t = std::clamp((j - capTop) / (kBaseline - capTop), 0.0f, 1.0f);
                    Colour c = mix(rim, mix(top, bottom, t), std::clamp(area * 1.15f, 0.0f, 1.0f));
                    atlas.set(col * cw + i, row * ch + j, static_cast<std::uint8_t>(std::lround(c.r * 255)),
                              static_cast<std::uint8_t>(std::lround(c.g * 255)),
                              static_cast<std::uint8_t>(std::lround(c.b * 255)));
                }
        }
    return atlas;
}

}  // namespace gen
