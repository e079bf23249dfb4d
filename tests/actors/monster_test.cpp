// SPDX-License-Identifier: GPL-3.0-or-later
#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "actors/phoenix.h"
#include "actors/ripper.h"
#include "actors/rock_monster.h"
#include "actors/sand_storm.h"
#include "actors/wizard.h"
#include "math/camera.h"
#include "render/quality_preset.h"
#include "support/gl_test.h"
#include "walker.h"

namespace {

// Each test gets its own flat terrain, whose ground lies at height 30, and puts creatures on it
// through place(). The terrain is deleted before the base class tears down, the reverse of the
// order in SetUp().
class MonsterTest : public vxtest::GLTest {
protected:
    void SetUp() override {
        vxtest::GLTest::SetUp();
        terrain = new Terrain();
        actorstest::loadFlatTerrain(*terrain, "flat32.bmp");
        // DrawnOnlyWithinViewDistancePlusRadius counts its camera distances from this 300, so the
        // two must change together.
        terrain->viewDistance = 300.0f;
    }
    void TearDown() override {
        delete terrain;
        vxtest::GLTest::TearDown();
    }
    // Returns the pointer in the type it came in, so a RockMonster* can still take setPrey()
    // directly, while the factories' results stay Creature*. The height is ground plus radius: a
    // ripper of radius 3.5 starts at y = 33.5.
    template <class Kind>
    Kind* place(Kind* c, float x, float z) {
        c->attachTo(terrain);
        c->setTerrain(terrain);
        c->position = Vector3(x, terrain->heightAt(x, z) + c->radius, z);
        return c;
    }
    Terrain* terrain = nullptr;
};

// One row of expected values per monster kind. The rows are filled by position, so the order of
// the fields matters. noticeRange is nine tenths of searchRange, written out as a number: 170
// gives 153 for the sand storm.
struct KindValues {
    const char* name;
    // Makes a new creature with each call; the caller owns it and has to delete it.
    std::function<Creature*()> make;
    int kindFlags;
    float radius, animSpeed, moveSpeed, searchRange;
    int damage, thinkInterval;
    float noticeRange;
};

std::vector<KindValues> kinds() {
    return {
        {"rock monster", [] { return new RockMonster(); }, 0x19, 6.0f, 1.0f, 7.0f, 150.0f, 30, 12, 135.0f},
        {"phoenix", [] { return new Phoenix(); }, 0x89, 5.0f, 1.0f, 8.0f, 150.0f, 20, 10, 135.0f},
        {"ripper", [] { return new Ripper(); }, 0x29, 3.5f, 2.7f, 17.0f, 100.0f, 10, 9, 90.0f},
        {"sand storm", [] { return new SandStorm(); }, 0x49, 3.5f, 1.5f, 13.0f, 170.0f, 10, 11, 153.0f},
    };
}

// Tries each concrete type in turn, and only the matching cast calls setPrey(). A kind added to
// kinds() needs a line here too, or it silently stays without prey and the notice test sees it
// idle.
void setPrey(Creature* monster, Creature* prey) {
    if (auto* m = dynamic_cast<RockMonster*>(monster)) m->setPrey(prey);
    if (auto* m = dynamic_cast<Phoenix*>(monster)) m->setPrey(prey);
    if (auto* m = dynamic_cast<Ripper*>(monster)) m->setPrey(prey);
    if (auto* m = dynamic_cast<SandStorm*>(monster)) m->setPrey(prey);
}

}  // namespace

// The monsters are never placed on a terrain, so these are the values that construction alone
// gives them.
TEST_F(MonsterTest, TableOfValues) {
    for (const KindValues& k : kinds()) {
        std::unique_ptr<Creature> m(k.make());
        EXPECT_EQ(m->kindFlags, k.kindFlags) << k.name;
        EXPECT_FLOAT_EQ(m->radius, k.radius) << k.name;
        EXPECT_FLOAT_EQ(m->animSpeed, k.animSpeed) << k.name;
        EXPECT_FLOAT_EQ(m->moveSpeed, k.moveSpeed) << k.name;
        EXPECT_FLOAT_EQ(m->searchRange, k.searchRange) << k.name;
        EXPECT_EQ(m->damage, k.damage) << k.name;
        EXPECT_EQ(m->thinkInterval, k.thinkInterval) << k.name;
        EXPECT_EQ(m->health, 100) << k.name;
        EXPECT_EQ(m->maxEnergy, 100) << k.name;
    }
}

