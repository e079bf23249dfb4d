// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_run.h"

#include <cstdio>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "audio/sound_failure.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "scene/terrain.h"
#include "worlds/earth_level.h"
#include "worlds/layer_level.h"
#include "worlds/town_level.h"
#include "worlds/wind_level.h"
#include "worlds/world_values.h"

namespace vxtest {

// Builds a Game, keeps plain pointers to its camera, wizard and levels, and steps it through
// onFrame. startIn only sets the world and the mode, so frames must follow before the level is
// there; enterCurrent and runFlight step until the state they wait for shows or their limit is
// reached. withHeadlessBackend puts the backend in place around such a run.
GameRun::GameRun(int width, int height) {
    // These outlive a Game, so a second run in one process would otherwise begin with what the
    // first left set.
    Level::firstEntrySeen = false;
    spaceLatch = escapeLatch = leftButtonLatch = rightButtonLatch = false;
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    game = std::make_unique<Game>("Vorthanix", false, width, height, 16);
    camera = game->camera;
    wizard = game->wizard;
    levels = {game->townLevel, game->earthLevel, game->waterLevel, game->windLevel, game->fireLevel};
    // A player sees the title before any world: its first frame is drawn
    // here, so that what it leaves set (the blend function) is in place as
    // in the game.
    frame(kStep, true);
}

GameRun::~GameRun() = default;

void GameRun::startIn(int world) {
    wizard->world = world;
    wizard->mode = MODE_PLAY;
}

void GameRun::frame(float seconds, bool drawn) {
    game->drawLevel = drawn;
    game->onFrame(seconds);
    game->drawLevel = true;
}

Level* GameRun::current() const { return game->getCurrentLevel(); }

void GameRun::enterCurrent() {
    // A level already loaded costs no frame. After three frames this returns either way, so a
    // caller that depends on the level checks isLoaded() itself.
    for (int i = 0; i < 3 && !current()->isLoaded(); ++i) frame(kStep, false);
}

float GameRun::runFlight(float maxSeconds, int drawEvery) {
    float seconds = 0.0f;
    for (int i = 0; seconds <= maxSeconds; ++i) {
        // Tested before stepping, so a flight that is already over returns 0 without a frame.
        if (current()->isLoaded() && wizard->mode == MODE_PLAY) return seconds;
        // Counts the loading frames too: with drawEvery 10, frames 0, 10 and 20 are drawn. It must
        // not be 0.
        frame(kStep, i % drawEvery == 0);
        // Frames that end with the level still unloaded add nothing, so loading does not use up
        // maxSeconds.
        if (current()->isLoaded()) seconds += kStep;
    }
    return -1.0f;
}

void GameRun::killBoss(Level* level) { level->monsters[level->bossIndex]->health = 0; }

void GameRun::standOnSymbol(int symbol) {
    const worlds::WorldSpot& s = worlds::TOWN_WORLD.symbols[symbol];
    wizard->position = Vector3(s.x, levels[0]->terrain->heightAt(s.x, s.z), s.z);
}

int withHeadlessBackend(const std::function<int(platform::HeadlessBackend&)>& body) {
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    int status = 1;
    try {
        status = body(backend);
    } catch (const char* text) {
        std::fprintf(stderr, "the game stopped: %s\n", text);
    } catch (const SoundFailure&) {
        std::fprintf(stderr, "the game stopped: its sound did not start\n");
    }
    platform::shutdown();
    // The backend is a local of this function, so the pointer to it is cleared before it goes.
    platform::setBackend(nullptr);
    return status;
}

}  // namespace vxtest
