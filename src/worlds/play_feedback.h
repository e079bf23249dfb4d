// SPDX-License-Identifier: GPL-3.0-or-later
// What a world shows and plays to answer the player, on top of its rules:
// the marker of the last click (taken or refused), the boss's mark, the
// staff's hit at a monster struck, each monster kind's strike at the
// monster whose blow lands, the knock of a refused order, and the flash of
// a creature hit (drawn by the model itself). The Level calls it at fixed
// points of its frame; it reads the creatures' counts of plans given up and
// blows, and never changes an order, a blow or health.
#pragma once

#include <cstdint>
#include <vector>

#include "worlds/boss_mark.h"
#include "worlds/order_marker.h"
#include "worlds/play_sounds.h"

class Creature;
class Level;
class Vector3;

class PlayFeedback {
public:
    // The strike sound of the monster kind of a world (1 to 4), or null.
    static const char* strikeFileOf(int world);

    // With the world just built: loads the sounds, takes the creatures'
    // counts as they stand, clears the marker. A missing sound file throws
    // (the sound system's SoundFailure).
    void enter(const Level& level);
    // With the world released: drops the sounds and the marker.
    void leave();

    // A click gave an order: to walk to a ground point, or at a creature.
    void orderTaken(const Vector3& point, const Creature* creature);
    // A click reached nothing: only the knock, ahead of the camera.
    void nothingPicked(const Level& level);
    // After the collision walk: a plan the wizard gave up shows the cross
    // and plays the knock.
    void afterTick(const Level& level);
    // After the animation walk: the blows landed are heard; the clock of
    // the marker and the crown moves on.
    void afterUpdate(const Level& level, float seconds);
    // Over the drawn world, with its view set up.
    void draw(const Level& level) const;

    const OrderMarker& marker() const { return marker_; }
    const PlaySounds& sounds() const { return sounds_; }

private:
    void noticePlans(const Level& level);
    void noticeBlows(const Level& level);

    OrderMarker marker_;
    BossMark bossMark_;
    PlaySounds sounds_;
    float clock_ = 0.0f;
    std::uint32_t wizardPlansGivenUp_ = 0;
    std::vector<std::uint32_t> blowsTaken_;   // per monster, as last seen
    std::vector<std::uint32_t> blowsLanded_;  // per monster, as last seen
};
