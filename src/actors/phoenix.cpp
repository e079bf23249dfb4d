// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/phoenix.h"

#include "actors/monster_rules.h"

// Gives the creature its figures, then leaves drawing, the choice of action and the frames to the
// shared monster rules. Each collision pass walks the tree from the root before it thinks. The
// kind flags are added, so neither may be set beforehand.
Phoenix::Phoenix() : prey(nullptr) {
    kindFlags += KIND_ENEMY + KIND_PHOENIX;
    radius = 5.0f;
    animSpeed = 1.0f;
    moveSpeed = 8.0f;
    searchRange = 150.0f;
    damage = 20;
    thinkInterval = 10;
    loadModel(MODEL_FILE);
    monsterLoadFarModel(*this, FAR_MODEL_FILE);
}

Phoenix::~Phoenix() = default;

void Phoenix::render(Camera* camera) {
    monsterRender(*this, camera, Vector3(0.35f, 0.35f, 0.27f), Vector3(0.0f, 10.0f, 0.0f));
}

void Phoenix::checkCollisions() {
    collideWithTree(findRoot());
    think();
}

void Phoenix::chooseAction() { monsterChooseAction(*this, prey); }

void Phoenix::selectFrames() { monsterSelectFrames(*this); }
