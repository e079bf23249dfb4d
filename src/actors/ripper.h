// SPDX-License-Identifier: GPL-3.0-or-later
// The ripper of the water world:
// it hunts its prey (the wizard), strikes it in reach and is drawn only
// near the camera.
#pragma once

#include "actors/creature.h"

class Ripper : public Creature {
public:
    static constexpr const char* MODEL_FILE = "data/models/water/RipperS.ms3d";
    static constexpr const char* FAR_MODEL_FILE = "data/models/water/RipperFar.ms3d";  // low detail, for the distance
    // Played where this kind's blow lands.
    static constexpr const char* STRIKE_SOUND = "data/sounds/strike_ripper.wav";

    Ripper();
    ~Ripper() override;

    void render(Camera* camera) override;
    void checkCollisions() override;
    void chooseAction() override;
    void selectFrames() override;

    void setPrey(Creature* newPrey) { prey = newPrey; }

    Creature* prey;
};
