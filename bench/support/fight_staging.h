// SPDX-License-Identifier: GPL-3.0-or-later
// Stages the measured screens on a running Game, whoever drives it (the
// headless GameRun of the benchmarks, the browser build's measuring
// program): frames run here with the fixed step, straight through onFrame.
#pragma once

class Game;

constexpr float kGameStep = 1.0f / 60.0f;

void stepFrames(Game& game, int count);
// Enters a world and cuts its opening flight short: playing.
bool enterWorld(Game& game, int world);
// Every monster of the current world in a fan in front of the player's
// camera, the wizard attacking the nearest; they close in and fight.
void gatherFight(Game& game);
// Nobody dies while the fight is measured.
void keepEveryoneAlive(Game& game);
