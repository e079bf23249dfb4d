// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks turned into orders: rays from the real camera over the real
// generated terrain.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "world_fixture.h"
#include "worlds/level.h"
#include "worlds/world_values.h"

namespace worldstest {
namespace {

class PickTest : public WorldFixture {
protected:
    Terrain* ground() const { return current()->terrain; }
    Vector3 onGround(float x, float z) const { return Vector3(x, ground()->heightAt(x, z), z); }
    // A point on the ground a distance beyond the wizard, seen from the eye.
    Vector3 beyondWizard(float distance) const {
        Vector3 d = wizard->position - camera->eye;
        d.y = 0.0f;
        d.normalize();
        return onGround(wizard->position.x + d.x * distance, wizard->position.z + d.z * distance);
    }
    void freshOrders() {
        wizard->setTarget(nullptr);
        wizard->setState(STATE_IDLE);
        wizard->destination = Vector3(-1.0f, -1.0f, -1.0f);
    }
    void pickTowards(const Vector3& from, const Vector3& to, bool left = true) {
        current()->pick(PickRay{from, to - from, left});
    }
    bool noOrder() const {
        return wizard->getState() == STATE_IDLE && wizard->target == nullptr && wizard->destination.x == -1.0f;
    }
    float horizontal(const Vector3& a, const Vector3& b) const { return std::hypot(a.x - b.x, a.z - b.z); }
};

// After the earth's flight, as the player first clicks.
TEST_F(PickTest, GroundMonstersAndNothingFromThePlayersCamera) {
    goTo(1);
    enterCurrent();
    ASSERT_GT(runFlight(), 0.0f);
    frame();
    const Vector3 eye = camera->eye;

    // Open ground: walk to the ground one 0.1 step past the hit.
    freshOrders();
    const Vector3 spot = beyondWizard(10.0f);
    pickTowards(eye, spot);
    EXPECT_EQ(wizard->getState(), STATE_WALK);
    EXPECT_LT(horizontal(wizard->destination, spot), 0.3f);
    EXPECT_EQ(wizard->destination.y, ground()->heightAt(wizard->destination.x, wizard->destination.z));
    EXPECT_GT((wizard->destination - eye).length(), (spot - eye).length() - 0.2f);

    // The wizard in the way is looked through: the ground behind it is hit.
    freshOrders();
    pickTowards(eye, wizard->position);
    EXPECT_EQ(wizard->getState(), STATE_WALK);
    EXPECT_EQ(wizard->target, nullptr);
    EXPECT_GT(horizontal(wizard->destination, eye), horizontal(wizard->position, eye));

    // A monster: attack with the left button, follow with the right.
    Creature* monster = current()->monsters[0];
    monster->position = beyondWizard(12.0f);
    monster->position.y += monster->radius;
    freshOrders();
    pickTowards(eye, monster->position, true);
    EXPECT_EQ(wizard->getState(), STATE_ATTACK);
    EXPECT_EQ(wizard->target, monster);
    freshOrders();
    pickTowards(eye, monster->position, false);
    EXPECT_EQ(wizard->getState(), STATE_FOLLOW);
    EXPECT_EQ(wizard->target, monster);

    // Into the sky: nothing within the view distance.
    freshOrders();
    pickTowards(eye, eye + Vector3(0.3f, 1.0f, 0.2f));
    EXPECT_TRUE(noOrder());

    // A dead wizard takes no orders.
    freshOrders();
    wizard->setState(STATE_DEAD);
    pickTowards(eye, spot);
    EXPECT_EQ(wizard->getState(), STATE_DEAD);
    EXPECT_EQ(wizard->destination.x, -1.0f);
    wizard->setState(STATE_IDLE);
}

struct LowEyeCase {
    const char* name;
    float eyeAboveGround;  // negative: below the surface
    Vector3 direction;
    bool walks;
};

// The ground counts only once the probe has been one step (0.1) above it.
TEST_F(PickTest, AnEyeBelowTheGroundCannotHitItUntilTheProbeHasRisenAStepAboveIt) {
    goTo(1);
    enterCurrent();
    const LowEyeCase cases[] = {
        {"from below, straight up", -5.0f, Vector3(0.0f, 1.0f, 0.0f), false},
        {"just above, less than a step, going down", 0.05f, Vector3(0.3f, -1.0f, 0.0f), false},
        {"half a unit above, going down", 0.5f, Vector3(0.3f, -1.0f, 0.0f), true},
    };
    const Vector3 spot = onGround(600.0f, 600.0f);
    for (const LowEyeCase& c : cases) {
        SCOPED_TRACE(c.name);
        freshOrders();
        // Keep the monsters out of the ray's way.
        for (int i = 0; i < current()->monsterCount; ++i) current()->monsters[i]->detach();
        const Vector3 eye = spot + Vector3(0.0f, c.eyeAboveGround, 0.0f);
        current()->pick(PickRay{eye, c.direction, true});
        EXPECT_EQ(wizard->getState() == STATE_WALK, c.walks);
    }
}

// Triggers are looked through: the town's flight trigger covers the whole
// world and a symbol's stands on the ground, yet the click reaches the
// ground under the symbol.
TEST_F(PickTest, TriggersAreNeverPicked) {
    enterCurrent();
    ASSERT_TRUE(current()->isLoaded());
    ASSERT_TRUE(hasChildTrigger(ground(), TRIGGER_INTRO));
    const worlds::WorldSpot s = worlds::TOWN_WORLD.symbols[0];
    const Vector3 symbol = onGround(s.x, s.z);
    const Vector3 eye = symbol + Vector3(10.0f, 12.0f, 10.0f);
    freshOrders();
    pickTowards(eye, symbol);
    EXPECT_EQ(wizard->getState(), STATE_WALK);
    EXPECT_LT(horizontal(wizard->destination, symbol), 0.3f);
}

}  // namespace
}  // namespace worldstest
