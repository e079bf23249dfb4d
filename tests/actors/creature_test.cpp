// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/creature.h"

#include <cmath>

#include "actors/path_node.h"
#include "support/gl_test.h"
#include "walker.h"

using actorstest::loadFlatTerrain;
using actorstest::Walker;

namespace {

// Gives each test a fresh flat terrain. Walkers made by place hang below it, so the tests don't
// delete them one by one.
class CreatureTest : public vxtest::GLTest {
protected:
    void SetUp() override {
        vxtest::GLTest::SetUp();
        terrain = new Terrain();
        loadFlatTerrain(*terrain, "flat32.bmp");
    }
    void TearDown() override {
        // The tree goes while the base fixture is still set up, hence before its TearDown.
        delete terrain;
        vxtest::GLTest::TearDown();
    }
    // A walker standing on the ground at (x, z), attached to the terrain.
    Walker* place(Walker* w, float x, float z) {
        w->attachTo(terrain);
        // Attaching and setTerrain are separate links: one puts the walker in the tree, the other
        // gives it the ground it plans and stands on. A test can clear the second and keep the
        // first.
        w->setTerrain(terrain);
        // The position is the walker's centre, so with radius 3.5 it stands at 33.5 over ground at
        // 30.
        w->position = Vector3(x, terrain->heightAt(x, z) + w->radius, z);
        return w;
    }
    // Exact zeros, because a standing creature's direction is expected to be untouched or cleared,
    // not merely small.
    bool stands(const Vector3& d) { return d.x == 0.0f && d.y == 0.0f && d.z == 0.0f; }
    Terrain* terrain = nullptr;
};

}  // namespace

TEST_F(CreatureTest, ConstructorValues) {
    Creature c;
    EXPECT_EQ(c.kindFlags, KIND_CREATURE);
    EXPECT_EQ(c.terrain, nullptr);
    EXPECT_EQ(c.target, nullptr);
    EXPECT_EQ(c.pathRoot, nullptr);
    EXPECT_EQ(c.pathGrid, nullptr);
    // Arrival needs a distance strictly below the reach, so tests that expect one set a larger
    // reach first.
    EXPECT_FLOAT_EQ(c.reach, 0.0f);
    EXPECT_FLOAT_EQ(c.moveSpeed, 1.0f);
    EXPECT_FLOAT_EQ(c.searchRange, 10.0f);
    EXPECT_EQ(c.thinkInterval, 10);
    EXPECT_EQ(c.thinkCounter, 0);
    EXPECT_EQ(c.damage, 0);
    EXPECT_EQ(c.state, STATE_IDLE);
    EXPECT_FLOAT_EQ(c.deathTimer, 5.0f);
    EXPECT_FLOAT_EQ(c.heading, 0.0f);
    EXPECT_EQ(c.maxHealth, 100);
    EXPECT_EQ(c.health, 100);
    EXPECT_EQ(c.maxEnergy, 100);
    EXPECT_EQ(c.energy, 100);
    EXPECT_FLOAT_EQ(c.animSpeed, 1.0f);
}

TEST_F(CreatureTest, SetStateReselectsOnlyOnAChange) {
    Walker* w = place(new Walker(), 100.0f, 100.0f);
    // Compared against a saved count, so calls made during construction or placing don't matter.
    const int calls = w->endCalls;
    w->setState(STATE_IDLE);
    EXPECT_EQ(w->endCalls, calls);
    w->setState(STATE_WALK);
    EXPECT_EQ(w->endCalls, calls + 1);
    EXPECT_EQ(w->animation, ANIM_WALK);
    EXPECT_EQ(w->rangeStart, 2);
    EXPECT_EQ(w->rangeEnd, 5);
    w->setState(STATE_WALK);
    EXPECT_EQ(w->endCalls, calls + 1);
}

