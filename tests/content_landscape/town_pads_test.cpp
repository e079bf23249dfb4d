// SPDX-License-Identifier: GPL-3.0-or-later
// The town's four pads as the generator leaves them: level ground under a
// disc of the element's colour that ends where a stop enters the world, a
// dark rim round it, a standing stone of the same colour beside it, and
// nothing on the ground between the start and the pad or its stone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "landscape_fixture.h"

namespace landscape_test {
namespace {

struct PadCase {
    const char* name;
    Point spot;
    int hue;  // degrees
};

const PadCase kPads[] = {{"earth", {246, 214}, 45},
                         {"wind", {326, 234}, 182},
                         {"water", {306, 330}, 228},
                         {"fire", {190, 298}, 10}};

// The wizard (radius 3.5, standing that far above the ground) touches a
// symbol's trigger (radius 2 on the ground) this far from its middle; a walk
// ends up to a unit short of the clicked point.
const float kTouch = std::sqrt(5.5f * 5.5f - 3.5f * 3.5f);
const float kDisc = kTouch - 1.0f;

int hueOf(const unsigned char* p) {
    const float r = p[0], g = p[1], b = p[2];
    const float h = std::atan2(std::sqrt(3.0f) * (g - b), 2.0f * r - g - b) * 180.0f / 3.14159265f;
    return static_cast<int>(std::lround(h < 0 ? h + 360.0f : h));
}

// Saturated, of that hue, at least that bright (the stone's faces are shaded
// by their slope).
bool elementColoured(const unsigned char* p, int hue, int bright = 120) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    const int apart = std::abs(hueOf(p) - hue) % 360;
    return hi >= bright && hi - lo >= hi * 6 / 10 && std::min(apart, 360 - apart) <= 25;
}

class TownPads : public ::testing::Test {
protected:
    void SetUp() override {
        if (heights.width != 128 || map.width != 512) GTEST_SKIP() << "no generated town";
    }
    const Heights heights = loadHeights(kData + "/maps/town/heightmap.bmp");
    const Tga map = loadTga(kData + "/maps/town/texture.tga");
    const Ground ground{heights, 4.0f, 0.5f, 4.0f};
    // The colour map's texel under a world point.
    const unsigned char* texelAt(float x, float z) const { return texelOnGrid(map, x / 4.0f, z / 4.0f); }
};

TEST_F(TownPads, TheDiscEndsWhereAStopEntersTheWorldAndADarkRimRunsRoundIt) {
    for (const PadCase& pad : kPads) {
        SCOPED_TRACE(pad.name);
        const float level = ground.heightAt(pad.spot.x, pad.spot.z);
        for (int k = 0; k < 24; ++k) {
            const float a = k * 6.2831853f / 24.0f, c = std::cos(a), s = std::sin(a);
            // Level out past the reach of a touch, so the touch reaches as far all round.
            EXPECT_FLOAT_EQ(ground.heightAt(pad.spot.x + kTouch * c, pad.spot.z + kTouch * s), level);
            for (float r : {0.0f, 0.5f * kDisc, kDisc - 0.6f})
                EXPECT_TRUE(elementColoured(texelAt(pad.spot.x + r * c, pad.spot.z + r * s), pad.hue))
                    << "disc at " << r;
            const unsigned char* rim = texelAt(pad.spot.x + (kDisc + 0.5f) * c, pad.spot.z + (kDisc + 0.5f) * s);
            EXPECT_LT(std::max({rim[0], rim[1], rim[2]}), 60) << "rim at angle " << k * 15;
            EXPECT_FALSE(
                elementColoured(texelAt(pad.spot.x + (kTouch + 0.6f) * c, pad.spot.z + (kTouch + 0.6f) * s), pad.hue))
                << "the disc reaches beyond a touch";
        }
    }
}

TEST_F(TownPads, AStandingStoneOfTheElementsColourStandsBesideEachPadInSightOfTheStart) {
    const Point start = worlds()[0].start;
    const float wizard = ground.heightAt(start.x, start.z) + 3.5f;
    for (const PadCase& pad : kPads) {
        SCOPED_TRACE(pad.name);
        const float level = ground.heightAt(pad.spot.x, pad.spot.z);
        // The stone: the highest sample within five cells.
        int sx = 0, sz = 0;
        float top = -1.0f;
        const int cx = static_cast<int>(std::lround(pad.spot.x / 4.0f)),
                  cz = static_cast<int>(std::lround(pad.spot.z / 4.0f));
        for (int z = cz - 5; z <= cz + 5; ++z)
            for (int x = cx - 5; x <= cx + 5; ++x)
                if (heights.at(x, z) * 0.5f > top) top = heights.at(x, z) * 0.5f, sx = x, sz = z;
        EXPECT_GE(top - level, 15.0f);
        EXPECT_LE(top - level, 20.0f);
        for (float fx : {-0.5f, 0.5f})
            for (float fz : {-0.5f, 0.5f})
                EXPECT_TRUE(elementColoured(texelOnGrid(map, sx + fx, sz + fz), pad.hue, 70)) << "a face of the stone";
        EXPECT_GT(std::hypot(sx * 4.0f - pad.spot.x, sz * 4.0f - pad.spot.z), kTouch + 4.0f)
            << "the stone stands on the pad";

        // From the play camera behind the wizard at the start, looking at the
        // pad (15 units back at a pitch of 30 degrees), down to the pad's
        // middle and to the stone's top: the ground stays under both lines.
        const float dx = pad.spot.x - start.x, dz = pad.spot.z - start.z, len = std::hypot(dx, dz);
        const float ex = start.x - dx / len * 13.0f, ez = start.z - dz / len * 13.0f, ey = wizard + 7.5f;
        const struct {
            float x, y, z;
        } ends[] = {{pad.spot.x, level + 0.3f, pad.spot.z}, {sx * 4.0f, top - 0.5f, sz * 4.0f}};
        for (const auto& e : ends)
            for (float t = 0.02f; t < 0.97f; t += 0.01f) {
                const float x = ex + (e.x - ex) * t, z = ez + (e.z - ez) * t, y = ey + (e.y - ey) * t;
                ASSERT_LT(ground.heightAt(x, z), y) << "the line of sight is blocked at " << x << ", " << z;
            }
    }
}

}  // namespace
}  // namespace landscape_test
