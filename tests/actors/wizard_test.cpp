// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/wizard.h"

#include "actors/random.h"
#include "actors/rock_monster.h"
#include "support/gl_test.h"
#include "walker.h"

namespace {

// Checks a Wizard's starting values, its attack reach, its keyframe choice and its death handling,
// mostly by setting public fields and calling one step directly. The reach and clip cases reuse a
// single wizard, so the order of their steps matters. Death clips depend on the shared random
// generator, which is primed through stateBefore so that each case gets a chosen draw.
class WizardTest : public vxtest::GLTest {};

// The generator state whose next draw is r: the draw is bits 16..30 of the
// new state, so pick a new state with those bits and step the LCG back.
std::uint32_t stateBefore(int r) {
    const std::uint32_t a = 214013u, c = 2531011u;
    std::uint32_t inverse = a;  // Newton's iteration for a^-1 mod 2^32
    // An odd number is its own inverse mod 8, so the start has 3 correct low bits. Each round
    // doubles them (6, 12, 24, 48), which passes the 32 needed; unsigned wraparound supplies the
    // modulus.
    for (int i = 0; i < 5; ++i) inverse *= 2u - a * inverse;
    const std::uint32_t next = static_cast<std::uint32_t>(r) << 16;
    return (next - c) * inverse;
}

}  // namespace

TEST_F(WizardTest, ConstructorValues) {
    Wizard w;
    EXPECT_EQ(w.kindFlags, KIND_CREATURE + KIND_WIZARD);
    EXPECT_EQ(w.mode, MODE_PLAY);
    EXPECT_EQ(w.world, 0);
    for (unsigned char flag : w.elementFlags) EXPECT_EQ(flag, 0);
    EXPECT_FLOAT_EQ(w.radius, 3.5f);
    EXPECT_FLOAT_EQ(w.animSpeed, 2.0f);
    EXPECT_FLOAT_EQ(w.moveSpeed, 9.0f);
    EXPECT_FLOAT_EQ(w.searchRange, 200.0f);
    EXPECT_EQ(w.thinkInterval, 7);
    EXPECT_EQ(w.maxHealth, 1000);
    EXPECT_EQ(w.health, 1000);
    EXPECT_EQ(w.maxEnergy, 1000);
    EXPECT_EQ(w.energy, 1000);
    EXPECT_EQ(w.damage, 20);
}

// Walking and attacking set the reach, while following and idling keep the last value. The
// sequence therefore expects 0, 1, 1, 10, 10, and reordering the steps changes the results.
TEST_F(WizardTest, ReachFollowsTheState) {
    Wizard w;
    RockMonster monster;
    w.setState(STATE_FOLLOW);
    w.chooseAction();
    EXPECT_FLOAT_EQ(w.reach, 0.0f);  // never walked or attacked
    w.setState(STATE_WALK);
    w.chooseAction();
    EXPECT_FLOAT_EQ(w.reach, 1.0f);
    w.setState(STATE_FOLLOW);
    w.chooseAction();
    EXPECT_FLOAT_EQ(w.reach, 1.0f);
    w.setTarget(&monster);
    w.setState(STATE_ATTACK);
    w.chooseAction();
    EXPECT_FLOAT_EQ(w.reach, 3.5f + 6.0f + 0.5f);
    w.setState(STATE_IDLE);
    w.chooseAction();
    EXPECT_FLOAT_EQ(w.reach, 10.0f);
}

TEST_F(WizardTest, KeyframeRangesAndTheFourDeathClips) {
    Wizard w;
    struct Range {
        int animation, start, end;
    };
    const Range ranges[] = {{ANIM_IDLE, 0, 2}, {ANIM_WALK, 2, 5}, {ANIM_ATTACK, 13, 17}, {ANIM_HOLD, 13, 17}};
    for (const Range& r : ranges) {
        w.animation = r.animation;
        w.selectFrames();
        EXPECT_EQ(w.rangeStart, r.start) << r.animation;
        EXPECT_EQ(w.rangeEnd, r.end) << r.animation;
    }
    const std::uint32_t saved = Random::state();
    struct Clip {
        int r, start;
    };
    // The cases sit on both sides of each boundary: the expected start is 34 + 5 * (r / 10922) in
    // integer division. So 21843 gives 39 and 21844 gives 44, and only draws 32766 and 32767 reach
    // the fourth clip.
    const Clip clips[] = {{0, 34},     {10921, 34}, {10922, 39}, {21843, 39},
                          {21844, 44}, {32765, 44}, {32766, 49}, {32767, 49}};
    w.animation = ANIM_DEATH;
    for (const Clip& c : clips) {
        Random::setState(stateBefore(c.r));
        // Keyframe 3 lies outside the death clips, so the range left by the previous case is not
        // taken as already reached.
        w.currentKeyframe = 3;
        w.selectFrames();
        EXPECT_EQ(w.rangeStart, c.start) << c.r;
        EXPECT_EQ(w.rangeEnd, c.start + 4) << c.r;
    }
    // Once a clip has been reached its last pose is held, without a draw.
    Random::setState(12345u);
    w.rangeStart = 34;
    w.rangeEnd = 38;
    w.currentKeyframe = 38;
    w.selectFrames();
    EXPECT_EQ(w.rangeStart, 38);
    EXPECT_EQ(w.rangeEnd, 38);
    EXPECT_EQ(Random::state(), 12345u);
    // The generator state outlives this test, so it is put back for the tests that follow.
    Random::setState(saved);
}

TEST_F(WizardTest, DeathSetsTheDeathModeEveryFrame) {
    Terrain terrain;
    actorstest::loadFlatTerrain(terrain, "flat32.bmp");
    Wizard* w = new Wizard();
    w->attachTo(&terrain);
    w->setTerrain(&terrain);
    // The ground here is 100 * 0.3 = 30 high, so starting at 40 the wizard must come down to 30 +
    // its radius 3.5 = 33.5.
    w->position = Vector3(100.0f, 40.0f, 100.0f);
    w->checkCollisions();
    EXPECT_EQ(w->mode, MODE_PLAY);
    EXPECT_FLOAT_EQ(w->position.y, 33.5f);  // stands on the ground
    w->health = 0;
    w->checkCollisions();
    EXPECT_EQ(w->getState(), STATE_DEAD);
    EXPECT_EQ(w->mode, MODE_DEATH);
    // Undoing the mode by hand shows that a wizard already dead sets it again, not just on the
    // call in which it dies.
    w->mode = MODE_PLAY;
    w->checkCollisions();
    EXPECT_EQ(w->mode, MODE_DEATH);
}
