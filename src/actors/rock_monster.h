// SPDX-License-Identifier: GPL-3.0-or-later
// The rock monster of the earth world:
// it hunts its prey (the wizard), strikes it in reach and is drawn only
// near the camera.
#pragma once

#include "actors/creature.h"

class RockMonster : public Creature {
public:
    static constexpr const char* MODEL_FILE = "data/models/rock/RockMonsterS.ms3d";
    static constexpr const char* FAR_MODEL_FILE =
        "data/models/rock/RockMonsterFar.ms3d";  // low detail, for the distance
    // Played where this kind's blow lands.
    static constexpr const char* STRIKE_SOUND = "data/sounds/strike_rock.wav";

    RockMonster();
    ~RockMonster() override;

    void render(Camera* camera) override;
    void checkCollisions() override;
    void chooseAction() override;
    void selectFrames() override;

    void setPrey(Creature* newPrey) { prey = newPrey; }

    Creature* prey;
};
