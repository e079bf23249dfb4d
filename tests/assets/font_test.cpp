// SPDX-License-Identifier: GPL-3.0-or-later
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/asset_files.h"
#include "assets/font.h"
#include "assets/texture.h"
#include "support/gl_test.h"

namespace {

// The colour of the glyph of character code c in the test picture.
std::vector<int> glyphColour(int c) { return {c, 255 - c, 100}; }

// A 256 x 128 glyph picture: each 16 x 16 cell has its left 10 pixels
// (0.625 of the cell) in a colour of its own and the rest black.
std::string glyphPicture() {
    fx::Bmp bmp;
    bmp.width = 256;
    bmp.height = 128;
    for (int fileRow = 0; fileRow < 128; ++fileRow) {
        int row = 127 - fileRow;  // from the top
        for (int x = 0; x < 256; ++x) {
            int code = 32 + 16 * (row / 16) + x / 16;
            bool ink = x % 16 < 10;
            std::vector<int> c = glyphColour(code);
            for (int k = 0; k < 3; ++k) bmp.rgb.push_back(ink ? static_cast<std::uint8_t>(c[k]) : 0);
        }
    }
    return fx::writeScratch("font/glyphs.bmp", bmp.bytes());
}

// The view shows x and y from -2 to 2: 16 pixels a unit.
class FontTest : public vxtest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2, 2, -2, 2, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }
    std::vector<int> at(float x, float y) {
        std::vector<std::uint8_t> p = pixel(static_cast<int>((x + 2) * 16), static_cast<int>((y + 2) * 16));
        return {p[0], p[1], p[2]};
    }
    const std::vector<int> background{0, 0, 0};
};

TEST_F(FontTest, BuildCompilesOneListPerCellAndUploadsThePicture) {
    Font font(glyphPicture().c_str());
    ASSERT_NE(font.listBase, 0u);
    for (int k = 0; k < Font::kGlyphs; ++k) EXPECT_TRUE(glIsList(font.listBase + k)) << k;
    EXPECT_EQ(font.texture->width, 256);
    EXPECT_EQ(font.texture->pixels, nullptr);  // GL holds the picture; no copy is kept
    EXPECT_TRUE(glIsTexture(font.texture->glName));
    EXPECT_EQ(font.glyphList('A'), font.listBase + 33);  // column 1, row 2
    EXPECT_EQ(font.centered, 0);
    font.setCentered(1);
    EXPECT_EQ(font.centered, 1);
}

TEST_F(FontTest, LetterAIsColumn1Row2) {
    Font font(glyphPicture().c_str());
    font.print(0.625f, 1.0f, "A");  // one glyph square, 1 x 1
    EXPECT_EQ(at(0.3f, 0.0f), glyphColour('A'));
    EXPECT_EQ(at(0.8f, 0.0f), background);  // the black part of the cell
}

TEST_F(FontTest, LineIsStretchedToWidthAndCentredVertically) {
    // Two characters in width 2, height 1: x scaled by 1.6, so each glyph
    // advances 1 unit and its ink (0.625 of 1.6) fills that unit.
    struct Case {
        int centered;
        float left;
    } cases[] = {{0, 0.0f}, {1, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centered);
        glClear(GL_COLOR_BUFFER_BIT);
        Font font(glyphPicture().c_str());
        font.setCentered(c.centered);
        font.print(2.0f, 1.0f, "%s", "AB");
        float l = c.left;
        EXPECT_EQ(at(l + 0.1f, 0.0f), glyphColour('A'));
        EXPECT_EQ(at(l + 0.9f, 0.0f), glyphColour('A'));
        EXPECT_EQ(at(l + 1.1f, 0.0f), glyphColour('B'));
        EXPECT_EQ(at(l + 1.9f, 0.0f), glyphColour('B'));
        EXPECT_EQ(at(l + 2.1f, 0.0f), background);
        EXPECT_EQ(at(l - 0.1f, 0.0f), background);
        EXPECT_EQ(at(l + 0.5f, 0.45f), glyphColour('A'));
        EXPECT_EQ(at(l + 0.5f, -0.45f), glyphColour('A'));
        EXPECT_EQ(at(l + 0.5f, 0.55f), background);
        EXPECT_EQ(at(l + 0.5f, -0.55f), background);
    }
}

