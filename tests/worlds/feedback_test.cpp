// SPDX-License-Identifier: GPL-3.0-or-later
// What a world shows and plays back for a click: a gold ring where the
// order was taken, a red cross and a knock where the wizard's plan gave it
// up; neither changes the order itself.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "audio/sound.h"
#include "math/camera.h"
#include "platform/audio_device.h"
#include "scene/terrain.h"
#include "world_fixture.h"
#include "worlds/level.h"
#include "worlds/play_feedback.h"

namespace worldstest {
namespace {

class FeedbackTest : public WorldFixture {
protected:
    FeedbackTest() : WorldFixture(320, 240) {}

    Terrain* ground() const { return current()->terrain; }
    const OrderMarker& marker() const { return current()->feedback->marker(); }
    Vector3 onGround(float x, float z) const { return Vector3(x, ground()->heightAt(x, z), z); }
    // A ground point a distance beyond the wizard as the camera looks, and
    // some units to the right of it (clear of the wizard on screen).
    Vector3 ahead(float distance, float right = 0.0f) const {
        Vector3 d = wizard->position - camera->eye;
        d.y = 0.0f;
        d.normalize();
        return onGround(wizard->position.x + d.x * distance - d.z * right,
                        wizard->position.z + d.z * distance + d.x * right);
    }
    void playing() {
        goTo(1);
        enterCurrent();
        ASSERT_GT(runFlight(), 0.0f);
        run->frame(kStep, true);
    }
    // A click straight down onto a ground point, from just above it.
    void clickFromAbove(const Vector3& spot) {
        current()->pick(PickRay{spot + Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), true});
    }
    // Frames until the wizard's plan has run (a plan every eighth call).
    void framesForAPlan() {
        for (int i = 0; i < 9; ++i) run->frame(kStep, false);
    }
    // Pixels of a colour within a box of the window round a world point.
    template <typename Match>
    int countNear(const Vector3& p, int half, Match match) {
        run->frame(0.0f, true);
        GLdouble model[16], projection[16];
        GLint viewport[4];
        camera->update();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        camera->apply();
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLdouble wx = 0, wy = 0, wz = 0;
        if (!gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz)) return -1;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int n = 0;
        for (int y = static_cast<int>(wy) - half; y <= static_cast<int>(wy) + half; ++y)
            for (int x = static_cast<int>(wx) - half; x <= static_cast<int>(wx) + half; ++x) {
                if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
                const std::uint8_t* c = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
                if (match(c[0], c[1], c[2])) ++n;
            }
        return n;
    }
    static bool gold(int r, int g, int b) { return r > 190 && g > 130 && g < 230 && b < 130 && r - b > 110; }
    static bool red(int r, int g, int b) { return r > 150 && g < 70 && b < 70; }
};

TEST_F(FeedbackTest, AClickThatPlansShowsTheGoldRingAtThePickedPointAndKeepsItsOrder) {
    playing();
    const Vector3 spot = ahead(6.0f, 6.0f);
    const int goldBefore = countNear(spot, 20, gold);
    current()->pick(PickRay{camera->eye, spot - camera->eye, true});
    // The order is the one a click on the ground gives: walk there.
    ASSERT_EQ(wizard->getState(), STATE_WALK);
    const Vector3 ordered = wizard->destination;
    EXPECT_LT(std::hypot(ordered.x - spot.x, ordered.z - spot.z), 0.3f);
    EXPECT_EQ(marker().kind(), OrderMarker::Kind::Taken);
    EXPECT_LT((marker().point() - ordered).length(), 1e-4f);
    const int goldAfter = countNear(spot, 20, gold);
    std::printf("gold pixels near the picked point: %d before the click, %d after\n", goldBefore, goldAfter);
    EXPECT_GT(goldAfter, goldBefore + 20);
    // The plan finds its way: the wizard walks on, no cross.
    framesForAPlan();
    EXPECT_EQ(wizard->getState(), STATE_WALK);
    EXPECT_NE(marker().kind(), OrderMarker::Kind::Refused);
    // The ring is short: gone within its time.
    for (int i = 0; i < 40; ++i) run->frame(kStep, false);
    EXPECT_EQ(marker().kind(), OrderMarker::Kind::None);
}

TEST_F(FeedbackTest, AClickBeyondReachShowsTheRedCrossAndTheKnockAndTheWizardGoesIdle) {
    playing();
    const Vector3 spot = ahead(230.0f);  // the wizard's search reaches 200
    clickFromAbove(spot);
    ASSERT_EQ(wizard->getState(), STATE_WALK);
    const std::uint32_t given = wizard->plansGivenUp;
    framesForAPlan();
    // The order as the rules drop it: idle, no target.
    EXPECT_EQ(wizard->plansGivenUp, given + 1);
    EXPECT_EQ(wizard->getState(), STATE_IDLE);
    EXPECT_EQ(wizard->target, nullptr);
    ASSERT_EQ(marker().kind(), OrderMarker::Kind::Refused);
    EXPECT_LT(std::hypot(marker().point().x - spot.x, marker().point().z - spot.z), 0.3f);
    EXPECT_EQ(platform::audioBufferVoices(current()->feedback->sounds().refusal->segment), 1);
    const int redNear = countNear(marker().point(), 20, red);
    std::printf("red pixels near the refused point: %d\n", redNear);
    EXPECT_GT(redNear, 20);
    // It fades out and goes.
    for (int i = 0; i < 70; ++i) run->frame(kStep, false);
    EXPECT_EQ(marker().kind(), OrderMarker::Kind::None);
    EXPECT_EQ(countNear(spot, 20, red), 0);
}

TEST_F(FeedbackTest, AnAttackOrderRingsTheMonsterAndAClickIntoTheSkyIsStillAnswered) {
    playing();
    Creature* monster = current()->monsters[0];
    monster->position = ahead(10.0f);
    monster->position.y += monster->radius;
    current()->pick(PickRay{camera->eye, monster->position - camera->eye, true});
    ASSERT_EQ(wizard->getState(), STATE_ATTACK);
    ASSERT_EQ(wizard->target, monster);
    EXPECT_EQ(marker().kind(), OrderMarker::Kind::Taken);
    monster->position.x += 2.0f;  // the ring goes with the monster
    EXPECT_NEAR(marker().point().x, monster->position.x, 1e-4f);
    EXPECT_NEAR(marker().point().y, monster->position.y - monster->radius, 1e-4f);

    // Nothing within the view distance: no order, no marker, but the knock.
    wizard->setTarget(nullptr);
    wizard->setState(STATE_IDLE);
    current()->feedback->orderTaken(Vector3(), nullptr);
    run->frame(1.0f, false);  // the ring's time runs out
    ASSERT_EQ(marker().kind(), OrderMarker::Kind::None);
    current()->pick(PickRay{camera->eye, Vector3(0.3f, 1.0f, 0.2f), true});
    EXPECT_EQ(wizard->getState(), STATE_IDLE);
    EXPECT_EQ(marker().kind(), OrderMarker::Kind::None);
    EXPECT_EQ(platform::audioBufferVoices(current()->feedback->sounds().refusal->segment), 1);
}

}  // namespace
}  // namespace worldstest
