// SPDX-License-Identifier: GPL-3.0-or-later
// Going from the town into the worlds and back: the symbols, the boss
// check, the won world's way back, and the sounds each world leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "assets/texture.h"
#include "audio/sound.h"
#include "audio/sound_failure.h"
#include "audio/sound_system.h"
#include "game/game.h"
#include "platform/audio_device.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "world_fixture.h"
#include "worlds/town_level.h"
#include "worlds/world_values.h"

namespace worldstest {
namespace {

bool playing(const Sound* sound) { return sound != nullptr && platform::audioBufferVoices(sound->segment) > 0; }

class JourneyTest : public WorldFixture {
protected:
    TownLevel* town() const { return static_cast<TownLevel*>(levels[0]); }
    void standOnSymbol(int symbol) { run->standOnSymbol(symbol); }
    // Frames until the wizard's world changes, at most maxSeconds; the seconds taken.
    float runUntilWorldChanges(float maxSeconds) {
        const int world = wizard->world;
        float seconds = 0.0f;
        while (wizard->world == world && seconds <= maxSeconds) {
            frame();
            seconds += kStep;
        }
        return seconds;
    }
};

struct SymbolCase {
    int symbol;  // earth, wind, water, fire
    int world;
};

class SymbolTest : public JourneyTest, public ::testing::WithParamInterface<SymbolCase> {};

// The town is left from inside its own tick and still updated and drawn in
// that frame; the next frame builds the symbol's world.
TEST_P(SymbolTest, TouchingASymbolSendsTheWizardToItsWorld) {
    const SymbolCase c = GetParam();
    enterCurrent();
    ASSERT_TRUE(town()->isLoaded());
    frame();
    standOnSymbol(c.symbol);
    frame();
    EXPECT_EQ(wizard->world, c.world);
    EXPECT_FALSE(town()->isLoaded());
    // The next frame reads the mouse before it builds the world: a click
    // then finds the new world not loaded and gives no order.
    const Vector3 before = wizard->destination;
    current()->pick(PickRay{camera->eye, Vector3(0.0f, -1.0f, 0.0f), true});
    EXPECT_EQ(wizard->getState(), STATE_IDLE);
    EXPECT_EQ(wizard->destination.x, before.x);
    EXPECT_FALSE(hasChildTrigger(town()->terrain, TRIGGER_EARTH + c.symbol));
    for (const Texture* t : town()->symbolTextures) EXPECT_EQ(t->glName, 0u);

    frame();
    ASSERT_TRUE(current()->isLoaded());
    EXPECT_EQ(wizard->parent, current()->terrain);
    EXPECT_EQ(wizard->mode, MODE_CINEMATIC);
}

INSTANTIATE_TEST_SUITE_P(Town, SymbolTest,
                         ::testing::Values(SymbolCase{0, 1}, SymbolCase{1, 3}, SymbolCase{2, 2}, SymbolCase{3, 4}));

// The Game can end in the frame after a symbol: no level is loaded, and the
// town's former world, with the wizard still below its terrain, goes with
// the town after the wizard (the Game's own teardown).
TEST_F(JourneyTest, TheGameEndingRightAfterASymbolReleasesTheTownsWorld) {
    enterCurrent();
    frame();
    standOnSymbol(0);
    frame();
    ASSERT_EQ(wizard->world, 1);
    EXPECT_EQ(wizard->parent, town()->terrain);
    for (const Level* l : levels) EXPECT_FALSE(l->isLoaded());
}

// A won world stays loaded; its ambient loop stops as the wizard goes home.
// Touching its symbol again makes it current for one tick that sends the
// wizard straight back, while the wizard still hangs below the town's
// previous terrain: the new town must take it off before that terrain goes.
TEST_F(JourneyTest, KillingTheBossEndsTheWorldAndAWonWorldSendsTheWizardBack) {
    goTo(3);
    enterCurrent();
    Level* wind = current();
    ASSERT_TRUE(wind->isLoaded());
    EXPECT_TRUE(playing(wind->ambientSound));

    for (int i = 0; i < wind->monsterCount; ++i)
        if (i != wind->bossIndex) wind->monsters[i]->health = 0;
    EXPECT_GT(runUntilWorldChanges(6.0f), 6.0f) << "the other monsters do not end the world";

    run->killBoss(wind);
    const float seconds = runUntilWorldChanges(6.0f);
    EXPECT_NEAR(seconds, 5.0f, 0.1f) << "the boss's death timer";
    EXPECT_EQ(wizard->world, 0);
    EXPECT_TRUE(wind->isLoaded());
    EXPECT_FALSE(playing(wind->ambientSound));

    frame();
    ASSERT_TRUE(town()->isLoaded());
    EXPECT_EQ(wizard->parent, town()->terrain);
    EXPECT_TRUE(playing(town()->music));

    standOnSymbol(1);
    frame();
    ASSERT_EQ(wizard->world, 3);
    Terrain* formerTown = town()->terrain;
    EXPECT_EQ(wizard->parent, formerTown);
    frame();  // the won world's tick
    EXPECT_EQ(wizard->world, 0);
    frame();  // the town is built anew
    ASSERT_TRUE(town()->isLoaded());
    EXPECT_EQ(wizard->parent, town()->terrain);
    EXPECT_EQ(wizard->position.x, worlds::TOWN_WORLD.start.x);
}

// A boss whose timer is exactly 0 already ends the world, but only a timer
// below 0 takes a monster out of the tree.
TEST_F(JourneyTest, BossTimerOfExactlyZeroFiresTheCheckButStaysAttached) {
    goTo(1);
    enterCurrent();
    Level* earth = current();
    Creature* boss = earth->monsters[earth->bossIndex];
    boss->deathTimer = 0.0f;
    earth->tick();
    EXPECT_EQ(wizard->world, 0);
    earth->update(0.0f);
    EXPECT_EQ(boss->parent, earth->terrain);
    boss->deathTimer = -0.001f;
    earth->update(0.0f);
    EXPECT_FALSE(boss->hasParent());
    earth->update(0.0f);  // detaching again changes nothing
    EXPECT_FALSE(boss->hasParent());
}

// Dying in a world unloads it: its ambient loop stops with it, and the
// world is built anew from its start.
TEST_F(JourneyTest, LeavingAWorldStopsItsAmbientLoop) {
    goTo(4);
    enterCurrent();
    Level* fire = current();
    ASSERT_TRUE(playing(fire->ambientSound));
    fire->leave();
    EXPECT_FALSE(fire->isLoaded());
    EXPECT_EQ(fire->terrain, nullptr);
    EXPECT_FALSE(wizard->hasParent());
    frame();
    ASSERT_TRUE(fire->isLoaded());
    EXPECT_EQ(platform::audioBufferVoices(fire->ambientSound->segment), 1);
}

// A world whose sound file is missing ends the game after the sound
// system's message; what the world had built by then is released with it.
TEST_F(JourneyTest, AWorldWithoutItsSoundLeavesNothingBuilt) {
    namespace fs = std::filesystem;
    // The generated data, linked file by file into a folder of this test's
    // own, without the water world's ambient sound.
    const fs::path home = fs::current_path();
    const fs::path here = home / "testenv" / "worlds_missing_sound";
    fs::remove_all(here);
    for (const auto& entry : fs::recursive_directory_iterator(home / "data")) {
        const fs::path target = here / fs::relative(entry.path(), home);
        if (entry.is_directory())
            fs::create_directories(target);
        else if (entry.path().filename() != "ICE.wav")
            fs::create_symlink(entry.path(), target);
    }
    // The sound system reads its files relative to the folder it was told.
    struct BackHome {
        fs::path home;
        platform::AudioDevice* device;
        ~BackHome() {
            std::error_code ignored;
            fs::current_path(home, ignored);
            platform::setAudioSearchDirectory(device);
        }
    } back{home, run->game->soundSystem->device};
    fs::current_path(here);
    platform::setAudioSearchDirectory(run->game->soundSystem->device);

    goTo(2);
    Level* water = current();
    EXPECT_THROW(enterCurrent(), SoundFailure);
    EXPECT_FALSE(water->isLoaded());
    EXPECT_EQ(water->terrain, nullptr);
    EXPECT_EQ(water->monsters, nullptr);
    EXPECT_EQ(water->monsterCount, 0);
    EXPECT_EQ(water->music, nullptr);
    EXPECT_FALSE(wizard->hasParent());
}

// Water's icy noise starts at random moments of play, never while paused.
TEST_F(JourneyTest, WaterNoiseNeverStartsWhilePaused) {
    goTo(2);
    enterCurrent();
    Level* water = current();
    ASSERT_FALSE(playing(water->ambientSound));
    for (int i = 0; i < 1200; ++i) {
        water->tick();
        water->update(0.0f);
        ASSERT_FALSE(playing(water->ambientSound)) << "tick " << i;
    }
    bool heard = false;
    for (int i = 0; i < 1800 && !heard; ++i) {
        water->tick();
        water->update(kStep);
        heard = playing(water->ambientSound);
    }
    EXPECT_TRUE(heard) << "about once in five seconds";
}

}  // namespace
}  // namespace worldstest