// A plan is made once the counter has already reached the interval of 10: ten frames count up from
// 0, the eleventh plans and sets it back to 0.
TEST_F(CreatureTest, FirstPlanOnTheEleventhAwayFrameAndTheCounterCarriesOver) {
    Walker* w = place(new Walker(), 100.0f, 150.0f);
    w->reach = 1.0f;
    w->destination = Vector3(200.0f, 0.0f, 150.0f);
    w->setState(STATE_WALK);
    for (int frame = 1; frame <= 10; ++frame) {
        w->think();
        EXPECT_TRUE(stands(w->direction)) << "frame " << frame;
        EXPECT_EQ(w->thinkCounter, frame);
    }
    w->think();
    EXPECT_EQ(w->thinkCounter, 0);
    EXPECT_NEAR(w->direction.x, 1.0f, 1e-5);
    EXPECT_NEAR(w->direction.z, 0.0f, 1e-5);
    // Headings are measured from +z towards +x, so walking along +x gives 90.
    EXPECT_NEAR(w->heading, 90.0f, 1e-3);
    // The walkable goal is the end of the path, on the ground.
    EXPECT_NEAR(w->destination.x, 200.0f, 1e-4);
    EXPECT_NEAR(w->destination.y, 30.0f, 1e-4);

    // Three more away frames, then arrival: the counter is not reset, so
    // the next order is planned after the seven frames that remain.
    for (int i = 0; i < 3; ++i) w->think();
    EXPECT_EQ(w->thinkCounter, 3);
    w->position.x = 200.0f;
    // The walker is put on the goal by hand. Its centre is still 3.5 above the destination while
    // the reach is 1, so arrival must not count the height difference.
    w->think();
    EXPECT_EQ(w->getState(), STATE_IDLE);
    EXPECT_TRUE(stands(w->direction));
    EXPECT_EQ(w->thinkCounter, 3);
    w->destination = Vector3(120.0f, 0.0f, 150.0f);
    w->setState(STATE_WALK);
    // Counting resumes at 3, so seven frames bring it to 10 and the eighth plans.
    for (int i = 0; i < 7; ++i) w->think();
    EXPECT_TRUE(stands(w->direction));
    w->think();
    EXPECT_NEAR(w->direction.x, -1.0f, 1e-5);
    EXPECT_NEAR(w->heading, -90.0f, 1e-3);
}

TEST_F(CreatureTest, ReachIsStrictForThinkAndInclusiveForTheAttack) {
    Walker* a = place(new Walker(), 100.0f, 100.0f);
    Walker* b = place(new Walker(), 102.0f, 100.0f);
    a->reach = 2.0f;
    a->destination = b->position;
    a->setState(STATE_WALK);
    a->think();  // exactly 2 away: not arrived, it goes on planning
    EXPECT_EQ(a->getState(), STATE_WALK);
    EXPECT_EQ(a->thinkCounter, 1);

    a->setTarget(b);
    a->setState(STATE_ATTACK);  // exactly 2 away: in reach
    EXPECT_EQ(a->animation, ANIM_ATTACK);
    EXPECT_EQ(a->rangeStart, 5);
    EXPECT_EQ(b->health, 100);
    a->think();
    EXPECT_EQ(a->getState(), STATE_ATTACK);
    EXPECT_EQ(a->thinkCounter, 2);

    // The distance of 2 is now just out of reach, so the state change selects the walk. Restoring
    // the reach alone changes nothing; onAnimationEnd makes the choice again and holds.
    a->reach = 1.99f;
    a->setState(STATE_FOLLOW);
    EXPECT_EQ(a->animation, ANIM_WALK);
    a->reach = 2.0f;
    a->onAnimationEnd();
    EXPECT_EQ(a->animation, ANIM_HOLD);
    EXPECT_EQ(a->rangeStart, 2);  // the walk range goes on
}

