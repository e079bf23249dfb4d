// SPDX-License-Identifier: GPL-3.0-or-later
// The generated pictures: present at their paths, readable by an independent
// reader at their sizes, in the exact form the game's BMP loader expects,
// with transparency where the game draws them over something else, and the
// title screen's decorations cut from one opaque screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "bmp_file.h"

namespace {

struct PictureCase {
    const char* path;
    int width;
    int height;
};

const PictureCase kPictures[] = {
    {"data/textures/symbols/earth.bmp", 256, 256},
    {"data/textures/symbols/wind.bmp", 256, 256},
    {"data/textures/symbols/water.bmp", 256, 256},
    {"data/textures/symbols/fire.bmp", 256, 256},
    {"data/textures/title.bmp", 512, 512},
    {"data/textures/menu1.bmp", 512, 512},
    {"data/textures/menu2.bmp", 512, 512},
    {"data/textures/menu3.bmp", 512, 512},
    {"data/textures/crescentsun.bmp", 1024, 1024},
    {"data/textures/loading.bmp", 512, 512},
    {"data/textures/buttonUp.bmp", 256, 64},
    {"data/textures/buttonDown.bmp", 256, 64},
    {"data/textures/cursor1.bmp", 32, 32},
    {"data/textures/cursor2.bmp", 32, 32},
    {"data/font/font.bmp", 512, 512},
};

std::string dataPath(const char* relative) { return std::string(VX_DATA_ROOT) + "/" + relative; }

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.path; }

class PictureFile : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, IsAnUncompressed24BitBmpTheGameCanUpload) {
    const PictureCase& c = GetParam();
    vxtest::BmpFile bmp = vxtest::readBmp(dataPath(c.path));
    ASSERT_TRUE(bmp.ok) << c.path;
    EXPECT_EQ(bmp.width, c.width);
    EXPECT_EQ(bmp.height, c.height);
    EXPECT_EQ(bmp.bitCount, 24);
    EXPECT_EQ(bmp.compression, 0u);
    // The loader reads exactly image-size bytes from the pixel offset and
    // takes every 3 bytes as a pixel: rows must carry no padding.
    EXPECT_EQ(bmp.width * 3 % 4, 0);
    EXPECT_EQ(bmp.imageSize, static_cast<std::uint32_t>(bmp.width * bmp.height * 3));
    EXPECT_LE(bmp.pixelOffset + bmp.imageSize, bmp.fileSize);
    // GLU would resample other sizes when it builds the mipmaps.
    EXPECT_TRUE(powerOfTwo(bmp.width) && powerOfTwo(bmp.height)) << c.path;
}

TEST_P(PictureFile, IdentifyReadsItAtItsSizeAndDepth) {
    const PictureCase& c = GetParam();
    // Format (BMP or BMP3), size and bits per channel.
    std::string out = vxtest::run("identify -format '%m %w %h %z' '" + dataPath(c.path) + "' 2>&1");
    char expected[64];
    std::snprintf(expected, sizeof expected, " %d %d 8", c.width, c.height);
    EXPECT_EQ(out.rfind("BMP", 0), 0u) << out;
    EXPECT_NE(out.find(expected), std::string::npos) << c.path << ": " << out;
}

INSTANTIATE_TEST_SUITE_P(Generated, PictureFile, ::testing::ValuesIn(kPictures));

// Share of pixels in a rectangle that are pure black (transparent in the game).
double clearShare(const vxtest::BmpFile& bmp, int x0, int y0, int x1, int y1) {
    int clear = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) clear += bmp.clear(x, y);
    return all ? static_cast<double>(clear) / all : 0.0;
}

