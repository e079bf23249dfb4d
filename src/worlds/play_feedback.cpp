// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/play_feedback.h"

#include <algorithm>

#include "actors/phoenix.h"
#include "actors/ripper.h"
#include "actors/rock_monster.h"
#include "actors/sand_storm.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "worlds/level.h"

// Turns changes in the creatures' running counts into a marker and sounds. The enter step stores
// every count as a baseline; later calls compare the live counts with it, react to a difference
// and store the new value, so one change is answered once. Refusals are looked for after a tick,
// blows after an update, which also moves the clock that drawing hands to the boss's mark.
const char* PlayFeedback::strikeFileOf(int world) {
    switch (world) {
    case 1:
        return RockMonster::STRIKE_SOUND;
    case 2:
        return Ripper::STRIKE_SOUND;
    case 3:
        return SandStorm::STRIKE_SOUND;
    case 4:
        return Phoenix::STRIKE_SOUND;
    default:
        return nullptr;
    }
}

void PlayFeedback::enter(const Level& level) {
    marker_.reset();
    clock_ = 0.0f;
    wizardPlansGivenUp_ = level.wizard->plansGivenUp;
    blowsTaken_.assign(static_cast<std::size_t>(level.monsterCount), 0);
    blowsLanded_.assign(static_cast<std::size_t>(level.monsterCount), 0);
    for (int i = 0; i < level.monsterCount; ++i) {
        blowsTaken_[static_cast<std::size_t>(i)] = level.monsters[i]->blowsTaken;
        blowsLanded_[static_cast<std::size_t>(i)] = level.monsters[i]->blowsLanded;
    }
    // A world without monsters passes null, which leaves the strike sound unloaded.
    sounds_.load(level.soundSystem, level.monsterCount > 0 ? strikeFileOf(level.wizard->world) : nullptr);
}

void PlayFeedback::leave() {
    marker_.reset();
    sounds_.release();
    blowsTaken_.clear();
    blowsLanded_.clear();
}

void PlayFeedback::orderTaken(const Vector3& point, const Creature* creature) { marker_.showTaken(point, creature); }

// The point lies twice as far out as the camera's target, but only its direction counts, since
// playRefusal brings the sound to unit distance.
void PlayFeedback::nothingPicked(const Level& level) {
    const Camera& camera = *level.camera;
    sounds_.playRefusal(camera.eye + (camera.target - camera.eye) * 2.0f, camera);
}

void PlayFeedback::afterTick(const Level& level) { noticePlans(level); }

void PlayFeedback::afterUpdate(const Level& level, float seconds) {
    clock_ += seconds;
    marker_.advance(seconds);
    noticeBlows(level);
}

void PlayFeedback::noticePlans(const Level& level) {
    const std::uint32_t given = level.wizard->plansGivenUp;
    // Testing for a difference means that several plans given up between two calls bring one cross
    // and one knock.
    if (given == wizardPlansGivenUp_) return;
    wizardPlansGivenUp_ = given;
    // The marker may have run out already, but it keeps its order when hidden, so the cross and
    // the knock still get the right place.
    marker_.showRefused();
    sounds_.playRefusal(marker_.point(), *level.camera);
}

void PlayFeedback::noticeBlows(const Level& level) {
    // Only the wizard strikes monsters, and monsters strike only the wizard.
    const std::size_t count = std::min(blowsTaken_.size(), static_cast<std::size_t>(level.monsterCount));
    // After leave() the stored lists are empty, so the count is 0 and no monster is touched.
    for (std::size_t i = 0; i < count; ++i) {
        const Creature* monster = level.monsters[i];
        if (monster->blowsTaken != blowsTaken_[i]) {
            blowsTaken_[i] = monster->blowsTaken;
            sounds_.playHit(monster->position, *level.camera);
        }
        if (monster->blowsLanded != blowsLanded_[i]) {
            blowsLanded_[i] = monster->blowsLanded;
            sounds_.playStrike(monster->position, *level.camera);
        }
    }
}

void PlayFeedback::draw(const Level& level) const {
    if (level.bossIndex >= 0 && level.bossIndex < level.monsterCount)
        bossMark_.draw(*level.monsters[level.bossIndex], level.wizard->world, clock_);
    marker_.draw(*level.terrain, level.camera->eye);
}
