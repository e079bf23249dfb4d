// SPDX-License-Identifier: GPL-3.0-or-later
// The Menu's screens, drawn on the headless backend with fixed steps and
// read back: set-up, status bars, cinematic bars, death, pause and cursor.
#include <cmath>
#include <cstring>
#include <filesystem>

#include "assets/texture.h"
#include "menu_fixture.h"

namespace {

using fetest::Colour;
using fetest::MenuFixture;

class ScreensTest : public MenuFixture {};

TEST_F(ScreensTest, TheFirstFrameSetsUpTheTitleWithTwoButtons) {
    EXPECT_EQ(menu->screen, -1);
    frame(0.1f);
    EXPECT_EQ(menu->screen, MODE_TITLE);
    EXPECT_FLOAT_EQ(menu->screenTime, 0.1f);
    ASSERT_NE(button(0), nullptr);
    ASSERT_NE(button(1), button(0));
    EXPECT_STREQ(button(0)->label, "Play");
    EXPECT_EQ(button(0)->buttonId, 0);
    EXPECT_FLOAT_EQ(button(0)->position.y, 0.1f);
    EXPECT_STREQ(button(1)->label, "Quit");
    EXPECT_EQ(button(1)->buttonId, 1);
    EXPECT_FLOAT_EQ(button(1)->position.y, -0.1f);
    EXPECT_FLOAT_EQ(button(1)->position.z, -1.0f);
    EXPECT_EQ(button(1)->nextSibling, button(0));  // only two

    // Screens without buttons drop them; the pause menu has its own two.
    enter(MODE_PLAY);
    EXPECT_FALSE(menu->hasChild());
    enter(MODE_PAUSE);
    EXPECT_STREQ(button(0)->label, "Return");
    EXPECT_STREQ(button(1)->label, "Quit");
    // A mode change is seen by the next frame, which restarts the clock.
    runUntil(2.0f);
    wizard->mode = MODE_LOADING;
    EXPECT_EQ(menu->screen, MODE_PAUSE);
    frame(0.25f);
    EXPECT_EQ(menu->screen, MODE_LOADING);
    EXPECT_FLOAT_EQ(menu->screenTime, 0.25f);
}

// The opening picture: black for a second, in over 2 s, held 2 s, out over
// 2 s; then the title rises from below, red turning white.
TEST_F(ScreensTest, TheTitleSequenceFollowsItsTimeline) {
    frame(0.1f);
    runUntil(4.0f);
    // The brightest spot of the opening picture on a coarse grid.
    float bx = 0, by = 0;
    int best = -1;
    for (float x = -0.7f; x < 0.7f; x += 0.05f)
        for (float y = -0.7f; y < 0.7f; y += 0.05f) {
            Colour c = at(x, y);
            if (c.g > best) best = c.g, bx = x, by = y;
        }
    ASSERT_GT(best, 100);
    struct Step {
        float t, fraction;
    } steps[] = {{0.5f, 0.0f}, {2.0f, 0.5f}, {3.0f, 1.0f}, {5.0f, 1.0f}, {6.0f, 0.5f}};
    for (const Step& s : steps) {
        enter(MODE_PLAY);
        enter(MODE_TITLE);
        runUntil(s.t - 0.01f);
        SCOPED_TRACE(testing::Message() << "t = " << menu->screenTime);
        EXPECT_NEAR(at(bx, by).g, best * s.fraction, 6.0f);
    }
    // At 9 s the title's letters stand in place, white; at 7.5 s they are
    // still 0.9 lower down.
    auto titleRow = [&](int& red, int& green) {
        red = green = 0;
        for (float x = -0.6f; x < 0.6f; x += 0.01f) {
            Colour c = at(x, 0.63f);
            red = std::max(red, c.r), green = std::max(green, c.g);
        }
    };
    int red = 0, green = 0;
    enter(MODE_PLAY);
    enter(MODE_TITLE);
    runUntil(9.0f);
    titleRow(red, green);
    EXPECT_GT(red, 150);
    EXPECT_GT(green, 100);
    const int whiteGreen = green;
    enter(MODE_PLAY);
    enter(MODE_TITLE);
    runUntil(7.5f);
    titleRow(red, green);
    EXPECT_LT(green, whiteGreen / 2);
}

// The world is drawn before the front end and again the next frame: every
// screen leaves the model-view matrix, its stack and the depth test as it
// found them, and (past the title's opening) blending and texturing off.
TEST_F(ScreensTest, EveryScreenLeavesTheMatricesAndTheDepthTestAsItFoundThem) {
    GLfloat view[16];
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    menu->setCursor(0.0f, 0.1f);
    menu->mouseDown(0.0f, 0.5f, true);  // down cursor, no button pressed
    for (int mode : std::initializer_list<int>{MODE_TITLE, MODE_PLAY, MODE_LOADING, MODE_CINEMATIC, MODE_DEATH,
                                               MODE_PAUSE, MODE_CREDITS, 7}) {
        for (float t : {0.2f, 2.0f, 9.5f, 12.0f}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << t);
            wizard->mode = mode;
            menu->setupScreen(mode);
            menu->screenTime = t;
            glEnable(GL_DEPTH_TEST);
            menu->frame(0.1f);
            GLint depth = 0;
            glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
            EXPECT_EQ(depth, 1);
            GLfloat after[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, after);
            EXPECT_EQ(std::memcmp(view, after, sizeof view), 0);
            EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
            if (mode != MODE_TITLE || t > 7.0f) {
                EXPECT_FALSE(glIsEnabled(GL_BLEND));
                EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
            }
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// Closing the window releases the GL context before the Game deletes the
// Menu: its late releases of lists and textures are harmless.
TEST_F(ScreensTest, TheMenuGoesAfterTheGLContextWithoutHarm) {
    enter(MODE_PAUSE);
    runUntil(1.0f);
    backend.releaseOffscreenContext();
    menu.reset();
    SUCCEED();
}

// Run where no data/ exists: the first sound is missing, the sound system
// shows its message and ends the program; what the Menu made is released.
TEST_F(ScreensTest, AMissingSoundEndsTheMenuWithTheSoundSystemsMessage) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::create_directories("frontend-scratch/no-data");
    std::filesystem::current_path("frontend-scratch/no-data");
    SoundSystem elsewhere;
    const bool opened = elsewhere.init(nullptr);
    backend.messageBoxes.clear();
    bool failed = false;
    try {
        Menu broken(&elsewhere);
    } catch (const SoundFailure&) {
        failed = true;
    }
    elsewhere.shutdown();
    std::filesystem::current_path(previous);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(failed);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, "Audio file not found! Press OK to exit");
}

TEST_F(ScreensTest, ACursorOnTheTitleShowsFromTenSecondsAndAClickSkipsToTheEnd) {
    background[0] = background[1] = background[2] = 0.0f;
    menu->setCursor(-0.9f, 0.7f);  // top-left, clear of every picture
    auto cursorShown = [&]() {
        Colour c = at(-0.88f, 0.68f);
        return c.r + c.g + c.b > 60;
    };
    frame(0.1f);
    runUntil(3.0f);
    EXPECT_FALSE(cursorShown());
    menu->mouseDown(0.5f, 0.5f, false);
    EXPECT_FLOAT_EQ(menu->screenTime, 100.0f);
    frame(0.1f);
    EXPECT_TRUE(cursorShown());
    menu->mouseUp(0.5f, 0.5f, false);
    EXPECT_EQ(wizard->mode, MODE_TITLE);
}

TEST_F(ScreensTest, ARightClickShowsTheDownCursorButPressesNoButton) {
    frame(0.1f);
    runUntil(10.5f);
    // A spot where the two cursor pictures differ (both opaque). The menu
    // keeps no copy of their pixels once GL has them: read the files.
    Texture upPicture, downPicture;
    upPicture.load("data/textures/cursor1.bmp");
    downPicture.load("data/textures/cursor2.bmp");
    const Texture* up = &upPicture;
    const Texture* down = &downPicture;
    ASSERT_TRUE(up->pixels && down->pixels);
    ASSERT_EQ(up->width, down->width);
    int tx = -1, ty = -1;
    for (int y = 2; y < up->height - 2 && tx < 0; ++y)
        for (int x = 2; x < up->width - 2; ++x) {
            const std::uint8_t* a = up->pixels + (y * up->width + x) * 4;
            const std::uint8_t* b = down->pixels + (y * down->width + x) * 4;
            if (a[3] && b[3] && std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90) {
                tx = x, ty = y;
                break;
            }
        }
    ASSERT_GE(tx, 0) << "the cursor pictures look the same";
    // Over the "Play" button; the texel's centre in the plane (rows bottom first).
    const float cx = -0.05f, cy = 0.12f;
    menu->setCursor(cx, cy);
    const float px = cx + 0.08f * (tx + 0.5f) / up->width;
    const float py = cy - 0.08f + 0.08f * (ty + 0.5f) / up->height;
    auto shows = [&](const Texture* t) {
        Colour c = at(px, py);
        const std::uint8_t* p = t->pixels + (ty * t->width + tx) * 4;
        return std::abs(c.r - p[0]) + std::abs(c.g - p[1]) + std::abs(c.b - p[2]) < 30;
    };
    frame(0.1f);
    EXPECT_TRUE(shows(up));
    menu->mouseDown(cx, cy, true);
    frame(0.1f);
    EXPECT_TRUE(shows(down));
    EXPECT_FALSE(button(0)->pressed);
    menu->mouseUp(cx, cy, true);
    EXPECT_EQ(wizard->mode, MODE_TITLE);
    frame(0.1f);
    EXPECT_TRUE(shows(up));
}

TEST_F(ScreensTest, DeathDarkensFromOneSecondAndPlayResumesAfterNine) {
    background[0] = background[1] = background[2] = 1.0f;
    enter(MODE_DEATH, 0.1f);
    struct Step {
        int frames;  // of 0.1 s since the screen began
        float alpha;
        int mode;
    } steps[] = {
        {9, 0.0f, MODE_DEATH},                                                          // 0.9 s: clear
        {11, 1.1f / 3.0f, MODE_DEATH},                                                  // 1.1 s: about 0.367
        {20, 2.0f / 3.0f, MODE_DEATH}, {40, 1.0f, MODE_DEATH}, {90, 1.0f, MODE_DEATH},  // 9.0 s: still dark
        {91, 1.0f, MODE_PLAY},                                                          // the first frame after 9 s
    };
    int done = 1;
    for (const Step& s : steps) {
        while (done < s.frames) {
            frame(0.1f);
            ++done;
        }
        SCOPED_TRACE(testing::Message() << "t = " << menu->screenTime);
        const float expected = 255.0f * (1.0f - std::min(s.alpha, 1.0f));
        for (float x : {-0.99f, 0.0f, 0.99f})
            for (float y : {-0.74f, 0.74f}) EXPECT_NEAR(at(x, y).g, expected, 2.0f);
        EXPECT_EQ(wizard->mode, s.mode);
    }
}

TEST_F(ScreensTest, CinematicBarsSlideInAndAreFullyInFromOneAndAHalfSeconds) {
    background[0] = background[1] = background[2] = 1.0f;
    enter(MODE_CINEMATIC, 0.1f);
    struct Step {
        float t;
        float edge;  // inner edge of the top bar; the bottom one mirrors it
    } steps[] = {{0.5f, 0.75f}, {1.0f, 0.625f}, {1.5f, 0.5f}, {4.0f, 0.5f}};
    for (const Step& s : steps) {
        runUntil(s.t - 0.01f);
        SCOPED_TRACE(testing::Message() << "t = " << menu->screenTime);
        for (float x : {-0.99f, 0.99f}) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(height_) * 4);
            glReadPixels(column(x), 0, 1, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            int lower = 0, upper = 0;
            for (int r = 0; r < height_; ++r) {
                if (pixels[static_cast<std::size_t>(r) * 4] > 30) continue;
                (r < height_ / 2 ? lower : upper) += 1;
            }
            const float expected = (0.75f - s.edge) * (height_ / 1.5f);
            EXPECT_NEAR(lower, expected, 1.5f) << x;
            EXPECT_NEAR(upper, expected, 1.5f) << x;
        }
    }
}

