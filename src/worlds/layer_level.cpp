// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/layer_level.h"

#include "actors/phoenix.h"
#include "actors/random.h"
#include "actors/ripper.h"
#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "worlds/flat_layer.h"

LayerLevel::LayerLevel(const worlds::LayerWorldValues& values)
    : layerValues(values), layerHeight(values.world->layerHeight), layerTexture(nullptr) {
    terrain = nullptr;
    bossIndex = values.world->bossIndex;
}

LayerLevel::~LayerLevel() {}

void LayerLevel::loadWorld() {
    const worlds::WorldValues& values = *layerValues.world;
    layerTexture = FlatLayer::load(layerValues.layerTexture);
    buildTerrain(values);
    placeWizard(values);
    placeCamera(values);
    addIntroTrigger();
    // Every value but RIPPERS builds phoenixes, so a further kind needs its own branch here.
    if (layerValues.monsters == worlds::LayerWorldValues::RIPPERS)
        addMonsters<Ripper>(values);
    else
        addMonsters<Phoenix>(values);
    // When the ambient sound does not loop it is only loaded here and stays silent until onTick
    // plays it.
    loadSounds("data/music/FG2.wav", "data/music/FG3.wav", layerValues.ambientFile, layerValues.ambientLoops);
}

void LayerLevel::unloadWorld() {
    releaseElementWorld();
    FlatLayer::release(layerTexture);
}

void LayerLevel::drawExtras() {
    FlatLayer::draw(*layerTexture, terrain->radius, layerHeight, camera->eye.x, camera->eye.z, terrain->viewDistance);
}

void LayerLevel::onTick() {
    // A world whose sound loops draws no random number, so that the monsters'
    // share of the sequence is what it always was.
    if (layerValues.ambientLoops) return;
    // Scales the number to a share from 0 to 1; one is drawn on each such tick, whether or not the
    // noise then plays.
    const float r = static_cast<float>(Random::next()) / 32767.0f;
    // With 0.2 noises a second and a frame of 0.02 seconds the chance is 0.004 a tick; fifty ticks
    // make 0.2 again, about one noise in five seconds. A frame time of 0 plays nothing, as 0 is
    // never above r.
    if (layerValues.noisePerSecond * frameTime > r) soundSystem->play(ambientSound, 1);
}

void LayerLevel::onTrigger(Trigger* trigger) {
    if (trigger->getTriggerId() != TRIGGER_INTRO) return;
    wizard->mode = MODE_CINEMATIC;
    camera->target = wizard->position;
    if (camera->distance > 30.0f) {
        camera->distance -= layerValues.flightSpeed * frameTime;
    } else {
        endFlight(trigger);
    }
}
