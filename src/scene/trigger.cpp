// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/trigger.h"

Trigger::Trigger() : triggerId(-1), isActive(false), listener(nullptr) {
    kindFlags += KIND_TRIGGER;
    radius = 0.0f;
}

Trigger::~Trigger() {}

// A repeated call moves the trigger and replaces its id; the listener stays.
void Trigger::activate(const Vector3& newPosition, float newRadius, std::int32_t newTriggerId) {
    isActive = true;
    position = newPosition;
    radius = newRadius;
    triggerId = newTriggerId;
}

void Trigger::setListener(TriggerListener* level) { listener = level; }

// Nothing here clears isActive, so the listener can be told several times for one touch and has to
// cope with repeats.
void Trigger::onCollision(SceneObject* other) {
    if (listener == nullptr || !isActive) {
        return;
    }
    if ((other->kindFlags & KIND_WIZARD) != 0) {
        listener->onTrigger(this);
    }
}