TEST_F(ScreensTest, ThePauseVeilDarkensOverThreeSecondsUnderTheTitleAndTwoButtons) {
    background[0] = background[1] = background[2] = 1.0f;
    enter(MODE_PLAY);
    enter(MODE_PAUSE, 1.5f);
    EXPECT_NEAR(at(-0.9f, -0.7f).g, 255 * (1 - 0.35f), 2);
    runUntil(3.5f);
    EXPECT_NEAR(at(-0.9f, -0.7f).g, 255 * 0.3f, 2);
    EXPECT_NEAR(at(0.9f, 0.7f).g, 255 * 0.3f, 2);
    // The two buttons cover the veil across their whole width.
    auto veil = [](Colour c) { return std::abs(c.r - 76) < 3 && std::abs(c.g - 76) < 3 && std::abs(c.b - 76) < 3; };
    int covered = 0, spots = 0;
    for (float y : {0.1f, -0.1f})
        for (float x = -0.22f; x < 0.23f; x += 0.02f) {
            ++spots;
            if (!veil(at(x, y))) ++covered;
        }
    EXPECT_EQ(covered, spots);
    delete menu->firstChild;
    delete menu->firstChild;
    frame(0.1f);
    EXPECT_TRUE(veil(at(0.22f, -0.1f)) || veil(at(-0.22f, -0.1f)));
}

