// SPDX-License-Identifier: GPL-3.0-or-later
// The generated earth world as a tiny scene for the world tests and the
// path benchmark: the terrain as the root, the ten rock monsters at the
// earth level's monster points, and the wizard at its start, driven with
// the level's per-frame walks (collision, then animation).
#pragma once

#include <cstdio>
#include <vector>

#include "actors/random.h"
#include "actors/rock_monster.h"
#include "actors/wizard.h"
#include "scene/terrain.h"
#include "worlds/world_values.h"

namespace actorstest {

using worlds::WorldSpot;

// The earth level's wizard start and monster points (the last is the boss).
inline const WorldSpot EARTH_START = worlds::EARTH_WORLD.start;
inline const std::vector<WorldSpot> EARTH_MONSTERS(worlds::EARTH_MONSTERS,
                                                   worlds::EARTH_MONSTERS + worlds::EARTH_WORLD.monsterCount);

inline const char* EARTH_HEIGHTMAP = "data/maps/earth/heightmap.bmp";

inline bool fileExists(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

// True when the generated content the scene needs is there.
inline bool earthContentReady() {
    return fileExists(EARTH_HEIGHTMAP) && fileExists(RockMonster::MODEL_FILE) && fileExists(Wizard::MODEL_FILE);
}

class EarthScene {
public:
    // With hunting monsters, or (huntWizard false) monsters without prey,
    // which stand idle at their points. Needs a current GL context.
    explicit EarthScene(bool huntWizard) {
        terrain = new Terrain();
        terrain->loadHeightmap(EARTH_HEIGHTMAP, 128, 128);
        terrain->setScale(10.0f, 0.3f, 10.0f);
        terrain->viewDistance = 300.0f;
        wizard = new Wizard();
        wizard->position = Vector3(EARTH_START.x, terrain->heightAt(EARTH_START.x, EARTH_START.z), EARTH_START.z);
        wizard->heading = 50.0f;
        for (std::size_t i = 0; i < EARTH_MONSTERS.size(); ++i) {
            RockMonster* m = new RockMonster();
            m->setState(STATE_IDLE);
            m->attachTo(terrain);
            m->setTerrain(terrain);
            m->setPrey(huntWizard ? wizard : nullptr);
            m->heading = static_cast<float>(Random::next()) / 32767.0f * 360.0f;
            monsters.push_back(m);
        }
        for (std::size_t i = 0; i < monsters.size(); ++i) {
            const WorldSpot& p = EARTH_MONSTERS[i];
            monsters[i]->position = Vector3(p.x, terrain->heightAt(p.x, p.z), p.z);
        }
        wizard->setState(STATE_IDLE);
        wizard->attachTo(terrain);
        wizard->setTerrain(terrain);
    }
    ~EarthScene() {
        wizard->detach();
        delete wizard;
        delete terrain;  // with the monsters below it
    }
    EarthScene(const EarthScene&) = delete;
    EarthScene& operator=(const EarthScene&) = delete;

    // One frame of a level: the collision walk (creatures stand on the
    // ground, think and plan), then the animation walk (they move).
    void frame(float dt) {
        terrain->checkCollisionsTree();
        terrain->animateTree(dt);
    }

    // The order a click on the ground gives the wizard.
    void walkTo(float x, float z) {
        wizard->destination = Vector3(x, terrain->heightAt(x, z), z);
        wizard->setState(STATE_WALK);
    }

    Terrain* terrain;
    Wizard* wizard;
    std::vector<RockMonster*> monsters;
};

}  // namespace actorstest
