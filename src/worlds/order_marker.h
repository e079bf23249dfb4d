// SPDX-License-Identifier: GPL-3.0-or-later
// The answer on screen to the player's last click in a world: where a walk
// or attack order was taken, a gold ring (the cursor's gold) that shrinks
// on the ground, or round the feet of the monster attacked; where the
// wizard's plan gave the order up (out of reach, walled in), a red cross
// that fades. One marker at a time: a new one replaces the old.
//
// What it does not do: it changes no order and reads no input; it is told
// what happened (PlayFeedback) and draws it. It is drawn without fog and at
// a size that grows with its distance from the eye, so that a marker 200
// units away still shows.
#pragma once

#include "math/vector3.h"

class Creature;
class Terrain;

class OrderMarker {
public:
    enum class Kind { None, Taken, Refused };

    static constexpr float TAKEN_SECONDS = 0.6f;
    static constexpr float REFUSED_SECONDS = 1.0f;

    // A walk order to a ground point, or an attack or follow order on a
    // creature (the ring then follows it; null for ground).
    void showTaken(const Vector3& point, const Creature* creature);
    // The wizard gave up its order: the cross where it was ordered to.
    void showRefused();
    // Moves the marker's clock on; it is gone once its time has run out.
    void advance(float seconds);
    // Hides the marker; the order it stood for is kept for a later refusal.
    void clear() { kind_ = Kind::None; }
    // Hides it and forgets the order (its creature may be gone with its world).
    void reset() { *this = OrderMarker(); }

    Kind kind() const { return kind_; }
    // Where it stands now (on a creature: below its feet).
    Vector3 point() const;
    float age() const { return age_; }

    // Draws the marker over the ground seen from the eye; needs the world's
    // view set up. Leaves the renderer's state as it found it, but for the current colour.
    void draw(const Terrain& ground, const Vector3& eye) const;

private:
    void drawRing(const Terrain& ground, const Vector3& centre, float radius) const;
    void drawCross(const Vector3& centre, float size) const;

    Kind kind_ = Kind::None;
    float age_ = 0.0f;
    Vector3 point_;                       // the order's ground point
    const Creature* creature_ = nullptr;  // the order's creature, or null
};
