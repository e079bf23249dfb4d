// SPDX-License-Identifier: GPL-3.0-or-later
// The real Game on a fresh headless backend with silent sound, brought to
// the screens the game benchmark measures and the renderer comparison
// looks at: the settled title and the opening picture, the town after its
// flight, each element world mid-fight with every monster gathered round
// the wizard, the pause menu over the earth fight, the credits. Run from
// the folder that holds data/.
#pragma once

#include <memory>

#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "support/fight_staging.h"


class GameRun {
public:
    // Installs the named renderer ("gl1", "gles2") for the Game's life.
    GameRun(int width, int height, const char* renderer = "gl1");
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void frames(int count);
    // Enters a world and cuts its opening flight short: playing.
    bool enterWorld(int world);
    // Every monster of the current world in a fan in front of the player's
    // camera, the wizard attacking the nearest; they close in and fight.
    void gatherFight();
    // Nobody dies while the fight is measured.
    void keepEveryoneAlive();

    platform::HeadlessBackend backend;
    std::unique_ptr<Game> game;
};

enum Screen { SCREEN_TITLE, SCREEN_TITLE_OPENING, SCREEN_TOWN, SCREEN_FIGHT, SCREEN_PAUSE, SCREEN_CREDITS };

// Brings the game to the screen (world: the element world of a fight).
bool setUpScreen(GameRun& run, Screen screen, int world);
