// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/water_level.h"

#include "actors/random.h"
#include "actors/ripper.h"
#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "worlds/flat_layer.h"

// Sets up the world described by WATER_WORLD and adds a flat layer, a random noise and an opening
// flight to it. The layer's texture lives from loadWorld to unloadWorld, and drawExtras
// dereferences it, so drawing belongs between the two.
WaterLevel::WaterLevel() : layerHeight(worlds::WATER_WORLD.layerHeight), layerTexture(nullptr) {
    terrain = nullptr;
    bossIndex = worlds::WATER_WORLD.bossIndex;
}

WaterLevel::~WaterLevel() {}

void WaterLevel::loadWorld() {
    const worlds::WorldValues& values = worlds::WATER_WORLD;
    layerTexture = FlatLayer::load("data/textures/water.tga");
    buildTerrain(values);
    placeWizard(values);
    placeCamera(values);
    addIntroTrigger();
    addMonsters<Ripper>(values);
    loadSounds("data/music/FG2.wav", "data/music/FG3.wav", "data/sounds/ambient/ICE.wav", false);
}

void WaterLevel::unloadWorld() {
    releaseElementWorld();
    FlatLayer::release(layerTexture);
}

void WaterLevel::drawExtras() {
    FlatLayer::draw(*layerTexture, terrain->radius, layerHeight, camera->eye.x, camera->eye.z,
                    terrain->viewDistance);
}

void WaterLevel::onTick() {
    const float r = static_cast<float>(Random::next()) / 32767.0f;
    // The chance scales with the frame time: a 0.02 second tick gives 0.004, or about 0.2 per
    // second at any frame rate.
    if (0.2f * frameTime > r) soundSystem->play(ambientSound, 1);
}

void WaterLevel::onTrigger(Trigger* trigger) {
    if (trigger->getTriggerId() != TRIGGER_INTRO) return;
    wizard->mode = MODE_CINEMATIC;
    camera->target = wizard->position;
    // Each call moves one step; from the table's distance of 60 down to 30 takes about three
    // seconds.
    if (camera->distance > 30.0f) {
        camera->distance -= 10.0f * frameTime;
    } else {
        endFlight(trigger);
    }
}