TEST_F(MonsterTest, NoticesThePreyStrictlyWithinNineTenthsOfItsSearchRange) {
    for (const KindValues& k : kinds()) {
        Creature* m = place(k.make(), 20.0f, 20.0f);
        Wizard* wizard = place(new Wizard(), 20.0f, 20.0f);
        setPrey(m, wizard);
        struct Case {
            float distance;
            int state;
        };
        // Just inside, exactly on the limit, then close by. The idle case in the middle shows that
        // a target already taken is dropped again, and the last case leaves the monster attacking
        // for the reach check below.
        const Case cases[] = {{k.noticeRange - 0.1f, STATE_ATTACK}, {k.noticeRange, STATE_IDLE}, {5.0f, STATE_ATTACK}};
        for (const Case& c : cases) {
            // Takes over the monster's own y, because place() sets creatures of different radius
            // at different heights and the distance should be along x alone.
            wizard->position = Vector3(m->position.x + c.distance, m->position.y, m->position.z);
            m->chooseAction();
            EXPECT_EQ(m->getState(), c.state) << k.name << " at " << c.distance;
            EXPECT_EQ(m->target, c.state == STATE_ATTACK ? wizard : nullptr) << k.name;
            if (c.state == STATE_ATTACK) {
                // Own radius plus the wizard's 3.5 plus 0.5: a rock monster reaches 6 + 3.5 + 0.5
                // = 10.
                EXPECT_FLOAT_EQ(m->reach, k.radius + 3.5f + 0.5f) << k.name;
            }
        }
        // The reach of the last attack is kept while idle.
        m->chooseAction();
        wizard->position.x += 500.0f;
        m->chooseAction();
        EXPECT_FLOAT_EQ(m->reach, k.radius + 4.0f) << k.name;
        // Without prey a monster is always idle.
        setPrey(m, nullptr);
        // Distance zero, so only the missing prey can keep the monster idle; the wizard itself is
        // still in the scene.
        wizard->position = m->position;
        m->chooseAction();
        EXPECT_EQ(m->getState(), STATE_IDLE) << k.name;
        delete wizard;
        delete m;
    }
}

TEST_F(MonsterTest, RockMonsterAt134Point9AttacksAndAt135StaysIdle) {
    RockMonster* m = place(new RockMonster(), 20.0f, 150.0f);
    Wizard* wizard = place(new Wizard(), 20.0f, 150.0f);
    m->setPrey(wizard);
    wizard->position.x = m->position.x + 134.9f;
    m->think();
    EXPECT_EQ(m->getState(), STATE_ATTACK);
    wizard->position.x = m->position.x + 135.0f;
    m->think();
    EXPECT_EQ(m->getState(), STATE_IDLE);
    EXPECT_EQ(m->target, nullptr);
}

