// SPDX-License-Identifier: GPL-3.0-or-later
// The player's creature, steered by clicks that a level turns into a
// destination or a target. It also carries the game mode and the index of
// the world the game runs, which the whole game reads every frame.
#pragma once

#include "actors/creature.h"

// Game modes (the wizard's `mode`).
enum {
    MODE_TITLE = 0,
    MODE_PLAY = 1,
    MODE_LOADING = 2,
    MODE_CINEMATIC = 3,
    MODE_DEATH = 4,
    MODE_PAUSE = 5,
    MODE_CREDITS = 6,
};

class Wizard : public Creature {
public:
    static constexpr const char* MODEL_FILE = "data/models/wizard/WizardANI.ms3d";

    Wizard();
    ~Wizard() override;

    void render(Camera* camera) override;
    void onCollision(SceneObject* other) override;
    // Collision walk, think, and the death mode once the wizard has died.
    void checkCollisions() override;
    // Only adapts reach to the state: the wizard never picks a target.
    void chooseAction() override;
    // Idle 0-2, walk 2-5, attack 13-17, and one of four death clips.
    void selectFrames() override;

    int mode;
    // 0 town, 1 earth, 2 water, 3 wind, 4 fire.
    int world;
    // One byte per element world: earth, wind, water, fire.
    unsigned char elementFlags[4];
};
