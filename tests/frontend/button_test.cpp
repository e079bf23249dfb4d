// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons: the strict inside test, the press and release walks, firing
// through the Menu, and walks over a button that is alone in its ring.
#include <cmath>

#include "menu_fixture.h"

namespace {

using fetest::MenuFixture;

TEST(GuiButtonTest, InsideIsStrictWithBoundsInSinglePrecision) {
    GuiButton b("Play", 0);
    b.position.set(0.0f, 0.1f, -1.0f);
    // The top edge as the float sum gives it; in double it lies elsewhere.
    volatile float half = 0.1f / 2.0f;
    const float top = 0.1f + half;
    const float right = 0.0f + 0.5f / 2.0f;
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {0.0f, 0.1f, true},
        {right, 0.1f, false},  // on the right border
        {std::nextafter(right, 0.0f), 0.1f, true},
        {-right, 0.1f, false},  // left border
        {0.0f, top, false},     // top border
        {0.0f, std::nextafter(top, 0.0f), true},
        {0.0f, 0.05f, false},  // bottom border
        {0.3f, 0.1f, false},
        {0.0f, -0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(b.contains(c.x, c.y), c.inside);
    }
}

TEST(GuiButtonTest, WalksOverADetachedButtonEndAndFireNothing) {
    GuiButton b("Alone", 3);
    b.pressButtons(0.0f, 0.0f);
    EXPECT_TRUE(b.pressed);
    b.releaseButtons(0.0f, 0.0f);  // no Menu: fires nothing, disarms
    EXPECT_FALSE(b.pressed);

    // The only child of a node that is not a Menu.
    Node holder;
    GuiButton* child = new GuiButton("Child", 4);
    child->attachTo(&holder);
    child->pressButtons(0.0f, 0.0f);
    child->releaseButtons(0.0f, 0.0f);
    EXPECT_FALSE(child->pressed);
}

class ButtonMenuTest : public MenuFixture {};

TEST_F(ButtonMenuTest, ADetachedButtonDrawsAWhiteQuadWithoutLabel) {
    GuiButton b("Play", 0);
    b.position.set(0.0f, 0.0f, -1.0f);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    b.drawButtons();
    for (float x : {-0.2f, 0.0f, 0.2f}) {
        fetest::Colour c = at(x, 0.0f);
        EXPECT_EQ(c.r + c.g + c.b, 3 * 255) << x;
    }
    EXPECT_EQ(at(0.0f, 0.1f).r, 0);
}

// Clicks on the title screen (skipped to its end) and in the pause menu:
// a button fires only when both the press and the release were inside it.
TEST_F(ButtonMenuTest, AButtonFiresOnAPressAndAReleaseInsideIt) {
    struct Case {
        int screen;
        float downX, downY, upX, upY;
        int mode;  // the wizard's mode afterwards
    } cases[] = {
        {MODE_TITLE, 0.0f, 0.1f, 0.1f, 0.12f, MODE_PLAY},      // "Play"
        {MODE_TITLE, 0.0f, -0.1f, 0.0f, -0.1f, MODE_CREDITS},  // "Quit"
        {MODE_PAUSE, 0.0f, 0.1f, 0.0f, 0.1f, MODE_PLAY},       // "Return"
        {MODE_PAUSE, 0.0f, -0.1f, 0.0f, -0.1f, MODE_CREDITS},  // "Quit"
        {MODE_TITLE, 0.0f, 0.1f, 0.6f, 0.1f, MODE_TITLE},      // out before the release
        {MODE_TITLE, 0.6f, 0.1f, 0.0f, 0.1f, MODE_TITLE},      // in after the press
        {MODE_TITLE, 0.0f, 0.1f, 0.0f, -0.1f, MODE_TITLE},     // pressed one, released on the other
        {MODE_PAUSE, 0.25f, 0.1f, 0.25f, 0.1f, MODE_PAUSE},    // on the border
        {MODE_PAUSE, 0.0f, 0.15f, 0.0f, 0.15f, MODE_PAUSE},    // between them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " down " << c.downX << "," << c.downY << " up "
                                        << c.upX << "," << c.upY);
        enter(MODE_PLAY);
        enter(c.screen);
        ASSERT_NE(button(0), nullptr);
        menu->mouseDown(c.downX, c.downY, false);
        menu->mouseUp(c.upX, c.upY, false);
        EXPECT_EQ(wizard->mode, c.mode);
        EXPECT_FALSE(button(0)->pressed);
        EXPECT_FALSE(button(1)->pressed);
    }
}