TEST_F(MonsterTest, DrawnOnlyWithinViewDistancePlusRadius) {
    Camera camera;
    for (const KindValues& k : kinds()) {
        Creature* m = place(k.make(), 20.0f, 20.0f);
        struct Case {
            float distance;
            bool drawn;
        };
        // The limit itself still counts as drawn: a rock monster of radius 6 is drawn at 306 and
        // no longer at 306.5.
        const Case cases[] = {{300.0f + k.radius, true}, {300.0f + k.radius + 0.5f, false}, {10.0f, true}};
        for (const Case& c : cases) {
            camera.eye = Vector3(m->position.x + c.distance, m->position.y, m->position.z);
            glMatrixMode(GL_MODELVIEW);
            // Without this reset, the translation left by a drawn case would still be there in the
            // next one and pass for a drawing.
            glLoadIdentity();
            m->render(&camera);
            float matrix[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
            // Drawing places the model: the matrix carries the monster's position.
            EXPECT_EQ(matrix[12] != 0.0f, c.drawn) << k.name << " at " << c.distance;
        }
        delete m;
    }
}

namespace {

// What one render sends to GL, read back through feedback mode: the
// triangles and the box round their corners (window coordinates).
struct Sent {
    int triangles = 0;
    // Starts inside out, so that the first corner sets both ends; with no triangles it stays that
    // way.
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
};

Sent renderInFeedback(Creature& m, Camera& camera) {
    // In GL_3D a triangle takes 11 floats (token, corner count, three corners of three), so there
    // is room for about 95,000.
    std::vector<GLfloat> buffer(1 << 20);
    // Has to come before the switch to GL_FEEDBACK; GL then writes into this buffer until the mode
    // changes back.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // An orthographic volume far larger than a monster: nothing is clipped, and the box does not
    // shrink with distance, so near and far pictures can be compared.
    glOrtho(-1000.0, 1000.0, -1000.0, 1000.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m.render(&camera);
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed. The loop then does not run and the result has no triangles.
    const int count = glRenderMode(GL_RENDER);
    Sent sent;
    for (int i = 0; i < count;) {
        const int token = static_cast<int>(buffer[i++]);
        if (token != GL_POLYGON_TOKEN) continue;  // only polygons are drawn here
        const int corners = static_cast<int>(buffer[i++]);
        ++sent.triangles;
        for (int c = 0; c < corners; ++c, i += 3) {
            for (int a = 0; a < 3; ++a) {
                sent.low[a] = std::min(sent.low[a], buffer[i + a]);
                sent.high[a] = std::max(sent.high[a], buffer[i + a]);
            }
        }
    }
    return sent;
}

// Holds a quality level for one scope. The destructor also runs when a failed ASSERT leaves the
// test early, and it goes back to FULL, not to whatever level was set before.
struct QualityFor {
    explicit QualityFor(QualityPreset::Level l) { QualityPreset::choose(l); }
    ~QualityFor() { QualityPreset::choose(QualityPreset::FULL); }
};

}  // namespace

// In the fast picture a monster beyond 33 units of the eye is drawn with
// its low-detail model, in its own pose (here lying dead, far from the
// bind pose): the same box, far fewer triangles. The full picture loads no
// low-detail model and draws the full one at any distance.
TEST_F(MonsterTest, FastPictureDrawsTheFarModelInTheMonstersPose) {
    for (const QualityPreset::Level level : {QualityPreset::FULL, QualityPreset::FAST}) {
        // Must come before k.make(), since the level in force decides whether the monster gets a
        // farModel.
        QualityFor chosen(level);
        for (const KindValues& k : kinds()) {
            SCOPED_TRACE(std::string(k.name) + " " + QualityPreset::name(level));
            std::unique_ptr<Creature> m(place(k.make(), 20.0f, 20.0f));
            ASSERT_EQ(m->farModel != nullptr, level == QualityPreset::FAST);
            // The pose is set once and not advanced between the two renders, so both pictures show
            // the same one.
            m->animation = ANIM_DEATH;
            m->onAnimationEnd();
            m->advanceAnimation(10.0f);
            Camera camera;
            // The eye stands at 32 and then at 34 units, one on each side of the limit of 33.
            camera.eye = m->position + Vector3(32.0f, 0.0f, 0.0f);
            const Sent near = renderInFeedback(*m, camera);
            camera.eye = m->position + Vector3(34.0f, 0.0f, 0.0f);
            const Sent far = renderInFeedback(*m, camera);
            m->detach();
            ASSERT_GT(near.triangles, 100);
            if (level == QualityPreset::FULL) {
                EXPECT_EQ(far.triangles, near.triangles);
                continue;
            }
            EXPECT_LT(far.triangles, near.triangles * 0.5);
            for (int a = 0; a < 3; ++a) {
                const float size = near.high[a] - near.low[a];
                // A tenth of the near box's size on that axis, plus a little for a very thin one.
                // The size is taken per axis because x and y are in pixels while z is a depth
                // value.
                EXPECT_NEAR(far.low[a], near.low[a], 0.1f * size + 0.01f) << "axis " << a;
                EXPECT_NEAR(far.high[a], near.high[a], 0.1f * size + 0.01f) << "axis " << a;
            }
        }
    }
}

TEST_F(MonsterTest, KeyframeRangesAndTheHeldDeathPose) {
    RockMonster m;
    struct Case {
        int animation, keyframe;
        int start, end;
    };
    // The rows run in order on one monster. The ANIM_HOLD row expects 5 to 8 only because the
    // attack row comes right before it. Death at keyframe 15 gives a range of no length, which
    // holds the last pose.
    const Case cases[] = {
        {ANIM_IDLE, 0, 0, 2},    {ANIM_WALK, 0, 2, 5},
        {ANIM_ATTACK, 0, 5, 8},  {ANIM_HOLD, 0, 5, 8},  // the previous range goes on
        {ANIM_DEATH, 7, 11, 15}, {ANIM_DEATH, 15, 15, 15},
    };
    for (const Case& c : cases) {
        m.animation = c.animation;
        m.currentKeyframe = c.keyframe;
        m.selectFrames();
        EXPECT_EQ(m.rangeStart, c.start) << c.animation << "/" << c.keyframe;
        EXPECT_EQ(m.rangeEnd, c.end) << c.animation << "/" << c.keyframe;
    }
}

TEST_F(MonsterTest, SandStormHoversAndADeadOneRises) {
    SandStorm* s = place(new SandStorm(), 100.0f, 100.0f);
    s->checkCollisions();
    // Ground 30, radius 3.5 and 5 of hovering make 38.5. The second call shows that the 5 is not
    // added again each time.
    EXPECT_FLOAT_EQ(s->position.y, 30.0f + 3.5f + 5.0f);
    s->checkCollisions();
    EXPECT_FLOAT_EQ(s->position.y, 30.0f + 3.5f + 5.0f);
    s->health = 0;
    s->checkCollisions();  // dies: no longer held by the ground
    EXPECT_EQ(s->getState(), STATE_DEAD);
    // Read after the call in which the storm dies, so that only the rise of the following call is
    // measured.
    const float y = s->position.y;
    s->checkCollisions();
    EXPECT_FLOAT_EQ(s->position.y, y + 5.0f);
    // Other kinds stand on the ground.
    Ripper* r = place(new Ripper(), 120.0f, 100.0f);
    // Lifted well off the ground; one call has to bring it back down to 30 + 3.5.
    r->position.y = 90.0f;
    r->checkCollisions();
    EXPECT_FLOAT_EQ(r->position.y, 33.5f);
}
