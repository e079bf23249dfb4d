// SPDX-License-Identifier: GPL-3.0-or-later
// Entering a world and its opening flight.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "world_fixture.h"
#include "worlds/level.h"
#include "worlds/world_values.h"

namespace worldstest {
namespace {

using EntryTest = WorldFixture;

TEST_F(EntryTest, FirstEntryOfTheRunOnlyShowsLoadingThenEveryEntryBuildsAtOnce) {
    Level* town = levels[0];
    town->enter();
    EXPECT_EQ(wizard->mode, MODE_LOADING);
    EXPECT_FALSE(town->isLoaded());
    EXPECT_EQ(town->terrain, nullptr);
    EXPECT_FALSE(wizard->hasParent());

    wizard->health = 1;
    town->enter();
    ASSERT_TRUE(town->isLoaded());
    EXPECT_EQ(wizard->mode, MODE_CINEMATIC);
    EXPECT_EQ(wizard->parent, town->terrain);
    EXPECT_EQ(wizard->terrain, town->terrain);
    EXPECT_EQ(wizard->health, wizard->maxHealth);
    EXPECT_EQ(wizard->getState(), STATE_IDLE);
    // The town's start stands at height 0, whatever the ground there.
    EXPECT_EQ(wizard->position.x, 268.0f);
    EXPECT_EQ(wizard->position.y, 0.0f);
    EXPECT_EQ(wizard->position.z, 268.0f);
    EXPECT_EQ(camera->distance, 165.0f);

    // Any later entry, of any level, builds within the same call.
    Level* earth = levels[1];
    earth->enter();
    ASSERT_TRUE(earth->isLoaded());
    EXPECT_EQ(wizard->mode, MODE_CINEMATIC);
    EXPECT_EQ(wizard->parent, earth->terrain);
    const worlds::WorldSpot start = worlds::EARTH_WORLD.start;
    EXPECT_EQ(wizard->position.x, start.x);
    EXPECT_EQ(wizard->position.y, earth->terrain->heightAt(start.x, start.z));
    EXPECT_EQ(wizard->heading, 50.0f);
    EXPECT_EQ(earth->monsterCount, 10);
    for (int i = 0; i < earth->monsterCount; ++i) {
        const worlds::WorldSpot& p = worlds::EARTH_MONSTERS[i];
        EXPECT_EQ(earth->monsters[i]->parent, earth->terrain);
        EXPECT_EQ(earth->monsters[i]->position.x, p.x);
        EXPECT_EQ(earth->monsters[i]->position.z, p.z);
    }
    // The opening trigger is the terrain's first child, the wizard its last.
    ASSERT_NE(earth->terrain->firstChild, nullptr);
    EXPECT_EQ(static_cast<Trigger*>(earth->terrain->firstChild)->getTriggerId(), TRIGGER_INTRO);
    EXPECT_EQ(earth->terrain->firstChild->prevSibling, wizard);
    town->leave();
}

struct FlightCase {
    int world;
    float seconds;  // the flight's length by its rule
};

std::string flightName(const ::testing::TestParamInfo<FlightCase>& info) {
    static const char* const names[] = {"Town", "Earth", "Water", "Wind", "Fire"};
    return names[info.param.world];
}

class FlightTest : public WorldFixture, public ::testing::WithParamInterface<FlightCase> {};

// Each flight ends in play mode after its rule's time, its trigger detached,
// and the camera ends where the player takes over.
TEST_P(FlightTest, EndsInPlayAfterItsTime) {
    const FlightCase c = GetParam();
    goTo(c.world);
    enterCurrent();
    ASSERT_TRUE(current()->isLoaded());
    const float seconds = runFlight();
    std::printf("flight of world %d: %.3f s\n", c.world, seconds);
    // The first tick runs with the previous frame time (0 on a fresh level).
    EXPECT_NEAR(seconds, c.seconds, 4.0f * kStep);
    EXPECT_EQ(wizard->mode, MODE_PLAY);
    EXPECT_FALSE(hasChildTrigger(current()->terrain, TRIGGER_INTRO));
    // The camera follows the wizard from here on, near it and above it.
    EXPECT_LT((camera->target - wizard->position).length(), 0.01f);
    EXPECT_LE(camera->distance, 30.0f);
    EXPECT_GT(camera->pitch, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Worlds, FlightTest,
                         ::testing::Values(FlightCase{0, 7.5f}, FlightCase{1, 9.5f}, FlightCase{2, 3.0f},
                                           FlightCase{3, 12.83f}, FlightCase{4, 10.85f}),
                         flightName);

}  // namespace
}  // namespace worldstest
