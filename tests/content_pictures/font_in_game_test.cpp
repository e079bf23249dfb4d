// SPDX-License-Identifier: GPL-3.0-or-later
// The glyph atlas drawn by the game's own Font: each character prints the
// glyph of its cell, upright, where the atlas puts it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "assets/font.h"
#include "assets/texture.h"
#include "bmp_file.h"
#include "support/gl_test.h"

namespace {

struct Bounds {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool empty() const { return maxX < 0; }
};

// One glyph cell printed as a 64 x 64 pixel square with its lower left corner at (32, 32).
class FontInGame : public vxtest::GLTest {
protected:
    FontInGame() : GLTest(128, 128) {}
    void SetUp() override {
        GLTest::SetUp();
        // The game opens its files relative to the folder that holds data/.
        ASSERT_EQ(chdir(VX_DATA_ROOT), 0);
        atlas = vxtest::readBmp("data/font/font.bmp");
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 128, 0, 128, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    Bounds printed(Font& font, char c) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(32, 64, 0);
        glColor4f(1, 1, 1, 1);
        const char text[2] = {c, 0};
        font.printText(0.625f * 64, 64, text);
        Bounds b;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                std::vector<std::uint8_t> p = pixel(x, y);
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                b.minX = std::min(b.minX, x);
                b.maxX = std::max(b.maxX, x);
                b.minY = std::min(b.minY, y);
                b.maxY = std::max(b.maxY, y);
            }
        return b;
    }

    // Ink pixels in one screen column of the last print.
    int columnInk(int x) {
        int n = 0;
        for (int y = 0; y < 128; ++y) {
            std::vector<std::uint8_t> p = pixel(x, y);
            n += !(p[0] == 0 && p[1] == 0 && p[2] == 0);
        }
        return n;
    }

    vxtest::BmpFile atlas;
};

TEST_F(FontInGame, EachCharacterPrintsItsOwnUprightGlyph) {
    ASSERT_TRUE(atlas.ok);
    Font font("data/font/font.bmp");
    ASSERT_GT(font.texture->width, 0);
    // The line's vertical middle is y = 64; the cell spans x 32 to 96 and the
    // glyph stays within the 0.625 of it that one character advances.
    for (char c : {'A', 'g', 'W', '_', '^', '.', '|', '['}) {
        SCOPED_TRACE(std::string("character ") + c);
        Bounds b = printed(font, c);
        ASSERT_FALSE(b.empty());
        EXPECT_GE(b.minX, 32);
        EXPECT_LE(b.maxX, 32 + 40);
    }
    Bounds capital = printed(font, 'A');
    EXPECT_NEAR((capital.minY + capital.maxY) / 2.0, 64.0, 5.0);  // a label sits on its button's middle
    EXPECT_LT(printed(font, '_').maxY, 64);                       // low marks low...
    EXPECT_LT(printed(font, '.').maxY, 64);
    EXPECT_GT(printed(font, '^').minY, 64);  // ...high marks high
    EXPECT_GT(printed(font, '\'').minY, 64);
    EXPECT_LT(printed(font, 'g').minY, capital.minY - 4);  // descenders below the baseline
    Bounds bar = printed(font, '|');
    EXPECT_GT(bar.maxY - bar.minY, 40);
    // Not mirrored: the bracket's upright is on its left.
    Bounds bracket = printed(font, '[');
    EXPECT_GT(columnInk(bracket.minX + 2), columnInk(bracket.maxX - 2));
    // A space prints nothing at all.
    EXPECT_TRUE(printed(font, ' ').empty());
}

}  // namespace