TEST(PictureTransparency, EachPictureIsClearOrOpaqueWhereTheGameNeedsIt) {
    // Symbols: round medallions; corners clear, the middle opaque.
    for (const char* name : {"earth", "wind", "water", "fire"}) {
        auto bmp = vxtest::readBmp(dataPath(("data/textures/symbols/" + std::string(name) + ".bmp").c_str()));
        ASSERT_TRUE(bmp.ok) << name;
        EXPECT_EQ(clearShare(bmp, 0, 0, 16, 16), 1.0) << name;
        EXPECT_EQ(clearShare(bmp, 240, 240, 256, 256), 1.0) << name;
        EXPECT_EQ(clearShare(bmp, 96, 96, 160, 160), 0.0) << name;
    }
    // Button faces are drawn with blending and alpha test off: no hole may show.
    for (const char* name : {"buttonUp", "buttonDown"}) {
        auto bmp = vxtest::readBmp(dataPath(("data/textures/" + std::string(name) + ".bmp").c_str()));
        ASSERT_TRUE(bmp.ok);
        EXPECT_EQ(clearShare(bmp, 0, 0, bmp.width, bmp.height), 0.0) << name;
    }
    // The cursor's hot spot is the picture's top-left corner.
    for (const char* name : {"cursor1", "cursor2"}) {
        auto bmp = vxtest::readBmp(dataPath(("data/textures/" + std::string(name) + ".bmp").c_str()));
        ASSERT_TRUE(bmp.ok);
        EXPECT_LT(clearShare(bmp, 0, 0, 3, 3), 0.5) << name;
        EXPECT_EQ(clearShare(bmp, 28, 0, 32, 4), 1.0) << name;
        EXPECT_GT(clearShare(bmp, 0, 0, 32, 32), 0.4) << name;
    }
    // The title: the name across the top; below it (from a fifth of the way
    // down) nothing, where the buttons and the credits' closing line go.
    auto title = vxtest::readBmp(dataPath("data/textures/title.bmp"));
    ASSERT_TRUE(title.ok);
    EXPECT_LT(clearShare(title, 0, 0, 512, 100), 0.8);
    EXPECT_EQ(clearShare(title, 0, 108, 512, 512), 1.0);
    // The opening picture is a full scene that fades out into its corners.
    auto crescent = vxtest::readBmp(dataPath("data/textures/crescentsun.bmp"));
    ASSERT_TRUE(crescent.ok);
    EXPECT_EQ(clearShare(crescent, 256, 256, 768, 768), 0.0);
    EXPECT_EQ(clearShare(crescent, 0, 0, 8, 8), 1.0);
}

// A picture shown over a screen rectangle (left, bottom, right, top).
struct Shown {
    vxtest::BmpFile bmp;
    double left, bottom, right, top;
    // The pixel at screen point (x, y); null outside the rectangle.
    const std::uint8_t* at(double x, double y) const {
        const int i = static_cast<int>((x - left) / (right - left) * bmp.width);
        const int j = static_cast<int>((top - y) / (top - bottom) * bmp.height);
        if (i < 0 || j < 0 || i >= bmp.width || j >= bmp.height) return nullptr;
        return bmp.at(i, j);
    }
};

double brightness(const std::uint8_t* p) { return (p[0] + p[1] + p[2]) / 3.0; }

bool drawn(const std::uint8_t* p) { return p && !(p[0] == 0 && p[1] == 0 && p[2] == 0); }

TEST(TitleScreen, DecorationsShareOutTheScreenAndLeaveTheNameToTheTitle) {
    const Shown title{vxtest::readBmp(dataPath("data/textures/title.bmp")), -0.7, -0.65, 0.7, 0.75};
    const Shown menus[3] = {{vxtest::readBmp(dataPath("data/textures/menu1.bmp")), -1.0, -0.6, 0.0, 0.4},
                            {vxtest::readBmp(dataPath("data/textures/menu2.bmp")), -0.6, -0.8, 0.6, 0.6},
                            {vxtest::readBmp(dataPath("data/textures/menu3.bmp")), 0.0, -0.6, 1.0, 0.6}};
    ASSERT_TRUE(title.bmp.ok);
    for (const Shown& m : menus) ASSERT_TRUE(m.bmp.ok);
    // The menu fades the three in together, half transparent for a while: a
    // point two of them draw would show brighter, as a rectangle. So every
    // point they span is drawn by exactly one, except where the name (drawn
    // before them) shows through; they never paint a second name of their own.
    int points = 0, twice = 0, holes = 0, overName = 0, name = 0;
    for (double y = -0.795; y < 0.6; y += 0.007)
        for (double x = -0.995; x < 0.995; x += 0.007) {
            int count = 0, spanned = 0;
            for (const Shown& m : menus) spanned += m.at(x, y) ? 1 : 0, count += drawn(m.at(x, y)) ? 1 : 0;
            if (spanned == 0) continue;
            ++points;
            twice += count > 1 ? 1 : 0;
            bool nearName = false;  // within a title pixel or so
            for (double dy : {-0.004, 0.0, 0.004})
                for (double dx : {-0.004, 0.0, 0.004}) nearName = nearName || drawn(title.at(x + dx, y + dy));
            if (drawn(title.at(x, y))) ++name, overName += count > 0 ? 1 : 0;
            if (count == 0 && !nearName) ++holes;
        }
    ASSERT_GT(points, 40000);
    ASSERT_GT(name, 200);
    EXPECT_LT(twice, points / 500) << "decorations overlap";
    EXPECT_LT(holes, points / 500) << "the black screen behind shows through";
    EXPECT_LT(overName, name / 50) << "a decoration paints over the name";
    // Dark towards the screen's sides, lit inside (short of the centre piece).
    double edge = 0, middle = 0;
    for (int j = 0; j < 512; ++j) {
        edge += brightness(menus[0].bmp.at(1, j)) + brightness(menus[2].bmp.at(510, j));
        middle += brightness(menus[0].bmp.at(180, j)) + brightness(menus[2].bmp.at(331, j));
    }
    EXPECT_LT(edge, 0.25 * middle);
}

}  // namespace
