// SPDX-License-Identifier: GPL-3.0-or-later
// What a trigger tells when the wizard touches it: levels listen to their
// triggers (Level implements it), so the scene needs nothing of the worlds.
#pragma once

class Trigger;

class TriggerListener {
public:
    // Called from inside the collision walk of a tick.
    virtual void onTrigger(Trigger* trigger) = 0;

protected:
    ~TriggerListener() = default;
};
