// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/monster_rules.h"


#include "actors/creature.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "render/renderer.h"

// Holds the monster rules as free functions that work on the Creature passed in and keep no state
// of their own. The target is set before the state because a change of state runs onAnimationEnd
// at once, which reads the target and picks the animation. monsterSelectFrames then maps that
// animation to keyframes, and monsterRender draws the resulting pose.
void monsterChooseAction(Creature& self, Creature* prey) {
    if (prey != nullptr && (prey->position - self.position).length() < self.searchRange * 0.9f) {
        self.setTarget(prey);
        self.setState(STATE_ATTACK);
    } else {
        self.setTarget(nullptr);
        self.setState(STATE_IDLE);
    }
    switch (self.getState()) {
    case STATE_WALK:
        self.reach = 1.0f;
        break;
    case STATE_ATTACK:
        if (self.target != nullptr) {
            // Distances run from centre to centre, so both radii count, plus half a unit of gap.
            self.reach = self.radius + self.target->radius + 0.5f;
        }
        break;
    default:
        break;
    }
}

bool monsterInView(const Creature& self, const Camera& camera) {
    if (self.terrain == nullptr) {
        return true;
    }
    const float d = (camera.eye - self.position).length();
    // A monster exactly at the limit is still drawn.
    return !(self.terrain->viewDistance + self.radius < d);
}

void monsterRender(Creature& self, Camera* camera, const Vector3& scale, const Vector3& offset) {
    render::Renderer& r = render::Renderer::current();
    if (camera != nullptr && !monsterInView(self, *camera)) {
        return;
    }
    // The calls apply to the model in reverse: offset, scale, turn, then move. That is why the
    // offset is in unscaled model units.
    r.translate(self.position.x, self.position.y, self.position.z);
    r.rotate(self.heading, 0.0f, 1.0f, 0.0f);
    r.scale(scale.x, scale.y, scale.z);
    r.translate(offset.x, offset.y, offset.z);
    self.drawModel();
}

void monsterSelectFrames(Creature& self) {
    switch (self.animation) {
    case ANIM_IDLE:
        self.rangeStart = 0;
        self.rangeEnd = 2;
        break;
    case ANIM_WALK:
        self.rangeStart = 2;
        self.rangeEnd = 5;
        break;
    case ANIM_ATTACK:
        self.rangeStart = 5;
        self.rangeEnd = 8;
        break;
    case ANIM_DEATH:
        if (self.currentKeyframe < 11) {
            self.rangeStart = 11;
            self.rangeEnd = 15;
        } else {
            // Once the fall has begun, only the start moves; rangeEnd keeps the 15 set by the
            // first pass, so the last pose holds.
            self.rangeStart = 15;
        }
        break;
    default:  // ANIM_HOLD: the playing range goes on
        break;
    }
}
