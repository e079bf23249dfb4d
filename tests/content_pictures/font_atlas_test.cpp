// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph atlas: 16 x 8 cells for codes 32 to 159, each glyph light on
// black with a dark rim, inside the left 0.625 of its cell, vertically
// centred the way the font's print centres a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bmp_file.h"
#include "pictures/glyph_atlas.h"

namespace {

struct Ink {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int light = 0;                          // pixels brighter than 200 in every channel
    int dark = 0;                           // opaque pixels darker than 60 in every channel
    int faceMinX = 1 << 30, faceMaxX = -1;  // the light face: brighter than 110 in every channel
};

class FontAtlas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas = vxtest::readBmp(std::string(VX_DATA_ROOT) + "/data/font/font.bmp"); }
    static vxtest::BmpFile atlas;

    // Cell (i, j) with row 0 at the top holds code 32 + 16 j + i.
    static Ink inkOf(unsigned code) {
        Ink ink;
        int i = static_cast<int>(code - 32) % 16, j = static_cast<int>(code - 32) / 16;
        int cw = atlas.width / 16, ch = atlas.height / 8;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                if (atlas.clear(i * cw + x, j * ch + y)) continue;
                const std::uint8_t* p = atlas.at(i * cw + x, j * ch + y);
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ink.light += p[0] > 200 && p[1] > 200 && p[2] > 200;
                ink.dark += p[0] < 60 && p[1] < 60 && p[2] < 60;
                if (p[0] > 110 && p[1] > 110 && p[2] > 110) {
                    ink.faceMinX = std::min(ink.faceMinX, x);
                    ink.faceMaxX = std::max(ink.faceMaxX, x);
                }
            }
        return ink;
    }
};
vxtest::BmpFile FontAtlas::atlas;

TEST_F(FontAtlas, HasSixteenByEightCellsOfTheGeneratorsLayout) {
    ASSERT_TRUE(atlas.ok);
    EXPECT_EQ(atlas.width, 16 * gen::kAtlasCellWidth);
    EXPECT_EQ(atlas.height, 8 * gen::kAtlasCellHeight);
}

TEST_F(FontAtlas, EveryPrintableGlyphIsLightWithADarkRimInsideItsAdvance) {
    ASSERT_TRUE(atlas.ok);
    const int cw = atlas.width / 16, ch = atlas.height / 8;
    const int advance = static_cast<int>(cw * 0.625);
    for (unsigned code = 33; code < 127; ++code) {
        Ink ink = inkOf(code);
        SCOPED_TRACE(std::string("code ") + std::to_string(code) + " '" + static_cast<char>(code) + "'");
        ASSERT_GT(ink.count, 0);
        EXPECT_GT(ink.light, 0);
        EXPECT_GT(ink.dark, 0);
        // Inside the advance, so the columns from there to the cell's end stay
        // empty and nearest sampling at a quad's sides finds no ink; a texel
        // away from the top and bottom, where the next row's glyphs begin.
        EXPECT_GE(ink.minX, 0);
        EXPECT_LT(ink.maxX, advance);
        EXPECT_GE(ink.minY, 1);
        EXPECT_LT(ink.maxY, ch - 1);
    }
    // The Windows Western extras are drawn too, where they exist.
    for (unsigned code : {0x80u, 0x85u, 0x8Au, 0x93u, 0x99u, 0x9Fu}) EXPECT_GT(inkOf(code).count, 0) << code;
}

TEST_F(FontAtlas, BlankCodesHaveEmptyCells) {
    ASSERT_TRUE(atlas.ok);
    for (unsigned code : {32u, 127u, 0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) EXPECT_EQ(inkOf(code).count, 0) << code;
}

TEST_F(FontAtlas, CapitalsSitOnTheCellsMiddleAndLowerCaseOnOneBaseline) {
    ASSERT_TRUE(atlas.ok);
    const int ch = atlas.height / 8;
    // The font centres a line vertically on its origin (the button's middle):
    // the capitals' middle is within a few texels of the cell's middle.
    Ink h = inkOf('H');
    double middle = (h.minY + h.maxY) / 2.0;
    EXPECT_NEAR(middle, ch / 2.0, 4.0);
    // 'A' (code 65, column 1 of row 2) and 'x' stand on the same baseline; 'g' descends below it.
    Ink a = inkOf('A'), x = inkOf('x'), g = inkOf('g');
    EXPECT_NEAR(a.maxY, x.maxY, 1);
    EXPECT_GT(g.maxY, a.maxY + 4);
    EXPECT_LT(x.minY, ch);  // lower case is shorter than capitals
    EXPECT_GT(x.minY, a.minY + 4);
}

TEST_F(FontAtlas, LettersFillTheirAdvanceSoWordsReadAsWords) {
    // Every character steps the same advance: a letter whose light face is
    // much narrower leaves a gap on both sides (its dark rim melts into a
    // dark button), and "Play" reads as "P l a y".
    ASSERT_TRUE(atlas.ok);
    const double advance = atlas.width / 16 * 0.625;
    for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
        SCOPED_TRACE(letters);
        double sum = 0.0, narrowest = advance;
        for (const char* c = letters; *c; ++c) {
            const Ink ink = inkOf(static_cast<unsigned char>(*c));
            ASSERT_GT(ink.count, 0) << *c;
            ASSERT_GE(ink.faceMaxX, ink.faceMinX) << *c;
            const double width = ink.faceMaxX - ink.faceMinX + 1;
            sum += width;
            narrowest = std::min(narrowest, width);
        }
        const double mean = sum / 26.0;
        std::printf("%.3s...: face %.1f of %.0f texels on average, narrowest %.0f\n", letters, mean, advance,
                    narrowest);
        EXPECT_GE(mean, 0.9 * advance);
        EXPECT_GE(narrowest, 0.6 * advance);  // even i and l
    }
}

TEST_F(FontAtlas, CodePointsFollowAsciiThenWindowsWestern) {
    EXPECT_EQ(gen::atlasCodePoint('A'), static_cast<unsigned>('A'));
    EXPECT_EQ(gen::atlasCodePoint(0x80), 0x20ACu);  // euro sign
    EXPECT_EQ(gen::atlasCodePoint(0x97), 0x2014u);  // em dash
    EXPECT_EQ(gen::atlasCodePoint(0x81), 0u);
    EXPECT_EQ(gen::atlasCodePoint(127), 0u);
    EXPECT_EQ(gen::atlasCodePoint(31), 0u);
    EXPECT_EQ(gen::atlasCodePoint(160), 0u);
}

}  // namespace
