// SPDX-License-Identifier: GPL-3.0-or-later
// The water and fire worlds' trails as the game draws them at 640 x 480:
// from every point of the trail the way ahead or the boss's stones show
// within fog range, in one colour that stands out from the ground beside
// it; the path search finds a way along every leg to the boss; water's
// opening ends over the start's shore with the lagoon in view; the middle
// of both openings is not a flat haze; the wizard wades with most of him
// above the water.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>

#include "actors/creature.h"
#include "actors/path_node.h"
#include "actors/wizard.h"
#include "landscape/water_fire_route.h"
#include "landscape/world_plan.h"
#include "math/camera.h"
#include "support/frame_measure.h"
#include "scene/terrain.h"
#include "world_fixture.h"
#include "worlds/level.h"

namespace worldstest {
namespace {

using vxtest::aimAlong;
using vxtest::Frame;
using vxtest::luminanceDeviation;
using vxtest::readFrame;
using vxtest::worldPointAt;

constexpr int kWidth = 640, kHeight = 480;
constexpr float kFogEnd = 240.0f;  // 0.8 of the worlds' view distance
constexpr float kLayer = 30.0f;

struct WaterFireWorld {
    int world;
    float flightSeconds;
};

// GoogleTest names the world in its listings and failure messages.
void PrintTo(const WaterFireWorld& w, std::ostream* os) { *os << (w.world == 2 ? "water" : "fire"); }

std::string waterFireName(const ::testing::TestParamInfo<WaterFireWorld>& info) {
    return info.param.world == 2 ? "Water" : "Fire";
}

struct Rgb {
    double r = 0, g = 0, b = 0;
    int n = 0;
    void add(const std::uint8_t* p) { r += p[0], g += p[1], b += p[2], ++n; }
    Rgb mean() const { return n == 0 ? Rgb{} : Rgb{r / n, g / n, b / n, 1}; }
    double differenceTo(const Rgb& o) const { return std::fabs(r - o.r) + std::fabs(g - o.g) + std::fabs(b - o.b); }
};

// The world's plan and trail, and frames drawn by the Game at 640 x 480.
class WaterFireTrailFixture : public WorldFixture {
protected:
    WaterFireTrailFixture() : WorldFixture(kWidth, kHeight) {}

    const gen::WorldPlan& plan() const { return gen::worldPlans()[world]; }
    gen::MarkedTrail route() const { return gen::markedTrail(plan()); }
    Vector3 worldPoint(const gen::WorldPoint& p) const {
        const float x = p.x * plan().scaleX, z = p.z * plan().scaleZ;
        return Vector3(x, current()->terrain->heightAt(x, z), z);
    }
    // Into the world and through its opening, so that the camera is ours.
    void enterAndFly() {
        goTo(world);
        enterCurrent();
        ASSERT_GT(run->runFlight(20.0f, 1000), 0.0f);
    }
    // One drawn frame of the level; the monsters' blows are healed first.
    Frame drawn() {
        wizard->health = wizard->maxHealth;
        run->frame(kStep, false);
        run->frame(kStep, true);
        return readFrame(kWidth, kHeight);
    }