TEST_F(ButtonMenuTest, APressArmsTheButtonAndTurnsItsLabelYellow) {
    enter(MODE_PAUSE);
    runUntil(3.0f);
    auto yellow = [&]() {
        int count = 0;
        for (float x = -0.1f; x < 0.1f; x += 0.004f)
            for (float y = 0.08f; y < 0.12f; y += 0.004f) {
                fetest::Colour c = at(x, y);
                if (c.r > 200 && c.g > 200 && c.b < 60) ++count;
            }
        return count;
    };
    frame(0.1f);
    const int before = yellow();
    menu->mouseDown(0.0f, 0.1f, false);
    EXPECT_TRUE(button(0)->pressed);
    EXPECT_FALSE(button(1)->pressed);
    frame(0.1f);
    EXPECT_GT(yellow(), before + 20);
    menu->mouseUp(0.6f, 0.1f, false);  // moved out: disarmed, nothing fired
    EXPECT_FALSE(button(0)->pressed);
    EXPECT_EQ(wizard->mode, MODE_PAUSE);
}

TEST_F(ButtonMenuTest, AReleaseWhosePressWasNotSeenIsIgnored) {
    enter(MODE_PAUSE);
    button(0)->press();  // armed behind the Menu's back
    menu->mouseUp(0.0f, 0.1f, false);
    EXPECT_EQ(wizard->mode, MODE_PAUSE);
    EXPECT_TRUE(button(0)->pressed);  // no walk ran
    menu->mouseUp(0.0f, 0.1f, true);
    EXPECT_EQ(wizard->mode, MODE_PAUSE);
}

// The label is stretched to 0.666 x 0.7 of the height per letter and 0.7 of
// the height: for "Quit" on a 0.1 high button, 0.18648 wide and 0.07 high.
TEST_F(ButtonMenuTest, TheLabelIsStretchedToItsLetterCount) {
    enter(MODE_PAUSE);
    GuiButton* quit = button(1);
    ASSERT_STREQ(quit->label, "Quit");
    std::vector<Quad> quads = feedbackQuads([&] {
        glPushMatrix();
        glLoadIdentity();
        quit->draw();
        glPopMatrix();
    });
    // The face first, then one square per letter, in window pixels.
    ASSERT_EQ(quads.size(), 1u + 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (std::size_t i = 1; i < quads.size(); ++i) {
        minX = std::min(minX, quads[i].minX), maxX = std::max(maxX, quads[i].maxX);
        minY = std::min(minY, quads[i].minY), maxY = std::max(maxY, quads[i].maxY);
    }
    const float pixelsPerUnit = width_ / 2.0f;
    const float width = 4 * 0.666f * 0.1f * 0.7f, height = 0.1f * 0.7f;
    // Four advances make the width; the last glyph's square reaches on by
    // 1/0.625 - 1 of an advance.
    const float advance = width / 4.0f;
    EXPECT_NEAR((minX / pixelsPerUnit) - 1.0f, -width / 2.0f, 1e-4f);
    EXPECT_NEAR((maxX / pixelsPerUnit) - 1.0f, -width / 2.0f + 3.0f * advance + advance / 0.625f, 1e-4f);
    EXPECT_NEAR((maxY - minY) / pixelsPerUnit, height, 1e-4f);
    EXPECT_NEAR((minY / pixelsPerUnit) - 0.75f, -0.1f - height / 2.0f, 1e-4f);
}

}  // namespace
