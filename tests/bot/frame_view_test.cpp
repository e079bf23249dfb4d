// SPDX-License-Identifier: GPL-3.0-or-later
// What the new player's bot reads off a frame: the health bar over any
// ground, the flight's black bars, and where a colour shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bot/frame_view.h"

namespace {

const int kWidth = 320;
const int kHeight = 240;

// A frame of one colour, as glReadPixels gives it (bottom row first).
struct Picture {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(kWidth * kHeight * 4, 255);

    // Rows counted from the top.
    void fill(int x0, int y0, int x1, int y1, Rgb c, float alpha = 1.0f) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &rgba[((kHeight - 1 - y) * kWidth + x) * 4];
                const int in[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(in[k] * alpha + p[k] * (1.0f - alpha));
            }
    }
    // The game's health bar: red at 0.6 over the scene, x -1 to -0.95, from the bottom.
    void healthBar(float fraction) {
        const int top = kHeight - static_cast<int>(fraction * kHeight);
        fill(0, top, kWidth / 40, kHeight, Rgb{255, 0, 0}, 0.6f);
    }
    FrameView view() const { return FrameView(rgba, kWidth, kHeight); }
};

TEST(FrameViewTest, ReadsTheHealthBarOverAnyGround) {
    struct Case {
        Rgb ground;
        float fraction;
    };
    const Case cases[] = {
        {{200, 170, 90}, 1.0f},                          // earth's sand, full
        {{200, 170, 90}, 0.5f},  {{40, 80, 160}, 0.3f},  // water
        {{230, 120, 60}, 0.7f},                          // fire's reddish ground
        {{250, 250, 250}, 0.1f},                         // bright haze
        {{10, 10, 10}, 0.6f},                            // a dark shadow
    };
    for (const Case& c : cases) {
        Picture p;
        p.fill(0, 0, kWidth, kHeight, c.ground);
        p.healthBar(c.fraction);
        EXPECT_NEAR(p.view().healthFraction(), c.fraction, 0.03f)
            << "over " << c.ground.r << " " << c.ground.g << " " << c.ground.b;
    }
}

TEST(FrameViewTest, NoHealthBarWithoutTheRedStrip) {
    struct Case {
        const char* what;
        Rgb left;  // the left edge's colour
    };
    const Case cases[] = {{"plain ground", {200, 170, 90}}, {"red ground", {220, 40, 30}}, {"black", {0, 0, 0}}};
    for (const Case& c : cases) {
        Picture p;
        p.fill(0, 0, kWidth, kHeight, c.left);
        EXPECT_LT(p.view().healthFraction(), 0.0f) << c.what;
    }
}

TEST(FrameViewTest, TellsAFlightByItsBlackBars) {
    const int bar = kWidth / 8;  // a quarter of a view unit at each end
    Picture flight;
    flight.fill(0, 0, kWidth, kHeight, Rgb{150, 180, 220});
    flight.fill(0, 0, kWidth, bar, Rgb{0, 0, 0});
    flight.fill(0, kHeight - bar, kWidth, kHeight, Rgb{0, 0, 0});
    EXPECT_TRUE(flight.view().flightBars());

    Picture play;
    play.fill(0, 0, kWidth, kHeight, Rgb{150, 180, 220});
    EXPECT_FALSE(play.view().flightBars());

    Picture dark;  // the end of the death screen
    dark.fill(0, 0, kWidth, kHeight, Rgb{0, 0, 0});
    EXPECT_FALSE(dark.view().flightBars());
    EXPECT_LT(dark.view().meanLuminance(), 1.0f);
}

TEST(FrameViewTest, FindsWhereAColourShowsInViewUnits) {
    Picture p;
    p.fill(0, 0, kWidth, kHeight, Rgb{90, 90, 90});
    // A gold square in the upper right quarter: x 0.5, y 0.25 at its middle.
    p.fill(232, 72, 248, 88, Rgb{250, 190, 20});
    const auto gold = [](const Rgb& c, float, float) { return c.r > 200 && c.b < 60; };
    const FrameView::Blob blob = p.view().find(gold, -1.0f, -0.75f, 1.0f, 0.75f);
    EXPECT_EQ(blob.count, 16 * 16);
    EXPECT_NEAR(blob.x, 0.5f, 0.02f);
    EXPECT_NEAR(blob.y, 0.25f, 0.02f);
    EXPECT_EQ(p.view().find(gold, -1.0f, -0.75f, 0.0f, 0.75f).count, 0);  // only the left half

    // Its nearest part is its lowest row, unless that row holds only a stray.
    EXPECT_NEAR(blob.lowestY, 0.2f, 0.02f);
    EXPECT_NEAR(blob.lowestX, 0.5f, 0.02f);
    p.fill(40, 200, 41, 201, Rgb{250, 190, 20});
    EXPECT_LT(p.view().find(gold, -1.0f, -0.75f, 1.0f, 0.75f).lowestY, -0.5f);
    EXPECT_NEAR(p.view().find(gold, -1.0f, -0.75f, 1.0f, 0.75f, 1, 2).lowestY, 0.2f, 0.02f);
}

}  // namespace