    int world = 2;
};

class WaterFireTrailView : public WaterFireTrailFixture, public ::testing::WithParamInterface<WaterFireWorld> {
protected:
    void SetUp() override {
        world = GetParam().world;
        WaterFireTrailFixture::SetUp();
    }
};

// Walks the trail two cells at a time with the play camera behind the
// wizard, looking along it. Counts the pixels that show the trail more than
// two cells ahead, or a stone of the boss's ring, within fog range; and
// compares the trail's colour near the wizard with the ground beside it and
// with its colour at the start.
TEST_P(WaterFireTrailView, TheWayAheadShowsFromEveryPointInOneColourThatStandsOut) {
    enterAndFly();
    const gen::MarkedTrail r = route();
    ASSERT_FALSE(r.empty());
    const float cell = plan().scaleX;
    // The frames are the player's, in play: the camera follows the wizard
    // where the test sets him down, as aimed.
    Rgb first;
    float worstContrast = 1e9f, worstDrift = 0.0f;
    int fewestAhead = 1 << 30;
    for (float s = 0.0f; s < r.length(); s += 2.0f) {
        SCOPED_TRACE(::testing::Message() << s << " cells along the trail");
        const gen::WorldPoint p = r.at(s), q = r.at(s + 2.0f);
        wizard->position = worldPoint(p) + Vector3(0.0f, wizard->radius, 0.0f);
        aimAlong(*camera, wizard->position, q.x - p.x, q.z - p.z);
        const Frame f = drawn();
        int ahead = 0;
        Rgb on, beside;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                Vector3 w;
                if (!worldPointAt(f, x, y, w)) continue;
                const float seen = (w - camera->eye).length();
                if (seen > kFogEnd) continue;
                const float gx = w.x / cell, gz = w.z / cell, d = r.distance(gx, gz);
                if ((d < r.halfWidth - 0.3f && r.along(gx, gz) > s + 2.0f) || r.ringDistance(gx, gz) < 0.0f) ++ahead;
                // The colours are the ground's, seen from near: not the wizard's, a
                // monster's or a stone's.
                const float ground =
                    std::max(current()->terrain->heightAt(w.x, w.z), plan().layerLevel * plan().scaleY);
                if (seen > 80.0f || w.y > ground + 0.5f || r.ringDistance(gx, gz) < 1.5f) continue;
                if (d < r.halfWidth - 0.5f) on.add(f.at(x, y));
                if (d > r.halfWidth + 1.2f && d < r.halfWidth + 3.5f) beside.add(f.at(x, y));
            }
        EXPECT_GE(ahead, 300);
        fewestAhead = std::min(fewestAhead, ahead);
        ASSERT_GT(on.n, 50);
        if (first.n == 0) first = on.mean();
        worstDrift = std::max(worstDrift, static_cast<float>(on.mean().differenceTo(first)));
        EXPECT_LE(on.mean().differenceTo(first), 45.0);
        if (beside.n > 50) {
            worstContrast = std::min(worstContrast, static_cast<float>(on.mean().differenceTo(beside.mean())));
            EXPECT_GE(on.mean().differenceTo(beside.mean()), 90.0);
        }
    }
    std::printf(
        "%s trail: first colour (%.0f, %.0f, %.0f), least contrast %.0f, largest drift %.0f, fewest pixels ahead %d\n",
        plan().name.c_str(), first.r, first.g, first.b, worstContrast, worstDrift, fewestAhead);
}

// The game's own search, run as the wizard's plan runs it, from point to
// point of the trail 12 cells apart, then from its end to the boss.
TEST_P(WaterFireTrailView, ThePathSearchFindsAWayAlongEveryLegToTheBoss) {
    goTo(world);
    enterCurrent();
    const gen::MarkedTrail r = route();
    ASSERT_FALSE(r.empty());
    std::vector<Vector3> stops;
    for (float s = 0.0f; s < r.length(); s += 12.0f) stops.push_back(worldPoint(r.at(s)));
    stops.push_back(worldPoint(r.at(r.length())));
    stops.push_back(worldPoint(r.boss));
    for (std::size_t i = 1; i < stops.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "leg " << i << " of " << stops.size() - 1);
        wizard->position = stops[i - 1] + Vector3(0.0f, wizard->radius, 0.0f);
        wizard->destination = Vector3(stops[i].x, wizard->position.y, stops[i].z);
        wizard->reach = 1.0f;
        std::unique_ptr<PathNode> goal;
        ASSERT_TRUE(wizard->searchPath(goal));
        const Node* last = wizard->pathRoot->firstChild->prevSibling;
        const Vector3 end = static_cast<const PathNode*>(last)->point;
        EXPECT_LT(std::hypot(end.x - stops[i].x, end.z - stops[i].z), 4.0f);
    }
}

