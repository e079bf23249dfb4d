// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/ripper.h"

#include "actors/monster_rules.h"

// A quick hunter that sets its own stats and hands drawing, choosing and frame selection to the
// shared monster rules; its prey stays null until setPrey is called.
Ripper::Ripper() : prey(nullptr) {
    kindFlags += KIND_ENEMY + KIND_RIPPER;
    radius = 3.5f;
    animSpeed = 2.7f;
    moveSpeed = 17.0f;
    searchRange = 100.0f;
    damage = 10;
    thinkInterval = 9;
    loadModel(MODEL_FILE);
    monsterLoadFarModel(*this, FAR_MODEL_FILE);
}

Ripper::~Ripper() = default;

void Ripper::render(Camera* camera) {
    monsterRender(*this, camera, Vector3(0.27f, 0.27f, 0.27f), Vector3(0.0f, 5.0f, 0.0f));
}

// Thinking comes last, after the walk from the root is finished.
void Ripper::checkCollisions() {
    collideWithTree(findRoot());
    think();
}

void Ripper::chooseAction() { monsterChooseAction(*this, prey); }

void Ripper::selectFrames() { monsterSelectFrames(*this); }
