// SPDX-License-Identifier: GPL-3.0-or-later
// The creatures on the generated earth world, headless, in fixed steps of
// 1/60 s: the wizard walks the earth level's monster points around its
// rock, and a rock monster that notices the wizard reaches and strikes it.
#include <algorithm>
#include <cmath>

#include "actors/path_node.h"
#include "earth_scene.h"
#include "support/gl_test.h"

using actorstest::EarthScene;

namespace {

const float STEP = 1.0f / 60.0f;

class EarthWorldTest : public vxtest::GLTest {
protected:
    void SetUp() override {
        if (!actorstest::earthContentReady()) {
            GTEST_SKIP() << "generated earth content is not there yet";
        }
        vxtest::GLTest::SetUp();
    }
    void TearDown() override {
        if (actorstest::earthContentReady()) vxtest::GLTest::TearDown();
    }
};

float horizontal(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Walks the wizard to (x, z) the way a player would: clicking on walkable
// ground at most 150 units ahead, and again whenever the wizard stands.
// The plan is made afresh every eighth frame on a grid centred on the
// wizard, so next to a rock two plans from spots a step apart can take
// opposite ways round and the wizard dithers between them; a player who
// sees no progress clicks off to one side first, and so does this one.
struct WalkResult {
    bool arrived = false;
    int orders = 0;
    int detours = 0;
    int frames = 0;
    int steepFrames = 0;      // frames on ground steeper than the limit
    int longestSteepRun = 0;  // the most of them in a row
};

Vector3 onWalkableGround(EarthScene& s, Vector3 click, const Vector3& from) {
    Vector3 back = Vector3(from.x - click.x, 0.0f, from.z - click.z);
    if (back.length() < 5.0f) return click;
    back = back.unit() * 5.0f;
    while (s.terrain->slopeAt(click.x, click.z) > MAX_WALKABLE_SLOPE && horizontal(click, from) > 5.0f) {
        click = click + back;
    }
    return click;
}

WalkResult walk(EarthScene& s, float x, float z, int maxFrames) {
    WalkResult r;
    Wizard& w = *s.wizard;
    const Vector3 goal(x, 0.0f, z);
    float best = horizontal(w.position, goal);
    int sinceProgress = 0;
    int steepRun = 0;
    for (; r.frames < maxFrames; ++r.frames) {
        const float d = horizontal(w.position, goal);
        if (d < best - 1.0f) {
            best = d;
            sinceProgress = 0;
        }
        const Vector3 here(w.position.x, 0.0f, w.position.z);
        if (w.getState() == STATE_IDLE && d < 1.0f) {
            r.arrived = true;
            return r;
        }
        if (++sinceProgress > 300) {  // five seconds without getting nearer
            const float turn = static_cast<float>((r.detours % 2 == 0 ? 1 : -1) * (60 + 15 * (r.detours / 2 % 4)));
            const float a = std::atan2(goal.x - here.x, goal.z - here.z) + turn * static_cast<float>(DEG_TO_RAD);
            const Vector3 aside = here + Vector3(std::sin(a), 0.0f, std::cos(a)) * 60.0f;
            const Vector3 click = onWalkableGround(s, aside, here);
            s.walkTo(click.x, click.z);
            ++r.detours;
            sinceProgress = 0;
            best = d;
        } else if (w.getState() == STATE_IDLE) {
            Vector3 click = goal;
            if (d > 150.0f) click = here + (goal - here) * (150.0f / d);
            click = onWalkableGround(s, click, here);
            s.walkTo(click.x, click.z);
            ++r.orders;
        }
        s.frame(STEP);
        if (s.terrain->slopeAt(w.position.x, w.position.z) > MAX_WALKABLE_SLOPE) {
            ++r.steepFrames;
            ++steepRun;
            r.longestSteepRun = steepRun > r.longestSteepRun ? steepRun : r.longestSteepRun;
        } else {
            steepRun = 0;
        }
    }
    return r;
}

}  // namespace

TEST_F(EarthWorldTest, WizardWalksToEveryMonsterPointAroundTheRock) {
    EarthScene s(false);
    const PathGridGeometry g = pathGridGeometry(s.wizard->radius, s.wizard->searchRange);
    int blockedLegs = 0;
    int detours = 0;
    int steepFrames = 0;
    for (std::size_t i = 0; i < actorstest::EARTH_MONSTERS.size(); ++i) {
        const actorstest::WorldSpot& p = actorstest::EARTH_MONSTERS[i];
        ASSERT_LE(s.terrain->slopeAt(p.x, p.z), MAX_WALKABLE_SLOPE) << "monster point " << i;
        const Vector3 from = s.wizard->position;
        if (!isLineWalkable(from, Vector3(p.x, 0.0f, p.z), s.terrain, s.wizard->kindFlags, g.cellSize)) {
            ++blockedLegs;
        }
        const WalkResult r = walk(s, p.x, p.z, 60 * 240);
        EXPECT_TRUE(r.arrived) << "monster point " << i << " (" << p.x << ", " << p.z << ") after " << r.orders
                               << " orders and " << r.detours << " detours; the wizard stands at "
                               << s.wizard->position.x << ", " << s.wizard->position.z;
        // It walks around steep ground, never over it: the line tests sample
        // every unit, so a leg may clip the corner of a steep cell, for a
        // few frames at most.
        EXPECT_LE(r.longestSteepRun, 16) << "monster point " << i;
        // Standing on the ground all the way.
        EXPECT_NEAR(s.wizard->position.y,
                    s.terrain->heightAt(s.wizard->position.x, s.wizard->position.z) + s.wizard->radius, 0.5f);
        if (!r.arrived) break;
        detours += r.detours;
        steepFrames += r.steepFrames;
    }
    RecordProperty("detours", detours);
    RecordProperty("blockedLegs", blockedLegs);
    RecordProperty("steepFrames", steepFrames);
    // The tour meets rock that a straight walk would have crossed.
    EXPECT_GT(blockedLegs, 0);
}

TEST_F(EarthWorldTest, RockMonsterThatNoticesTheWizardReachesAndStrikesIt) {
    EarthScene s(true);
    RockMonster& m = *s.monsters[0];  // (310, 300), about 117 units from the start
    ASSERT_LT(horizontal(m.position, s.wizard->position), 135.0f);
    const Vector3 start = m.position;
    int frames = 0;
    for (; frames < 60 * 90 && s.wizard->health == s.wizard->maxHealth; ++frames) {
        s.frame(STEP);
    }
    ASSERT_LT(s.wizard->health, s.wizard->maxHealth) << "no blow after " << frames << " frames";
    EXPECT_EQ(m.getState(), STATE_ATTACK);
    EXPECT_EQ(m.target, s.wizard);
    EXPECT_LE(horizontal(m.position, s.wizard->position), m.reach + 0.01f);
    EXPECT_GT(horizontal(start, m.position), 50.0f);  // it came over to the wizard
    // Blows of 30, one per completed attack cycle: keep going for a while.
    for (int i = 0; i < 60 * 5; ++i) s.frame(STEP);
    EXPECT_EQ((s.wizard->maxHealth - s.wizard->health) % 30, 0);
    EXPECT_GT(s.wizard->maxHealth - s.wizard->health, 30);
    // The monsters far away never noticed.
    EXPECT_EQ(s.monsters[9]->getState(), STATE_IDLE);
}

// With the generated models: a dead creature plays its death clip once and
// holds the last pose (the wizard one of its four clips, a rock monster
// keyframes 11 to 15).
TEST_F(EarthWorldTest, DeathClipsPlayThroughAndHoldTheirLastPose) {
    Wizard wizard;
    ASSERT_GE(wizard.numKeyframes, 54);
    wizard.health = 0;
    wizard.think();
    ASSERT_EQ(wizard.animation, ANIM_DEATH);
    int lowest = 1000, highest = -1;
    for (int i = 0; i < 60 * 6; ++i) {
        wizard.animate(STEP);
        if (wizard.currentKeyframe >= 34) {
            lowest = std::min(lowest, wizard.currentKeyframe);
            highest = std::max(highest, wizard.currentKeyframe);
        }
    }
    const int clip = (lowest - 34) / 5;
    EXPECT_EQ(lowest, 34 + 5 * clip);
    EXPECT_EQ(highest, lowest + 4);
    EXPECT_EQ(wizard.currentKeyframe, highest);
    EXPECT_EQ(wizard.rangeStart, highest);
    EXPECT_EQ(wizard.rangeEnd, highest);
    EXPECT_LT(wizard.deathTimer, 0.0f);

    RockMonster monster;
    monster.health = -5;
    monster.think();
    for (int i = 0; i < 60 * 6; ++i) monster.animate(STEP);
    EXPECT_EQ(monster.currentKeyframe, 15);
    EXPECT_EQ(monster.rangeStart, 15);
    EXPECT_EQ(monster.rangeEnd, 15);
}
