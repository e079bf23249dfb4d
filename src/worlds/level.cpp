// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/level.h"

#include "actors/phoenix.h"
#include "actors/random.h"
#include "actors/ripper.h"
#include "actors/rock_monster.h"
#include "actors/sand_storm.h"
#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "math/camera.h"
#include "render/renderer.h"
#include "scene/terrain.h"
#include "scene/trigger.h"
#include "worlds/play_feedback.h"

bool Level::firstEntrySeen = false;

Level::Level()
    : loaded(false),
      monsterCount(0),
      bossIndex(0),
      terrain(nullptr),
      wizard(nullptr),
      camera(nullptr),
      soundSystem(nullptr),
      ambientSound(nullptr),
      music(nullptr),
      secondMusic(nullptr),
      monsters(nullptr),
      frameTime(0.0f),
      feedback(new PlayFeedback()),
      introTrigger(nullptr) {}

Level::~Level() { delete feedback; }

void Level::drawExtras() {}

void Level::onTick() {}

void Level::onTrigger(Trigger*) {}

void Level::enter() {
    wizard->mode = MODE_LOADING;
    if (!firstEntrySeen) {
        firstEntrySeen = true;
        return;
    }
    wizard->position.set(0.0f, 0.0f, 0.0f);
    wizard->setState(STATE_IDLE);
    wizard->health = wizard->maxHealth;
    try {
        loadWorld();
        feedback->enter(*this);
    } catch (...) {
        // A file the world cannot do without (a sound: the sound system has
        // shown its message and the game ends) leaves no half-built world.
        feedback->leave();
        unloadWorld();
        throw;
    }
    loaded = true;
    wizard->mode = MODE_CINEMATIC;
    wizard->attachTo(terrain);
    wizard->setTerrain(terrain);
}

void Level::leave() {
    feedback->leave();
    unloadWorld();
    loaded = false;
}

void Level::tick() {
    setSkyColour();
    terrain->checkCollisionsTree();
    onTick();
    feedback->afterTick(*this);
    if (bossIndex != -1 && monsters[bossIndex]->deathTimer <= 0.0f) {
        wizard->world = 0;
        // The player has left the won world: its ambient loop goes with it.
        if (ambientSound != nullptr) soundSystem->stop(ambientSound);
    }
}

void Level::update(float seconds) {
    frameTime = seconds;
    terrain->animateTree(seconds);
    for (int i = 0; i < monsterCount; ++i) {
        if (monsters[i]->deathTimer < 0.0f) monsters[i]->detach();
    }
    feedback->afterUpdate(*this, seconds);
}

void Level::draw() {
    terrain->applyFog();
    terrain->renderTree(camera);
    drawExtras();
    feedback->draw(*this);
    render::Renderer::current().setFog(render::Fog{});
    // Without this the sky of the death screen, which runs no tick, would
    // turn black at once while the ground still shows under the veil.
    setSkyColour();
}

void Level::setSkyColour() {
    render::Renderer::current().setClearColour(terrain->fogColor[0], terrain->fogColor[1], terrain->fogColor[2],
                                               terrain->fogColor[3]);
}

void Level::pick(PickRay ray) {
    // A click can come before the current level is built: in the frame
    // after a symbol, input is read before the new world is entered.
    if (!loaded) return;
    if (wizard->getState() == STATE_DEAD) return;
    const float step = 0.1f;
    const float limit = terrain->viewDistance;
    float travelled = 0.0f;
    bool armed = false;
    Vector3 p = ray.origin;
    ray.direction.normalize();
    SceneObject* hit = nullptr;
    do {
        // The ground counts only once the probe has been a step above it, so
        // an eye below the surface does not hit the ground it starts in.
        if (!armed) armed = terrain->heightAt(p.x, p.z) <= p.y - step;
        hit = findHit(terrain, p, step, armed);
        p = p + ray.direction * step;
        travelled += step;
    } while (hit == nullptr && travelled <= limit);

    if (hit == nullptr) {
        feedback->nothingPicked(*this);
        return;
    }
    if ((hit->kindFlags & KIND_TERRAIN) != 0) {
        wizard->destination = Vector3(p.x, terrain->heightAt(p.x, p.z), p.z);
        wizard->setState(STATE_WALK);
        feedback->orderTaken(wizard->destination, nullptr);
    } else if ((hit->kindFlags & KIND_ENEMY) != 0) {
        wizard->setTarget(static_cast<Creature*>(hit));
        wizard->setState(ray.primaryButton ? STATE_ATTACK : STATE_FOLLOW);
        feedback->orderTaken(hit->position, static_cast<Creature*>(hit));
    }
}

