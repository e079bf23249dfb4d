// SPDX-License-Identifier: GPL-3.0-or-later
// The staff's blow as a player sees it 35 units away: the hit key shows the
// burst out of the crystal. Near the staff, the pixels that change into the
// hit key and take the burst's pale colour outnumber those of the key before
// (the staff's swing from the wind-up into the strike) by 300 or more.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "actors/wizard.h"
#include "math/camera.h"
#include "support/gl_test.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
// The attack keys: wind-up, strike and the hit's follow-through.
constexpr int kWindUp = 14, kStrike = 15, kHit = 16;

class WizardBurstTest : public vxtest::GLTest {
protected:
    WizardBurstTest() : GLTest(kWidth, kHeight) {}
    void SetUp() override {
        GLTest::SetUp();
        std::FILE* f = std::fopen("data/.generated", "rb");
        if (f == nullptr) GTEST_SKIP() << "generated content missing";
        std::fclose(f);
    }

    // The wizard posed exactly at a key of the attack, drawn from its right
    // side at 35 units on a dark ground colour; the picture read back.
    std::vector<std::uint8_t> atKey(Wizard& wizard, int key) {
        wizard.rangeStart = 13;
        wizard.rangeEnd = 17;
        wizard.currentKeyframe = key - 1;
        wizard.keyframeTime = wizard.keyframeDurations[key - 1];  // blend factor 1: the key's own pose
        wizard.advanceAnimation(0.0f);
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        Camera::loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(-35.0, 8.0, 0.0, 0.0, 4.0, 0.0, 0.0, 1.0, 0.0);
        glClearColor(0.2f, 0.2f, 0.25f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glPushMatrix();
        wizard.render(nullptr);
        glPopMatrix();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    static bool burstColour(const std::uint8_t* p) { return p[0] > 170 && p[1] > 215 && p[2] > 225; }
    static bool differs(const std::uint8_t* a, const std::uint8_t* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 48;
    }
};

TEST_F(WizardBurstTest, TheHitKeyBurstsNearTheStaffAndTheKeyBeforeDoesNot) {
    Wizard wizard;
    ASSERT_GT(wizard.numKeyframes, kHit);
    wizard.position = Vector3(0.0f, wizard.radius, 0.0f);
    const std::vector<std::uint8_t> windUp = atKey(wizard, kWindUp);
    const std::vector<std::uint8_t> strike = atKey(wizard, kStrike);
    const std::vector<std::uint8_t> hit = atKey(wizard, kHit);

    // Near the staff: a window round the burst's pale pixels in the hit key.
    long sx = 0, sy = 0, n = 0;
    int burstHit = 0, burstStrike = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            if (burstColour(&hit[i])) ++burstHit, sx += x, sy += y, ++n;
            if (burstColour(&strike[i])) ++burstStrike;
        }
    ASSERT_GT(n, 0) << "no burst colour in the hit key";
    const int cx = static_cast<int>(sx / n), cy = static_cast<int>(sy / n), half = 60;
    int intoHit = 0, intoStrike = 0, paleIntoHit = 0, paleIntoStrike = 0;
    for (int y = std::max(0, cy - half); y < std::min(kHeight, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(kWidth, cx + half); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            if (differs(&hit[i], &strike[i])) {
                ++intoHit;
                if (burstColour(&hit[i])) ++paleIntoHit;
            }
            if (differs(&strike[i], &windUp[i])) {
                ++intoStrike;
                if (burstColour(&strike[i])) ++paleIntoStrike;
            }
        }
    std::printf(
        "near the staff (%d, %d): into the hit key %d pixels change, %d of them to the burst's colour; "
        "into the key before %d, %d; burst-coloured pixels %d at the hit, %d at the strike\n",
        cx, cy, intoHit, paleIntoHit, intoStrike, paleIntoStrike, burstHit, burstStrike);
    EXPECT_GE(paleIntoHit, paleIntoStrike + 300);
    // Only the hit key shows it: the strike before has no more than the crystal's own glow.
    EXPECT_LT(burstStrike, 60);
}

}  // namespace
