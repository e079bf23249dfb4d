// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/earth_level.h"

#include "actors/rock_monster.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"

EarthLevel::EarthLevel() {
    terrain = nullptr;
    bossIndex = worlds::EARTH_WORLD.bossIndex;
}

EarthLevel::~EarthLevel() {}

void EarthLevel::loadWorld() {
    const worlds::WorldValues& values = worlds::EARTH_WORLD;
    // The terrain comes first: the wizard and the monsters take their ground height from it, and
    // the opening trigger its radius.
    buildTerrain(values);
    placeWizard(values);
    placeCamera(values);
    addIntroTrigger();
    addMonsters<RockMonster>(values);
    loadSounds("data/music/FG2.wav", "data/music/FG3.wav", nullptr, false);
}

void EarthLevel::unloadWorld() { releaseElementWorld(); }

void EarthLevel::onTrigger(Trigger* trigger) {
    if (trigger->getTriggerId() != TRIGGER_INTRO) return;
    wizard->mode = MODE_CINEMATIC;
    const float dt = frameTime;
    camera->target = wizard->position;
    if (camera->distance > 15.0f) {
        camera->distance -= 30.0f * dt;
        // Yaw falls by 25 while the distance falls by viewDistance - 105: with a view distance of
        // 205, over 100 / 30, about 3.3 seconds.
        camera->yaw -= (30.0f * dt) / (terrain->viewDistance - 105.0f) * 25.0f;
        if (camera->distance < 105.0f) {
            // The stretch from 105 to 15 lasts 90 / 30 = 3 seconds and so adds 135 of yaw and 15
            // of pitch.
            camera->yaw -= 45.0f * dt;
            camera->pitch += 5.0f * dt;
        }
    } else {
        endFlight(trigger);
    }
}
