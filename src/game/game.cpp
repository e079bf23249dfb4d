// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "frontend/menu.h"
#include "math/camera.h"
#include "render/renderer.h"
#include "worlds/earth_level.h"
#include "worlds/layer_level.h"
#include "worlds/town_level.h"
#include "worlds/wind_level.h"

Game::Game(const char* title, bool fullScreen, int width, int height, int bitsPerPixel)
    : Application(title, fullScreen, width, height, bitsPerPixel) {
    paused = false;
    try {
        buildParts();
    } catch (...) {
        // No destructor runs for a constructor that throws.
        destroyParts();
        throw;
    }
}

void Game::buildParts() {
    camera = new Camera;
    wizard = new Wizard;
    soundSystem = new SoundSystem;
    if (!soundSystem->init(window)) {
        // The player has been told that the program exits.
        throw SoundFailure("the sound system did not start");
    }
    menu = new Menu(soundSystem);
    menu->setWizard(wizard);
    wizard->mode = MODE_TITLE;

    townLevel = new TownLevel;
    earthLevel = new EarthLevel;
    waterLevel = new LayerLevel(worlds::WATER_LAYER_WORLD);
    windLevel = new WindLevel;
    fireLevel = new LayerLevel(worlds::FIRE_LAYER_WORLD);
    Level* levels[5] = {townLevel, earthLevel, waterLevel, windLevel, fireLevel};
    for (Level* level : levels) level->setWizard(wizard);
    for (Level* level : levels) level->setSoundSystem(soundSystem);
    for (Level* level : levels) level->setCamera(camera);
}

Game::~Game() { destroyParts(); }

void Game::destroyParts() {
    Level* levels[5] = {townLevel, earthLevel, waterLevel, windLevel, fireLevel};
    for (Level* level : levels)
        if (level && level->isLoaded()) level->leave();

    delete camera;
    camera = nullptr;
    delete wizard;
    wizard = nullptr;
    delete menu;
    menu = nullptr;

    for (Level* level : levels) delete level;
    townLevel = nullptr;
    earthLevel = nullptr;
    waterLevel = nullptr;
    windLevel = nullptr;
    fireLevel = nullptr;

    // The menu and the levels have released their sounds by now.
    if (soundSystem) soundSystem->shutdown();
    delete soundSystem;
    soundSystem = nullptr;
}

Camera* Game::getCamera() { return camera; }

Level* Game::getCurrentLevel() {
    switch (wizard->world) {
    case 0:
        return townLevel;
    case 1:
        return earthLevel;
    case 2:
        return waterLevel;
    case 3:
        return windLevel;
    case 4:
        return fireLevel;
    default:
        return nullptr;
    }
}

void Game::prepareView() {
    render::Renderer& r = render::Renderer::current();
    r.setDepthTest(true);
    // Clears with the colour the previous frame left: a level's tick sets
    // its fog colour after this point, so its sky shows from its second frame.
    r.clear();
    r.setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    r.loadIdentity();
    if (wizard->mode != MODE_CINEMATIC) camera->target = wizard->position;
    camera->update();
    camera->apply();
}

void Game::onFrame(float seconds) {
    Level* level = getCurrentLevel();
    if (useDirectInput)
        processInput(seconds);
    else
        controlSteps = controlStepsOf(seconds);  // for the hooks of the window messages
    clearBars();
    prepareView();
    if (wizard->mode == MODE_PAUSE) paused = true;
    if (wizard->mode != MODE_TITLE && wizard->mode != MODE_CREDITS && level) runLevel(level, seconds);
    menu->viewHalfWidth = viewHalfWidth;  // the front end reaches the window's edges
    menu->worldFrozen = paused && wizard->mode != MODE_PAUSE;
    menu->frame(seconds);

    // Revival once the death screen has ended; the level is entered again
    // in a later frame, which puts the wizard back at its start.
    if (level && wizard->deathTimer < 0.0f && wizard->mode != MODE_DEATH) {
        level->leave();
        wizard->health = wizard->maxHealth;
        wizard->deathTimer = 5.0f;
    }
    platform::swapBuffers(deviceContext);
}

void Game::runLevel(Level* level, float seconds) {
    if (!level->isLoaded()) {
        level->enter();  // nothing else of the world this frame
        return;
    }
    if (wizard->mode != MODE_DEATH) level->tick();
    level->update(paused ? 0.0f : seconds);
    if (drawLevel) level->draw();
}