TEST_F(FontTest, PlainTextIsNeverTakenForAFormat) {
    Font font(glyphPicture().c_str());
    font.setCentered(1);
    // Four glyphs in width 4: one unit each, from -2 to 2.
    font.print(4.0f, 1.0f, "%d%s");
    EXPECT_EQ(at(-1.5f, 0), glyphColour('%'));
    EXPECT_EQ(at(-0.5f, 0), glyphColour('d'));
    EXPECT_EQ(at(0.5f, 0), glyphColour('%'));
    EXPECT_EQ(at(1.5f, 0), glyphColour('s'));
    glClear(GL_COLOR_BUFFER_BIT);
    font.print(4.0f, 1.0f, "%d%%", 42);  // with arguments it is a format: "42%"
    EXPECT_EQ(at(-1.5f, 0), glyphColour('4'));
    EXPECT_EQ(at(-0.2f, 0), glyphColour('2'));
    EXPECT_EQ(at(1.0f, 0), glyphColour('%'));
}

TEST_F(FontTest, LongLineIsCutTo255Characters) {
    Font font(glyphPicture().c_str());
    font.setCentered(1);
    std::string text(255, 'A');
    text += std::string(45, 'B');
    // Uncut, the last 45 of 300 glyphs (the rightmost 0.6 units) would be B.
    font.print(4.0f, 1.0f, "%s", text.c_str());
    EXPECT_EQ(at(1.9f, 0), glyphColour('A'));
    glClear(GL_COLOR_BUFFER_BIT);
    font.print(4.0f, 1.0f, text.c_str());
    EXPECT_EQ(at(1.9f, 0), glyphColour('A'));
}

TEST_F(FontTest, EmptyOrNullTextLeavesTheStateAlone) {
    Font font(glyphPicture().c_str());
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    font.print(1.0f, 1.0f, "");
    font.print(1.0f, 1.0f, nullptr);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(at(0.1f, 0), background);
    font.print(1.0f, 1.0f, "A");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// A display list of someone else that fills the view red.
GLuint redList() {
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    glRectf(-2, -2, 2, 2);
    glEndList();
    return list;
}

TEST_F(FontTest, CodesWithoutAGlyphRunNoOtherList) {
    GLuint before = redList();  // lists made before the font lie below its base
    Font font(glyphPicture().c_str());
    GLuint after = redList();
    ASSERT_LT(before, font.listBase);
    font.setCentered(1);
    // Code (before - base + 32) and code 32 + 128 + (after - base - 128) would
    // reach those lists; both are outside 32..159.
    int low = static_cast<int>(before) - static_cast<int>(font.listBase) + 32;
    int high = static_cast<int>(after) - static_cast<int>(font.listBase) + 32;
    ASSERT_LT(low, 32);
    ASSERT_GE(high, 160);
    if (low < 1 || high > 255) GTEST_SKIP() << "lists not where the test can reach them";
    std::string text = {static_cast<char>(low), 'A', static_cast<char>(high), 'A'};
    font.print(4.0f, 1.0f, text.c_str());
    EXPECT_NE(at(-1.9f, 1.8f)[0], 255);  // nothing red anywhere
    EXPECT_NE(at(1.9f, -1.8f)[0], 255);
    // The two glyphs that exist are drawn, the others leave their places empty.
    EXPECT_EQ(at(-1.5f, 0), glyphColour('A'));
    EXPECT_EQ(at(-0.5f, 0), glyphColour('A'));
}

TEST_F(FontTest, UnbuiltFontDeletesNoListOfOthers) {
    GLuint list = redList();
    { Font font; }
    EXPECT_TRUE(glIsList(list));
}

TEST_F(FontTest, MissingPictureStillCompilesTheLists) {
    Font font((fx::scratchDir() + "/missing.bmp").c_str());
    EXPECT_EQ(font.texture->width, 0);
    ASSERT_NE(font.listBase, 0u);
    EXPECT_TRUE(glIsList(font.listBase + 127));
    font.print(1.0f, 1.0f, "A");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