SceneObject* Level::findHit(SceneObject* node, const Vector3& point, float r, bool armed) {
    if ((node->position - point).length() <= r + node->radius) {
        if ((node->kindFlags & KIND_TERRAIN) != 0) {
            if (armed && point.y - r <= static_cast<Terrain*>(node)->heightAt(point.x, point.z)) return node;
        } else if ((node->kindFlags & (KIND_TRIGGER | KIND_WIZARD)) == 0) {
            return node;
        }
    }
    if (node->hasChild()) return findHit(static_cast<SceneObject*>(node->firstChild), point, r, armed);
    if (node->hasParent() && !node->isLastChild())
        return findHit(static_cast<SceneObject*>(node->nextSibling), point, r, armed);
    return nullptr;
}

// ---- the world build -----------------------------------------------------

void Level::buildTerrain(const worlds::WorldValues& values) {
    terrain = new Terrain();
    terrain->loadHeightmap(values.heightmap, 128, 128);
    terrain->loadBaseTexture(values.baseTexture);
    terrain->loadDetailTexture(values.detailTexture);
    terrain->setScale(values.scaleX, values.scaleY, values.scaleZ);
    terrain->fogColor[0] = values.fog[0];
    terrain->fogColor[1] = values.fog[1];
    terrain->fogColor[2] = values.fog[2];
    terrain->fogColor[3] = 1.0f;
    terrain->viewDistance = values.viewDistance;
}

void Level::placeWizard(const worlds::WorldValues& values) {
    wizard->position = Vector3(values.start.x, terrain->heightAt(values.start.x, values.start.z), values.start.z);
    wizard->heading = values.heading;
}

void Level::placeCamera(const worlds::WorldValues& values) {
    camera->yaw = values.cameraYaw;
    camera->pitch = values.cameraPitch;
    camera->distance = values.cameraDistance;
}

void Level::addIntroTrigger() {
    introTrigger = new Trigger();
    introTrigger->activate(Vector3(0.0f, 0.0f, 0.0f), terrain->radius, TRIGGER_INTRO);
    introTrigger->setListener(this);
    introTrigger->attachTo(terrain);
}

template <class Monster>
void Level::addMonsters(const worlds::WorldValues& values) {
    monsterCount = values.monsterCount;
    monsters = new Creature*[monsterCount];
    for (int i = 0; i < monsterCount; ++i) {
        Monster* monster = new Monster();
        monster->setState(STATE_IDLE);
        monster->attachTo(terrain);
        monster->setTerrain(terrain);
        monster->setPrey(wizard);
        monsters[i] = monster;
        if (i > 0) monster->sharePathGrid(*monsters[0]);  // one grid for the world's monsters
        monster->heading = static_cast<float>(Random::next()) / 32767.0f * 360.0f;
    }
    for (int i = 0; i < monsterCount; ++i) {
        const worlds::WorldSpot& spot = values.monsters[i];
        monsters[i]->position = Vector3(spot.x, terrain->heightAt(spot.x, spot.z), spot.z);
    }
}

template void Level::addMonsters<RockMonster>(const worlds::WorldValues&);
template void Level::addMonsters<Ripper>(const worlds::WorldValues&);
template void Level::addMonsters<SandStorm>(const worlds::WorldValues&);
template void Level::addMonsters<Phoenix>(const worlds::WorldValues&);

void Level::loadSounds(const char* musicFile, const char* secondMusicFile, const char* ambientFile, bool startAmbient) {
    music = soundSystem->loadSound(musicFile, false);
    secondMusic = secondMusicFile != nullptr ? soundSystem->loadSound(secondMusicFile, false) : nullptr;
    if (ambientFile != nullptr) ambientSound = soundSystem->loadSound(ambientFile, true);
    soundSystem->play(music, REPEAT_FOREVER);
    if (startAmbient) soundSystem->play(ambientSound, REPEAT_FOREVER);
}

void Level::releaseElementWorld() {
    // Off this world's terrain so that it survives it; a wizard that has
    // gone on to the town stays where it is.
    if (wizard->parent == terrain) wizard->detach();
    for (int i = 0; i < monsterCount; ++i) {
        monsters[i]->detach();
        delete monsters[i];
    }
    delete music;
    delete secondMusic;
    music = secondMusic = nullptr;
    // A flight that ended detached its trigger; one still attached goes with
    // the terrain. Either way it is deleted here, once.
    if (introTrigger != nullptr && !introTrigger->hasParent()) delete introTrigger;
    introTrigger = nullptr;
    delete terrain;
    terrain = nullptr;
    // Deleting a sound that plays stops it: leaving the world ends its loop.
    delete ambientSound;
    ambientSound = nullptr;
    delete[] monsters;
    monsters = nullptr;
    monsterCount = 0;
}

void Level::endFlight(Trigger* trigger) {
    wizard->mode = MODE_PLAY;
    trigger->detach();
}
