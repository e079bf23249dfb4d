// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fight_staging.h"

#include <cmath>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "game/game.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "worlds/level.h"

// Drives a running game into a measured fight through its own frame steps. enterWorld comes first,
// since gatherFight uses the current level without checking that it is loaded; keepEveryoneAlive
// then refills health whenever the caller asks.
void stepFrames(Game& game, int count) {
    for (int i = 0; i < count; ++i) game.onFrame(kGameStep);
}

bool enterWorld(Game& game, int world) {
    game.wizard->world = world;
    game.wizard->mode = MODE_PLAY;
    Level* level = game.getCurrentLevel();
    // Gives loading at most three frames; if the level is still not loaded, the result below is
    // false.
    for (int i = 0; i < 3 && !level->isLoaded(); ++i) stepFrames(game, 1);
    game.camera->distance = 10.0f;  // below where every flight ends
    if (world == 3) game.camera->target = game.wizard->position - Vector3(1.0f, 0.0f, 1.0f);
    stepFrames(game, 1);
    return level->isLoaded() && game.wizard->mode == MODE_PLAY;
}

void gatherFight(Game& game) {
    Level* level = game.getCurrentLevel();
    Camera* camera = game.camera;
    camera->yaw = 35.0f;
    camera->pitch = 30.0f;
    camera->distance = 30.0f;
    const Vector3 centre = game.wizard->position;
    for (int i = 0; i < level->monsterCount; ++i) {
        Creature* m = level->monsters[i];
        // Ten monsters spread evenly from -50 to +50 degrees: index 0 gives -50, index 9 gives
        // +50.
        const float bearing = (-50.0f + 100.0f * static_cast<float>(i) / 9.0f) * 3.14159265f / 180.0f;
        const float a = camera->yaw * 3.14159265f / 180.0f + bearing;
        // Distances repeat 12, 15, 18, 21, so neighbours in the fan stand at different depths and
        // none is nearer than monster 0, the wizard's target.
        const float distance = 12.0f + 3.0f * static_cast<float>(i % 4);
        const float x = centre.x - std::sin(a) * distance;
        const float z = centre.z - std::cos(a) * distance;
        m->position = Vector3(x, level->terrain->heightAt(x, z) + m->radius, z);
    }
    if (level->monsterCount > 0) {
        game.wizard->setTarget(level->monsters[0]);
        game.wizard->setState(STATE_ATTACK);
    }
}

void keepEveryoneAlive(Game& game) {
    game.wizard->health = game.wizard->maxHealth;
    Level* level = game.getCurrentLevel();
    if (level == nullptr || !level->isLoaded()) return;
    for (int i = 0; i < level->monsterCount; ++i) level->monsters[i]->health = level->monsters[i]->maxHealth;
}
