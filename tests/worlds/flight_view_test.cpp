// SPDX-License-Identifier: GPL-3.0-or-later
// What the opening flights show: frames of the flight's middle, drawn by the
// levels at the game's 640 x 480, must carry ground with contrast between
// the black bars the front end draws over the top and bottom sixths, not a
// wash of fog.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "actors/wizard.h"
#include "world_fixture.h"
#include "worlds/level.h"

namespace worldstest {
namespace {

struct FlightView {
    int world;
    float seconds;  // the flight's length by its rule
};

std::string viewName(const ::testing::TestParamInfo<FlightView>& info) {
    static const char* const names[] = {"Town", "Earth", "Water", "Wind", "Fire"};
    return names[info.param.world];
}

class FlightViewTest : public WorldFixture, public ::testing::WithParamInterface<FlightView> {
protected:
    FlightViewTest() : WorldFixture(640, 480) {}

    // Standard deviation of the drawn frame's luminance between the bars.
    double luminanceDeviation() {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width_) * height_ * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = height_ / 6; y < height_ - height_ / 6; ++y)
            for (int x = 0; x < width_; ++x) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
                const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                sum += l, sq += l * l, ++n;
            }
        const double mean = sum / n;
        return std::sqrt(std::max(0.0, sq / n - mean * mean));
    }
};

TEST_P(FlightViewTest, MiddleOfTheFlightShowsGroundThroughTheFog) {
    const FlightView c = GetParam();
    goTo(c.world);
    enterCurrent();
    ASSERT_TRUE(current()->isLoaded());
    float t = 0.0f;
    for (float share : {0.25f, 0.5f, 0.75f}) {
        for (; t < share * c.seconds; t += kStep) run->frame(kStep, false);
        ASSERT_EQ(wizard->mode, MODE_CINEMATIC);
        run->frame(kStep, true);  // the sky's colour was set by the last tick
        t += kStep;
        const double deviation = luminanceDeviation();
        std::printf("world %d at %.0f %% of the flight: luminance deviation %.1f\n", c.world, share * 100, deviation);
        EXPECT_GE(deviation, 15.0) << "at " << share * 100 << " % of the flight";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, FlightViewTest, ::testing::Values(FlightView{1, 9.5f}, FlightView{3, 12.83f}),
                         viewName);

}  // namespace
}  // namespace worldstest
