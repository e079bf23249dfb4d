// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/game_screens.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "app/engine.h"
#include "frontend/menu.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "render/backends.h"
#include "scene/terrain.h"
#include "worlds/level.h"

GameRun::GameRun(int width, int height, const char* renderer) {
    setenv("ALSOFT_CONF", VX_BENCH_ALSOFT_CONF, 1);
    platform::setBackend(&backend);
    Level::firstEntrySeen = false;
    spaceLatch = escapeLatch = leftButtonLatch = rightButtonLatch = false;
    std::string why;
    render::Renderer::install(render::makeRenderer(renderer, why));
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    game.reset(new Game("Vorthanix", false, width, height, 16));
}

GameRun::~GameRun() {
    game.reset();
    platform::shutdown();
    platform::setBackend(nullptr);
    render::Renderer::install(nullptr);
}

void GameRun::frames(int count) { stepFrames(*game, count); }

bool GameRun::enterWorld(int world) { return ::enterWorld(*game, world); }

void GameRun::gatherFight() { ::gatherFight(*game); }

void GameRun::keepEveryoneAlive() { ::keepEveryoneAlive(*game); }

// Brings the game to the screen (world: the element world of a fight).
bool setUpScreen(GameRun& run, Screen screen, int world) {
    switch (screen) {
    // The title sequence changes what it draws as it goes (nothing for its
    // first second, then the opening picture, then the title), so each
    // measure starts inside one stretch that lasts past the measured frames:
    // the opening picture's hold (3 s to 5 s) and the settled title.
    case SCREEN_TITLE:
    case SCREEN_TITLE_OPENING:
        run.frames(1);  // the first frame sets the title screen up
        run.game->menu->screenTime = screen == SCREEN_TITLE ? 11.0f : 3.0f;
        return true;
    case SCREEN_TOWN:
        if (!run.enterWorld(0)) return false;
        run.frames(30);
        return true;
    case SCREEN_FIGHT:
    case SCREEN_PAUSE:
        if (!run.enterWorld(world)) return false;
        run.gatherFight();
        for (int i = 0; i < 120; ++i) {
            run.keepEveryoneAlive();
            run.frames(1);
        }
        if (screen == SCREEN_PAUSE) {
            run.game->wizard->mode = MODE_PAUSE;
            run.frames(2);
        }
        return true;
    case SCREEN_CREDITS:
        run.game->wizard->mode = MODE_CREDITS;
        run.frames(2);
        return true;
    }
    return false;
}
