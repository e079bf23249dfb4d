// SPDX-License-Identifier: GPL-3.0-or-later
#include "rig/world_rig.h"

#include <GL/gl.h>

#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "worlds/earth_level.h"
#include "worlds/fire_level.h"
#include "worlds/town_level.h"
#include "worlds/water_level.h"
#include "worlds/wind_level.h"

namespace worldstest {

WorldRig::WorldRig(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    Camera::loadProjection();
    glMatrixMode(GL_MODELVIEW);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Level::firstEntrySeen = false;
    camera = new Camera();
    wizard = new Wizard();
    sound = new SoundSystem();
    soundReady = sound->init(nullptr);
    levels = {new TownLevel(), new EarthLevel(), new WaterLevel(), new WindLevel(), new FireLevel()};
    for (Level* l : levels) l->setWizard(wizard);
    for (Level* l : levels) l->setSoundSystem(sound);
    for (Level* l : levels) l->setCamera(camera);
    wizard->mode = MODE_PLAY;
}

WorldRig::~WorldRig() {
    // Leaving comes first, while the camera, wizard and sound system that the levels were given
    // still exist.
    for (Level* l : levels)
        if (l->isLoaded()) l->leave();
    delete camera;
    delete wizard;
    for (Level*& l : levels) {
        delete l;
        l = nullptr;
    }
    sound->shutdown();
    delete sound;
}

Level* WorldRig::current() const {
    // A world outside 0 to 4 gives null. frame() then stops after placing the camera, while
    // enterCurrent() and runFlight() use the result unchecked and so need a valid world.
    return wizard->world >= 0 && wizard->world < 5 ? levels[static_cast<std::size_t>(wizard->world)] : nullptr;
}

void WorldRig::frame(float seconds, bool drawn) {
    Level* level = current();
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set after the clear, so it counts for the next frame's; a colour that the level sets later
    // in this frame replaces it.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glLoadIdentity();
    if (wizard->mode != MODE_CINEMATIC) camera->target = wizard->position;
    camera->update();
    camera->apply();
    if (level == nullptr) return;
    if (!level->isLoaded()) {
        level->enter();
        // The entering frame ends here, so the first tick and update come a frame later.
        return;
    }
    if (wizard->mode != MODE_DEATH) level->tick();
    // Pausing only zeroes the time passed on; tick() still runs.
    level->update(paused ? 0.0f : seconds);
    if (drawn) level->draw();
}

void WorldRig::enterCurrent() {
    for (int i = 0; i < 3 && !current()->isLoaded(); ++i) frame(kStep, false);
}

float WorldRig::runFlight(float maxSeconds, int drawEvery) {
    float seconds = 0.0f;
    for (int i = 0; seconds <= maxSeconds; ++i) {
        if (current()->isLoaded() && wizard->mode == MODE_PLAY) return seconds;
        frame(kStep, i % drawEvery == 0);
        // Frames before loading add no time, but the one that loads the level already counts: a
        // flight over after 60 further frames returns about 61/60 s.
        if (current()->isLoaded()) seconds += kStep;
    }
    return -1.0f;
}

void WorldRig::killBoss(Level* level) { level->monsters[level->bossIndex]->health = 0; }

void WorldRig::standOnSymbol(int symbol) {
    const worlds::WorldSpot& s = worlds::TOWN_WORLD.symbols[symbol];
    // The height is the ground's own, with no wizard radius added.
    wizard->position = Vector3(s.x, levels[0]->terrain->heightAt(s.x, s.z), s.z);
}

}  // namespace worldstest