TEST_F(CreatureTest, DamageOncePerCompletedAttackCycleInReach) {
    Walker* a = place(new Walker(), 100.0f, 100.0f);
    Walker* b = place(new Walker(), 105.0f, 100.0f);
    a->damage = 30;
    a->reach = 10.0f;
    a->setTarget(b);
    a->destination = b->position;
    a->setState(STATE_ATTACK);
    ASSERT_EQ(a->animation, ANIM_ATTACK);
    EXPECT_EQ(b->health, 100);  // no blow on the change itself
    a->currentKeyframe = 5;     // the attack cycle runs 5 -> 8, 0.3 s
    a->keyframeTime = 0.0f;
    for (int i = 0; i < 4; ++i) a->animate(0.07f);
    EXPECT_EQ(b->health, 100);
    a->animate(0.07f);
    EXPECT_EQ(b->health, 70);
    // The blow is counted on both sides and flashes the one hit; nothing
    // of that touches health or the attacker's own flash.
    EXPECT_EQ(a->blowsLanded, 1u);
    EXPECT_EQ(b->blowsTaken, 1u);
    EXPECT_EQ(b->blowsLanded, 0u);
    EXPECT_FLOAT_EQ(b->flash, 1.0f);
    EXPECT_FLOAT_EQ(a->flash, 0.0f);
    b->animate(0.1f);  // half the flash's time
    EXPECT_NEAR(b->flash, 0.5f, 1e-5f);
    b->animate(0.15f);
    EXPECT_FLOAT_EQ(b->flash, 0.0f);
    EXPECT_EQ(b->health, 70);
    for (int i = 0; i < 4; ++i) a->animate(0.07f);
    EXPECT_EQ(b->health, 40);
    EXPECT_EQ(a->blowsLanded, 2u);
    // Out of reach the cycle ends in a walk, without a blow.
    a->destination = Vector3(200.0f, a->position.y, 100.0f);
    for (int i = 0; i < 5; ++i) a->animate(0.07f);
    EXPECT_EQ(a->animation, ANIM_WALK);
    EXPECT_EQ(b->health, 40);
}

TEST_F(CreatureTest, DeathStopsGroundFollowingAndRunsTheTimer) {
    Walker* a = place(new Walker(), 100.0f, 100.0f);
    Walker* b = place(new Walker(), 104.0f, 100.0f);
    b->health = 20;
    b->setTarget(a);
    b->setState(STATE_ATTACK);
    // Lowering health to -10 does not change the state by itself; the next think notices it, drops
    // the target and starts the death animation.
    b->health -= 30;
    b->think();
    EXPECT_EQ(b->getState(), STATE_DEAD);
    EXPECT_EQ(b->target, nullptr);
    EXPECT_EQ(b->animation, ANIM_DEATH);
    EXPECT_EQ(b->rangeStart, 11);
    EXPECT_FLOAT_EQ(b->deathTimer, 5.0f);
    b->animate(0.25f);
    EXPECT_FLOAT_EQ(b->deathTimer, 4.75f);
    b->position.y = 77.0f;
    // A dead creature ignores the ground, so the height set by hand stays.
    b->onCollision(terrain);
    EXPECT_FLOAT_EQ(b->position.y, 77.0f);
    // The living one still stands on the ground.
    a->position.y = 77.0f;
    a->onCollision(terrain);
    EXPECT_FLOAT_EQ(a->position.y, 30.0f + 3.5f);
    // An attacker goes idle in the first think that sees its target dead.
    a->setTarget(b);
    a->setState(STATE_ATTACK);
    // The dead walker is still in the tree here, so its state can be read through the target
    // pointer.
    a->think();
    EXPECT_EQ(a->getState(), STATE_IDLE);
    EXPECT_EQ(a->target, nullptr);
}

// Both conditions are tested apart: contact with another creature at the same spot leaves the
// height alone, and so does terrain contact once the creature's own terrain is null.
TEST_F(CreatureTest, GroundFollowingNeedsTerrainContactAndATerrain) {
    Walker* a = place(new Walker(), 100.0f, 100.0f);
    Walker* other = place(new Walker(), 100.0f, 100.0f);
    a->position.y = 50.0f;
    a->onCollision(other);
    EXPECT_FLOAT_EQ(a->position.y, 50.0f);
    a->onCollision(terrain);
    EXPECT_FLOAT_EQ(a->position.y, 33.5f);
    a->setTerrain(nullptr);
    a->position.y = 50.0f;
    a->onCollision(terrain);
    EXPECT_FLOAT_EQ(a->position.y, 50.0f);
    // Without a terrain it never plans, so it never moves.
    a->destination = Vector3(200.0f, 0.0f, 100.0f);
    a->setState(STATE_WALK);
    a->reach = 1.0f;
    // Thirty frames pass the point where a plan would be due, on the eleventh, more than once.
    for (int i = 0; i < 30; ++i) a->think();
    EXPECT_TRUE(stands(a->direction));
    EXPECT_EQ(a->getState(), STATE_WALK);
}

