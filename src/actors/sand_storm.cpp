// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/sand_storm.h"

#include "actors/monster_rules.h"

// Sets the stats of a hovering hunter whose drawing, actions and frames come from the shared
// monster rules, with prey null until setPrey is called.
SandStorm::SandStorm() : prey(nullptr) {
    kindFlags += KIND_ENEMY + KIND_SAND_STORM;
    radius = 3.5f;
    animSpeed = 1.5f;
    moveSpeed = 13.0f;
    searchRange = 170.0f;
    damage = 10;
    thinkInterval = 11;
    loadModel(MODEL_FILE);
    monsterLoadFarModel(*this, FAR_MODEL_FILE);
}

SandStorm::~SandStorm() = default;

void SandStorm::render(Camera* camera) {
    monsterRender(*this, camera, Vector3(0.135f, 0.135f, 0.135f), Vector3(0.0f, 5.0f, 0.0f));
}

// The lift comes after think, so decisions are made at the height the collision walk left.
void SandStorm::checkCollisions() {
    collideWithTree(findRoot());
    think();
    // It hovers above the ground.
    position.y += 5.0f;
}

void SandStorm::chooseAction() { monsterChooseAction(*this, prey); }

void SandStorm::selectFrames() { monsterSelectFrames(*this); }
