// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/fire_level.h"

#include "actors/phoenix.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "worlds/flat_layer.h"

FireLevel::FireLevel() : layerHeight(worlds::FIRE_WORLD.layerHeight), layerTexture(nullptr) {
    terrain = nullptr;
    bossIndex = worlds::FIRE_WORLD.bossIndex;
}

FireLevel::~FireLevel() {}

void FireLevel::loadWorld() {
    const worlds::WorldValues& values = worlds::FIRE_WORLD;
    // The pointer is null until this returns, so unloadWorld can also run after a build that
    // threw: deleting null does nothing.
    layerTexture = FlatLayer::load("data/textures/fire.tga");
    buildTerrain(values);
    placeWizard(values);
    placeCamera(values);
    addIntroTrigger();
    addMonsters<Phoenix>(values);
    loadSounds("data/music/FG2.wav", "data/music/FG3.wav", "data/sounds/ambient/FIRE.wav", true);
}

void FireLevel::unloadWorld() {
    releaseElementWorld();
    FlatLayer::release(layerTexture);
}

void FireLevel::drawExtras() {
    FlatLayer::draw(*layerTexture, terrain->radius, layerHeight, camera->eye.x, camera->eye.z,
                    terrain->viewDistance);
}

void FireLevel::onTrigger(Trigger* trigger) {
    if (trigger->getTriggerId() != TRIGGER_INTRO) return;
    wizard->mode = MODE_CINEMATIC;
    camera->target = wizard->position;
    if (camera->distance > 30.0f) {
        // At 0.02 seconds a frame a step is 4 units, so the flight may end slightly below 30, for
        // example going from 32 to 28.
        camera->distance -= 200.0f * frameTime;
    } else {
        // Detaching the trigger also ends these calls; another one would set MODE_CINEMATIC again
        // and take play mode away.
        endFlight(trigger);
    }
}
