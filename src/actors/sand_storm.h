// SPDX-License-Identifier: GPL-3.0-or-later
// The sand storm of the wind world:
// it hunts its prey (the wizard), strikes it in reach and is drawn only
// near the camera.
// It hovers: every collision pass lifts it 5 units above where the ground
// put it (a dead one, no longer held by the ground, keeps rising).
#pragma once

#include "actors/creature.h"

class SandStorm : public Creature {
public:
    static constexpr const char* MODEL_FILE = "data/models/wind/SandStormS.ms3d";
    static constexpr const char* FAR_MODEL_FILE = "data/models/wind/SandStormFar.ms3d";  // low detail, for the distance
    // Played where this kind's blow lands.
    static constexpr const char* STRIKE_SOUND = "data/sounds/strike_storm.wav";

    SandStorm();
    ~SandStorm() override;

    void render(Camera* camera) override;
    void checkCollisions() override;
    void chooseAction() override;
    void selectFrames() override;

    void setPrey(Creature* newPrey) { prey = newPrey; }

    Creature* prey;
};
