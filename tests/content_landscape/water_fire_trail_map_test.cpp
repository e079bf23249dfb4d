// SPDX-License-Identifier: GPL-3.0-or-later
// The water and fire worlds' trails in the files the generator wrote, read
// as the game reads them: one colour at least three cells wide from under
// the wizard's start to the boss, set off from the ground beside it; the
// stones round the boss standing, in a colour the map shows nowhere else;
// the lagoon's ways shallow enough to wade.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "landscape/relief.h"
#include "landscape/water_fire_paint.h"
#include "landscape/water_fire_route.h"
#include "landscape/world_plan.h"
#include "landscape_fixture.h"

namespace {

using namespace landscape_test;

struct TrailCase {
    const char* name;
    int world;
    const float* colour;  // as painted, 0..1
};

const TrailCase kTrails[] = {{"water", 2, gen::kSandBarColour}, {"fire", 4, gen::kAshRoadColour}};

int difference(const unsigned char* a, const unsigned char* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(WaterFireTrailMap, OneColourThreeCellsWideFromUnderTheStartToTheBoss) {
    for (const TrailCase& c : kTrails) {
        SCOPED_TRACE(c.name);
        const gen::WorldPlan& plan = gen::worldPlans()[c.world];
        const gen::MarkedTrail route = gen::markedTrail(plan);
        const Tga map = loadTga(kData + "/maps/" + c.name + "/texture.tga");
        ASSERT_EQ(map.width, 512);
        const unsigned char painted[3] = {static_cast<unsigned char>(c.colour[0] * 255),
                                          static_cast<unsigned char>(c.colour[1] * 255),
                                          static_cast<unsigned char>(c.colour[2] * 255)};
        // Under the wizard's start.
        EXPECT_LE(difference(texelOnGrid(map, plan.start.x / plan.scaleX, plan.start.z / plan.scaleZ), painted), 45);
        EXPECT_LT(route.distance(plan.start.x / plan.scaleX, plan.start.z / plan.scaleZ), 0.5f);
        EXPECT_LT(std::hypot(route.points.back().x - route.boss.x, route.points.back().z - route.boss.z), 8.0f);
        int off = 0, samples = 0, dull = 0, sides = 0;
        // From the start on (the water's bar ends square a cell behind it).
        for (float s = route.along(plan.start.x / plan.scaleX, plan.start.z / plan.scaleZ); s <= route.length();
             s += 0.5f) {
            const gen::WorldPoint p = route.at(s), q = route.at(s + 0.5f);
            const float len = std::hypot(q.x - p.x, q.z - p.z);
            if (len <= 0) continue;
            const float ax = -(q.z - p.z) / len, az = (q.x - p.x) / len;  // across the trail
            for (float a = -1.5f; a <= 1.5f; a += 0.75f) {
                ++samples;
                off += difference(texelOnGrid(map, p.x + ax * a, p.z + az * a), painted) > 45 ? 1 : 0;
            }
            // The ground just beyond the dark edge, on both sides.
            for (float a : {-(route.halfWidth + 1.4f), route.halfWidth + 1.4f}) {
                const float bx = p.x + ax * a, bz = p.z + az * a;
                if (route.distance(bx, bz) < route.halfWidth + 1.2f || route.ringDistance(bx, bz) < 1.0f) continue;
                ++sides;
                dull += difference(texelOnGrid(map, bx, bz), painted) < 90 ? 1 : 0;
            }
        }
        ASSERT_GT(samples, 500);
        EXPECT_EQ(off, 0) << "of " << samples << " texels across the trail";
        EXPECT_LT(dull, sides / 50) << "of " << sides << " texels beside the trail look like it";
    }
}

TEST(WaterFireTrailMap, TheBossStandsInARingOfStonesOfAColourFoundNowhereElse) {
    for (const TrailCase& c : kTrails) {
        SCOPED_TRACE(c.name);
        const gen::WorldPlan& plan = gen::worldPlans()[c.world];
        const gen::MarkedTrail route = gen::markedTrail(plan);
        const Heights m = loadHeights(kData + "/maps/" + c.name + "/heightmap.bmp");
        const Tga map = loadTga(kData + "/maps/" + c.name + "/texture.tga");
        ASSERT_EQ(m.width, 128);
        ASSERT_EQ(map.width, 512);
        int standing = 0;
        const unsigned char* stone = nullptr;
        for (const auto& s : route.bossRing) {
            // Taller than the ground three cells out from it by a wall's height.
            const float outward = std::atan2(s.z - route.boss.z, s.x - route.boss.x);
            const float foot =
                m.at(static_cast<int>(s.x + 3 * std::cos(outward)), static_cast<int>(s.z + 3 * std::sin(outward)));
            if (m.at(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.z))) < foot + 40) continue;
            ++standing;
            stone = texelOnGrid(map, s.x, s.z);
        }
        EXPECT_GE(standing, 5) << "of " << route.bossRing.size();
        ASSERT_NE(stone, nullptr);
        int alike = 0, farAlike = 0;
        for (int row = 0; row < map.height; ++row)
            for (int col = 0; col < map.width; ++col) {
                if (difference(map.texel(col, row), stone) > 40) continue;
                ++alike;
                const float x = (col + 0.5f) * 128.0f / map.width, z = (1.0f - (row + 0.5f) / map.height) * 128.0f;
                farAlike += std::hypot(x - route.boss.x, z - route.boss.z) > 13.0f ? 1 : 0;
            }
        EXPECT_GT(alike, 20);
        EXPECT_EQ(farAlike, 0) << "texels of the stones' colour away from the boss";
    }
}

// The ways between the islands (the sand bar among them), away from the
// rippers' pools: never more than 2.4 units under the water.
TEST(WaterFireTrailMap, TheLagoonsWaysAreShallowEnoughToWade) {
    const gen::WorldPlan& plan = gen::worldPlans()[2];
    const gen::Relief relief = gen::sculptRelief(plan);
    const Heights m = loadHeights(kData + "/maps/water/heightmap.bmp");
    ASSERT_EQ(m.width, 128);
    const Ground g{m, plan.scaleX, plan.scaleY, plan.scaleZ};
    const float layer = plan.layerLevel * plan.scaleY;
    int wet = 0, deep = 0;
    for (const auto& w : relief.ways) {
        const float len = std::hypot(w.bx - w.ax, w.bz - w.az);
        for (float t = 0; t <= len; t += 0.5f) {
            const float x = w.ax + (w.bx - w.ax) * (len > 0 ? t / len : 0),
                        z = w.az + (w.bz - w.az) * (len > 0 ? t / len : 0);
            bool pool = false;
            for (const auto& mp : plan.monsters)
                pool = pool || std::hypot(x - mp.x / plan.scaleX, z - mp.z / plan.scaleZ) < 5.5f;
            const float h = g.heightAt(x * plan.scaleX, z * plan.scaleZ);
            if (pool || h >= layer) continue;
            ++wet;
            if (h < layer - 2.4f) {
                ++deep;
                ADD_FAILURE() << "deep water at " << x << ", " << z << ": " << layer - h << " under";
                if (deep > 5) return;
            }
        }
    }
    EXPECT_GT(wet, 300);
}

}  // namespace
