// SPDX-License-Identifier: GPL-3.0-or-later
// The mark over a world's boss: a slowly turning crown of spikes in the
// colour of the world's element, with a soft glow behind it, floating above
// the boss so that a player sees from afar which monster ends the world.
//
// What it does not do: it changes nothing of the boss (its size, collision
// and rules stay); it is not part of the object tree and is not picked.
#pragma once

#include "math/vector3.h"

class Creature;

class BossMark {
public:
    // The crown's colour in world 1 (earth) to 4 (fire); white for others.
    static Vector3 elementColour(int world);
    // Height of the crown's base above the boss's origin, per world (the
    // monster kinds differ in build).
    static float crownHeight(int world, float radius);

    // Draws the mark over a living boss that still stands in its world;
    // turned by the seconds of the clock. Needs the world's view set up;
    // leaves the renderer's state as it found it, but for the current colour.
    void draw(const Creature& boss, int world, float clock) const;

private:
    void drawCrown(const Vector3& base, float radius, float height, float turn, const Vector3& colour) const;
    void drawGlow(const Vector3& centre, float radius, const Vector3& colour) const;
};
