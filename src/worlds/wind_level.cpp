// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/wind_level.h"

#include "actors/sand_storm.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "scene/trigger.h"

// Sets up the world described by WIND_WORLD and runs its opening flight, one step for each call of
// the intro trigger, until the camera's target has passed the wizard.
WindLevel::WindLevel() {
    terrain = nullptr;
    bossIndex = worlds::WIND_WORLD.bossIndex;
}

WindLevel::~WindLevel() {}

void WindLevel::loadWorld() {
    const worlds::WorldValues& values = worlds::WIND_WORLD;
    buildTerrain(values);
    placeWizard(values);
    placeCamera(values);
    // Comes after placeWizard, whose height it reads, and replaces the target for the flight's
    // start.
    camera->target = Vector3(1000.0f, wizard->position.y, 1000.0f);
    addIntroTrigger();
    addMonsters<SandStorm>(values);
    loadSounds("data/music/FG2.wav", "data/music/FG3.wav", "data/sounds/ambient/WIND1.wav", true);
}

void WindLevel::unloadWorld() { releaseElementWorld(); }

void WindLevel::onTrigger(Trigger* trigger) {
    if (trigger->getTriggerId() != TRIGGER_INTRO) return;
    wizard->mode = MODE_CINEMATIC;
    const float dt = frameTime;
    // Testing x alone is enough: target and start both have equal x and z, so the diagonal meets
    // the wizard.
    if (!(camera->target.x < wizard->position.x)) {
        camera->target = camera->target + Vector3(-60.0f * dt, 0.0f, -60.0f * dt);
        // The last 120 units take two seconds at 60 per second: yaw gains 180, pitch loses 50 and
        // distance 220.
        if (wizard->position.x + 120.0f > camera->target.x) {
            camera->yaw += 90.0f * dt;
            camera->pitch -= 25.0f * dt;
            camera->distance -= 110.0f * dt;
        }
    } else {
        camera->target = wizard->position;
        endFlight(trigger);
    }
}
