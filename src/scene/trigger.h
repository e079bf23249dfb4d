// SPDX-License-Identifier: GPL-3.0-or-later
// An invisible sphere that tells its level when the wizard touches it.
#pragma once

#include <cstdint>

#include "math/vector3.h"
#include "scene/scene_object.h"
#include "scene/trigger_listener.h"

class Trigger : public SceneObject {
public:
    // Inactive, id -1, radius 0, no listener.
    Trigger();
    ~Trigger() override;

    void activate(const Vector3& position, float radius, std::int32_t triggerId);
    void setListener(TriggerListener* level);
    std::int32_t getTriggerId() const { return triggerId; }

    // Notifies the listener's onTrigger when other is the wizard, the
    // trigger is active and has a listener; ignores everything else.
    void onCollision(SceneObject* other) override;

    std::int32_t triggerId;
    bool isActive;
    TriggerListener* listener;  // the level; not owned
};
