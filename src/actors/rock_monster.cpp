// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/rock_monster.h"

#include "actors/monster_rules.h"

// Configures a slow, heavy hitter, which the shared monster functions then draw, steer and
// animate. They are handed the prey pointer as it stands, null until setPrey is called.
RockMonster::RockMonster() : prey(nullptr) {
    kindFlags += KIND_ENEMY + KIND_ROCK_MONSTER;
    radius = 6.0f;
    animSpeed = 1.0f;
    moveSpeed = 7.0f;
    searchRange = 150.0f;
    damage = 30;
    thinkInterval = 12;
    loadModel(MODEL_FILE);
    monsterLoadFarModel(*this, FAR_MODEL_FILE);
}

RockMonster::~RockMonster() = default;

void RockMonster::render(Camera* camera) {
    monsterRender(*this, camera, Vector3(0.135f, 0.135f, 0.135f), Vector3(0.0f, 25.0f, -10.0f));
}

// The walk starts at the root, so it is not limited to this creature's own branch.
void RockMonster::checkCollisions() {
    collideWithTree(findRoot());
    think();
}

void RockMonster::chooseAction() { monsterChooseAction(*this, prey); }

void RockMonster::selectFrames() { monsterSelectFrames(*this); }