// A frozen world outside the pause menu: a quiet line in the status screen,
// lit glyph pixels in a band near the top, none once the world goes on.
TEST_F(ScreensTest, AFrozenWorldShowsTheQuietLineOnlyWhileFrozen) {
    enter(MODE_PLAY);
    auto litInBand = [&] {
        int lit = 0;
        for (float y = 0.58f; y < 0.66f; y += 0.005f)
            for (float x = -0.5f; x < 0.5f; x += 0.005f) {
                const Colour c = at(x, y);
                if (c.r + c.g + c.b > 150) ++lit;
            }
        return lit;
    };
    struct Case {
        bool frozen;
        bool shown;
    } cases[] = {{false, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        menu->worldFrozen = c.frozen;
        frame(0.1f);
        SCOPED_TRACE(c.frozen ? "frozen" : "running");
        if (c.shown) {
            EXPECT_GT(litInBand(), 200);
        } else {
            EXPECT_EQ(litInBand(), 0);
        }
    }
}

// The status bars and the front-end plane on windows of several shapes: the
// plane always fills the window, x -1..1 and y -0.75..0.75.
class ShapeTest : public MenuFixture, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    ShapeTest() : MenuFixture(GetParam().first, GetParam().second) {}
};

TEST_P(ShapeTest, HealthAtAQuarterFillsTheRedBarToMinusThreeEighths) {
    wizard->health = 250;
    wizard->maxHealth = 1000;
    enter(MODE_PLAY);
    const float rows = height_ / 1.5f;
    int low = 0, high = 0;
    rowSpan(
        -0.975f, [](Colour c) { return c.r > 140 && c.g < 20 && c.b < 20; }, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_NEAR(high + 1, (-0.375f + 0.75f) * rows, 1.0f);
    EXPECT_EQ(at(-0.975f, -0.3f).r, 0);
    EXPECT_EQ(at(-0.94f, -0.7f).r, 0);  // 0.05 wide
    // The blue bar full: the whole height.
    rowSpan(
        0.975f, [](Colour c) { return c.b > 140 && c.r < 20; }, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, height_ - 1);
    EXPECT_EQ(at(0.94f, 0.0f).b, 0);
    // Full health: the whole height too.
    wizard->health = 1000;
    frame(0.1f);
    rowSpan(
        -0.975f, [](Colour c) { return c.r > 140; }, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, height_ - 1);
}

TEST_P(ShapeTest, TheLoadingPictureSpansTheMiddleSquareOfThePlane) {
    enter(MODE_LOADING);
    // Its outer frame is drawn; outside x -0.75..0.75 the screen stays black.
    auto lit = [](Colour c) { return c.r + c.g + c.b > 0; };
    EXPECT_FALSE(lit(at(-0.8f, 0.0f)));
    EXPECT_FALSE(lit(at(0.8f, 0.0f)));
    int covered = 0;
    for (float x = -0.7f; x < 0.7f; x += 0.1f)
        if (lit(at(x, 0.0f))) ++covered;
    EXPECT_GT(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShapeTest,
                         testing::Values(std::make_pair(640, 480), std::make_pair(1024, 768),
                                         std::make_pair(1280, 480)),
                         [](const testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