TEST_F(CreatureTest, StepThatWouldOvershootLandsOnTheDestination) {
    Walker* w = place(new Walker(), 100.0f, 100.0f);
    w->direction = Vector3(1.0f, 0.0f, 0.0f);
    w->moveSpeed = 10.0f;
    w->destination = Vector3(100.5f, w->position.y, 100.0f);
    // A full step would be 10 * 0.1 = 1 unit with only 0.5 left, so the position must equal the
    // destination exactly.
    w->animate(0.1f);
    EXPECT_EQ(w->position.x, 100.5f);
    EXPECT_EQ(w->position.z, 100.0f);
    w->destination = Vector3(110.0f, w->position.y, 100.0f);
    // The direction survived the landing, so with 9.5 units left the walker takes a full step,
    // from 100.5 to 101.5.
    w->animate(0.1f);
    EXPECT_FLOAT_EQ(w->position.x, 101.5f);
}

TEST_F(CreatureTest, HeadingOfTheFourAxesAndFacingTheTarget) {
    Creature c;
    struct Case {
        Vector3 d;
        float heading;
    };
    const Case cases[] = {
        {Vector3(1, 0, 0), 90.0f},   {Vector3(-1, 0, 0), -90.0f}, {Vector3(0, 0, 1), 0.0f},
        {Vector3(0, 0, -1), 180.0f}, {Vector3(0, 0, 7), 0.0f},    {Vector3(3, 0, 3), 45.0f},
    };
    for (const Case& k : cases) {
        c.faceAlong(k.d);
        EXPECT_NEAR(c.heading, k.heading, 1e-3) << k.d.x << " " << k.d.z;
    }
    // Arrived next to its target, a creature faces it.
    Walker* a = place(new Walker(), 100.0f, 100.0f);
    Walker* b = place(new Walker(), 100.0f, 95.0f);
    a->reach = 10.0f;
    a->setTarget(b);
    a->setState(STATE_FOLLOW);
    a->think();
    EXPECT_NEAR(a->heading, 180.0f, 1e-3);
}

TEST_F(CreatureTest, PathDataBelongsToTheCreature) {
    Walker* w = place(new Walker(), 100.0f, 100.0f);
    w->reach = 1.0f;
    w->destination = Vector3(160.0f, 0.0f, 130.0f);
    w->setState(STATE_WALK);
    // Filling the counter makes the very next think plan, without ten frames of waiting.
    w->thinkCounter = w->thinkInterval;
    w->think();
    ASSERT_NE(w->pathGrid, nullptr);
    ASSERT_NE(w->pathRoot, nullptr);
    PathNode* grid = w->pathGrid;
    const PathGridGeometry g = pathGridGeometry(w->radius, w->searchRange);
    // The list holds grid nodes only: the goal node left it as it went.
    int count = 0;
    // The walk ends at isLastChild and does not count on the last node's nextSibling being null.
    for (Node* n = w->pathRoot->firstChild; n != nullptr; n = n->isLastChild() ? nullptr : n->nextSibling) {
        const PathNode* p = static_cast<PathNode*>(n);
        // Each listed node must lie inside the creature's own block of n by n nodes.
        EXPECT_TRUE(p >= grid && p < grid + g.n * g.n);
        ++count;
    }
    // Keeps the loop above from passing on an empty list.
    EXPECT_GE(count, 1);
    // Later plans reuse the grid.
    w->thinkCounter = w->thinkInterval;
    w->think();
    EXPECT_EQ(w->pathGrid, grid);
    delete w;  // with grid nodes still in its list; must not free them twice
}