// Frames at 30, 50 and 70 % of the opening flight: the luminance between the
// bars spreads by at least 15 grey levels.
TEST_P(WaterFireTrailView, TheOpeningIsNotAFlatHazeInItsMiddle) {
    goTo(world);
    enterCurrent();
    float seconds = 0.0f;
    for (int shot = 3; shot <= 7 && wizard->mode != MODE_PLAY; seconds += kStep) {
        const bool draw = seconds >= GetParam().flightSeconds * shot / 10.0f;
        run->frame(kStep, draw);
        if (!draw) continue;
        const float spread = luminanceDeviation(readFrame(kWidth, kHeight));
        std::printf("%s flight at %d0 %%: luminance deviation %.1f\n", plan().name.c_str(), shot, spread);
        EXPECT_GE(spread, 15.0f) << shot << "0 % of the flight";
        shot += 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WaterFireTrailView,
                         ::testing::Values(WaterFireWorld{2, 3.0f}, WaterFireWorld{4, 10.85f}), waterFireName);

using LagoonView = WaterFireTrailFixture;

// The first frame of play looks down on the start from 30 units: the
// lagoon fills at least 30 % of it and the start's beach shows too.
TEST_F(LagoonView, TheOpeningEndsOverTheStartsShore) {
    enterAndFly();
    const Frame f = drawn();
    int water = 0, land = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Vector3 w;
            if (!worldPointAt(f, x, y, w)) continue;
            const bool wizardHere = std::hypot(w.x - wizard->position.x, w.z - wizard->position.z) < 4.0f;
            water += std::fabs(w.y - kLayer) < 0.05f ? 1 : 0;
            land += !wizardHere && w.y > kLayer + 0.3f ? 1 : 0;
        }
    const float all = static_cast<float>(kWidth * kHeight);
    std::printf("water's first frame of play: %.0f %% water, %.0f %% land\n", 100 * water / all, 100 * land / all);
    EXPECT_GE(water / all, 0.30f);
    EXPECT_GE(land / all, 0.03f);
}

// The wizard walks the sand bar by the game's own orders and paths. Every
// half second in the water, the play camera looks at him and the frame is
// drawn again without the layer, with and without him: the pixels he
// covers, and how many of them lie above the layer's height.
TEST_F(LagoonView, TheWizardWadesWithMostOfHimAboveTheWater) {
    enterAndFly();
    const gen::MarkedTrail r = route();
    Terrain* terrain = current()->terrain;
    auto drawGround = [&]() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        camera->apply();
        terrain->applyFog();
        terrain->renderTree(camera);
        glDisable(GL_FOG);
        return readFrame(kWidth, kHeight);
    };
    int measured = 0;
    float least = 1.0f;
    for (float s = 8.0f; s <= r.length(); s += 8.0f) {
        const Vector3 goal = worldPoint(r.at(s));
        wizard->destination = goal;
        wizard->setState(STATE_WALK);
        for (int i = 0; i < 60 * 20 && wizard->getState() == STATE_WALK; ++i) {
            wizard->health = wizard->maxHealth;
            run->frame(kStep, false);
            if (i % 30 != 0 || terrain->heightAt(wizard->position.x, wizard->position.z) >= kLayer) continue;
            const Vector3 along = goal - wizard->position;
            aimAlong(*camera, wizard->position, along.x, along.z);
            const Frame with = drawGround();
            wizard->detach();
            const Frame without = drawGround();
            wizard->attachTo(terrain);
            int covered = 0, above = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    Vector3 w;
                    if (with.depthAt(x, y) == without.depthAt(x, y) || !worldPointAt(with, x, y, w)) continue;
                    ++covered;
                    above += w.y > kLayer ? 1 : 0;
                }
            if (covered < 200) continue;
            ++measured;
            least = std::min(least, static_cast<float>(above) / covered);
            EXPECT_GE(static_cast<float>(above) / covered, 0.6f)
                << "at " << wizard->position.x << ", " << wizard->position.z;
        }
        EXPECT_NE(wizard->getState(), STATE_WALK) << "the wizard did not arrive at " << s << " cells along";
    }
    std::printf("the wizard wading: %d views, at least %.0f %% of him above the water\n", measured, 100 * least);
    EXPECT_GT(measured, 20);
}

}  // namespace
}  // namespace worldstest
