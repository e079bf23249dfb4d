// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/wizard.h"


#include "actors/random.h"
#include "render/renderer.h"

// Holds the player's stats and frame ranges, and turns its death into a change of the game mode.
// Each collision pass walks the scene, thinks, then checks the state; chooseAction and
// selectFrames only adjust reach and the keyframe range to what the creature is already doing.
Wizard::Wizard() : mode(MODE_PLAY), world(0), elementFlags{0, 0, 0, 0} {
    kindFlags += KIND_WIZARD;
    radius = 3.5f;
    animSpeed = 2.0f;
    moveSpeed = 9.0f;
    searchRange = 200.0f;
    thinkInterval = 7;
    maxHealth = 1000;
    health = 1000;
    maxEnergy = 1000;
    energy = 1000;
    damage = 20;
    loadModel(MODEL_FILE);
}

Wizard::~Wizard() = default;

void Wizard::render(Camera*) {
    render::Renderer& r = render::Renderer::current();
    r.translate(position.x, position.y, position.z);
    r.rotate(heading, 0.0f, 1.0f, 0.0f);
    r.scale(0.135f, 0.135f, 0.135f);
    // Coming after the scale, this shift is in model units: 1.5 x 0.135 lowers the drawn model by
    // about 0.2 world units.
    r.translate(0.0f, -1.5f, 0.0f);
    drawModel();
}

void Wizard::onCollision(SceneObject* other) { Creature::onCollision(other); }

void Wizard::checkCollisions() {
    collideWithTree(findRoot());
    think();
    // Tested after think, so a death in this pass changes the mode at once.
    if (getState() == STATE_DEAD) {
        mode = MODE_DEATH;
    }
}

void Wizard::chooseAction() {
    switch (getState()) {
    case STATE_WALK:
        reach = 1.0f;
        break;
    case STATE_ATTACK:
        if (target != nullptr) {
            // Two bodies of radius 3.5 give a reach of 7.5; without a target the previous reach
            // stays.
            reach = radius + target->radius + 0.5f;
        }
        break;
    default:
        break;
    }
}

void Wizard::selectFrames() {
    switch (animation) {
    case ANIM_IDLE:
        rangeStart = 0;
        rangeEnd = 2;
        break;
    case ANIM_WALK:
        rangeStart = 2;
        rangeEnd = 5;
        break;
    case ANIM_ATTACK:
        rangeStart = 13;
        rangeEnd = 17;
        break;
    case ANIM_DEATH:
        if (currentKeyframe >= 34) {
            // The last pose of the clip is held.
            rangeStart = rangeEnd;
        } else {
            // One of four clips; r div 10922 is 3 only for 32766 and 32767,
            // so the last clip is rare.
            const int r = Random::next();
            // For example, r = 12000 gives 39 to 43.
            rangeStart = 34 + 5 * (r / 10922);
            rangeEnd = rangeStart + 4;
        }
        break;
    default:  // ANIM_HOLD: the playing range goes on
        break;
    }
}
