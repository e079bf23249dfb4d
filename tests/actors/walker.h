// SPDX-License-Identifier: GPL-3.0-or-later
// A plain creature for the behaviour tests: the monsters' keyframe ranges
// and collision step, a keyframe clock of 16 keyframes 0.1 s apart, and a
// count of onAnimationEnd calls.
#pragma once

#include "actors/creature.h"
#include "actors/monster_rules.h"
#include "fixtures.h"
#include "scene/terrain.h"

namespace actorstest {

class Walker : public Creature {
public:
    explicit Walker(float r = 3.5f, float range = 200.0f) {
        radius = r;
        searchRange = range;
        loadModel(writeClockModel("clock.ms3d", 16, 0.1f).c_str());
    }
    void checkCollisions() override {
        collideWithTree(findRoot());
        think();
    }
    void selectFrames() override { monsterSelectFrames(*this); }
    void onAnimationEnd() override {
        ++endCalls;
        Creature::onAnimationEnd();
    }
    int endCalls = 0;
};

// A 32 x 32 terrain of scale (10, 0.3, 10) whose ground stands at 30
// (red 100) except where `red` says otherwise; walkable from 10 to 300.
inline void loadFlatTerrain(
    Terrain& terrain, const std::string& name, const std::function<int(int, int)>& red = [](int, int) { return 100; }) {
    terrain.loadHeightmap(writeHeightmap(name, 32, 32, red).c_str(), 32, 32);
    terrain.setScale(10.0f, 0.3f, 10.0f);
}

}  // namespace actorstest
