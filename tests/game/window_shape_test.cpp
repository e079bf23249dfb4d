// SPDX-License-Identifier: GPL-3.0-or-later
// The Game on windows of other shapes than 4:3, and full screen letterboxed
// on desktops of another shape that keep their mode: the world keeps its
// proportions, the front end's buttons are hit where they are drawn and a
// click on the ground lands under the cursor. Each case is measured in the
// picture the Game draws, not from its own arithmetic.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "app/picture_rect.h"
#include "frontend/gui_button.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "scene/terrain.h"
#include "support/gl_test.h"
#include "worlds/level.h"

namespace {

const float kStep = 1.0f / 60.0f;

struct Shape {
    const char* name;
    int width, height;                        // the window's, or the size chosen for full screen
    int desktopWidth = 0, desktopHeight = 0;  // full screen over a desktop of this size; 0: a window
};
// Windows of 4:3 for comparison, 16:9, 21:9 and a tall one; full screen at
// 4:3 on 16:9 and 21:9 desktops (bars left and right) and at 16:9 on a 4:3
// one (bars above and below).
const Shape kShapes[] = {{"4:3", 320, 240},
                         {"16:9", 384, 216},
                         {"21:9", 504, 216},
                         {"3:4", 240, 320},
                         {"4:3 full screen on 16:9", 320, 240, 640, 360},
                         {"4:3 full screen on 21:9", 320, 240, 840, 360},
                         {"16:9 full screen on 4:3", 384, 216, 512, 384}};
const Shape kLetterboxed[] = {kShapes[4], kShapes[5], kShapes[6]};

// The picture's rectangle in GL's window pixels (rows from the bottom).
struct Box {
    int left, bottom, width, height;
    bool contains(double x, double y) const {
        return x >= left && x < left + width && y >= bottom && y < bottom + height;
    }
};

class WindowShapeTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
    }
    void open(const Shape& shape) {
        game.reset();
        Level::firstEntrySeen = false;
        spaceLatch = escapeLatch = leftButtonLatch = rightButtonLatch = false;
        const bool fullScreen = shape.desktopWidth > 0;
        if (fullScreen) {
            backend.desktopWidth = shape.desktopWidth;
            backend.desktopHeight = shape.desktopHeight;
            backend.keepsDesktopMode = true;  // as on Linux
        }
        game.reset(new Game("Vorthanix", fullScreen, shape.width, shape.height, 16));
    }
    Box picture() const {
        const PictureRect& r = game->picture;
        return Box{r.left, r.bottomIn(game->height), r.width, r.height};
    }
    void TearDown() override {
        game.reset();
        HeadlessTest::TearDown();
    }
    void frames(int count, float seconds = kStep) {
        for (int i = 0; i < count; ++i) game->onFrame(seconds);
    }
    std::vector<std::uint8_t> grab(int& w, int& h) { return backend.readPixels(game->window, w, h); }
    // The title in its end state; its "Play" button, or null.
    GuiButton* titlePlayButton() {
        frames(1);
        game->menu->screenTime = 100.0f;
        auto* play = dynamic_cast<GuiButton*>(game->menu->firstChild);
        return play && std::string(play->label) == "Play" ? play : nullptr;
    }

    // Moves the cursor by mouse motion onto window pixel (px, py), y from the
    // bottom row, and clicks there with the left button. The mouse's scale
    // is the picture's: half its height per 0.75 view units.
    void clickAtPixel(double px, double py) {
        const Box p = picture();
        const double wantX = (px + 0.5 - (p.left + p.width / 2.0)) * 2.0 / game->mouseScale;
        const double wantY = (py + 0.5 - (p.bottom + p.height / 2.0)) * 2.0 / game->mouseScale;
        const double perPixel = game->mouseScale / game->mouseSensitivity;
        backend.moveMouse(static_cast<int>(std::lround((wantX - game->mouseX) * perPixel)),
                          -static_cast<int>(std::lround((wantY - game->mouseY) * perPixel)));
        backend.mouseButtons[0] = 0x80;
        game->processInput(kStep);
        backend.mouseButtons[0] = 0;
        game->processInput(kStep);
    }

    std::unique_ptr<Game> game;
};

// A disc on the ground seen from above comes out as round on every window:
// its drawn width and height agree within 3 % (the camera is 5 degrees off
// the vertical). A stretched view would make it 4/3 or 7/4 as wide.
TEST_F(WindowShapeTest, ACircleOnTheGroundStaysRound) {
    for (const Shape& shape : kShapes) {
        open(shape);
        game->wizard->mode = MODE_PLAY;
        game->camera->pitch = 85.0f;
        game->camera->distance = 30.0f;
        game->prepareView();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1.0f, 0.0f, 1.0f);
        glTranslatef(game->camera->target.x, game->camera->target.y, game->camera->target.z);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        GLUquadric* quadric = gluNewQuadric();
        gluDisk(quadric, 0.0, 8.0, 96, 1);
        gluDeleteQuadric(quadric);
        glFinish();

        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = grab(w, h);
        int left = w, right = -1, bottom = h, top = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                if (p[0] > 200 && p[1] < 50 && p[2] > 200) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
            }
        ASSERT_GT(right, left) << shape.name;
        const double across = right - left + 1, up = top - bottom + 1;
        EXPECT_NEAR(across / up, 1.0, 0.03) << shape.name << ": " << across << " x " << up << " pixels";
    }
}

// The "Play" button is found in the picture (the pixels that change when it
// is taken away); a click in its middle plays, a click just beside it does not.
TEST_F(WindowShapeTest, ButtonsAreHitWhereTheyAreDrawn) {
    for (const Shape& shape : kShapes) {
        open(shape);
        GuiButton* play = titlePlayButton();
        ASSERT_NE(play, nullptr);
        backend.moveMouse(10000, 10000);  // the cursor out of the way, bottom right
        frames(1);
        int w = 0, h = 0;
        std::vector<std::uint8_t> with = grab(w, h);
        play->position.x += 50.0f;
        frames(1);
        std::vector<std::uint8_t> without = grab(w, h);
        play->position.x -= 50.0f;

        int left = w, right = -1, bottom = h, top = -1;
        for (int y = h / 2; y < h; ++y)  // "Play" is the upper button
            for (int x = 0; x < w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                if (with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2]) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
            }
        ASSERT_GT(right, left) << shape.name;
        // As wide as tall as the button's own shape, 5 : 1, whatever the window.
        EXPECT_NEAR(static_cast<double>(right - left + 1) / (top - bottom + 1), 5.0, 0.4) << shape.name;

        clickAtPixel(right + 3, (bottom + top) / 2.0);
        EXPECT_EQ(game->wizard->mode, MODE_TITLE) << shape.name << ": beside the button";
        clickAtPixel(right - 3, (bottom + top) / 2.0);
        EXPECT_EQ(game->wizard->mode, MODE_PLAY) << shape.name << ": inside its right end";
    }
}

// A click on a ground point sends the wizard there: the point is found in
// the Game's own view, its pixel clicked through the mouse.
TEST_F(WindowShapeTest, PicksLandUnderTheCursor) {
    for (const Shape& shape : kShapes) {
        open(shape);
        game->wizard->world = 0;
        game->wizard->mode = MODE_PLAY;
        Level* town = game->getCurrentLevel();
        for (int i = 0; i < 3 && !town->isLoaded(); ++i) frames(1);
        ASSERT_TRUE(town->isLoaded());
        frames(1, 0.1f);
        for (int i = 0; i < 300 && game->wizard->mode != MODE_PLAY; ++i) frames(1, 0.1f);
        ASSERT_EQ(game->wizard->mode, MODE_PLAY);
        game->camera->yaw = 0.0f;
        game->camera->pitch = 30.0f;
        game->camera->distance = 15.0f;
        Terrain* ground = town->terrain;
        // Far out to the sides, where a 4:3 pick on a wide window misses most.
        const float side = 9.0f * game->viewHalfWidth;
        for (float dx : {-side, side, 0.0f}) {
            Vector3 p = game->wizard->position + Vector3(dx, 0.0f, -14.0f);
            p.y = ground->heightAt(p.x, p.z);
            game->prepareView();
            GLdouble model[16], projection[16];
            GLint viewport[4];
            glGetDoublev(GL_MODELVIEW_MATRIX, model);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            glGetIntegerv(GL_VIEWPORT, viewport);
            GLdouble wx, wy, wz;
            ASSERT_TRUE(gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz));
            ASSERT_TRUE(picture().contains(wx, wy)) << shape.name << " " << dx;
            clickAtPixel(std::floor(wx), std::floor(wy));
            ASSERT_EQ(game->wizard->getState(), STATE_WALK) << shape.name << " " << dx;
            Vector3 miss = game->wizard->destination - p;
            miss.y = 0.0f;
            // The level's probe stops within reach of the ground, up to about
            // 0.7 short along this grazing ray on any window (4:3 too); the
            // 4:3 pick on a 21:9 window missed the side points by 7 units.
            EXPECT_LT(miss.length(), 1.0f) << shape.name << " " << dx;
            game->wizard->setState(STATE_IDLE);
        }
    }
}

// The front end's edge pieces reach the picture's true edges: the health
// bar on its first columns, the cinematic bars across its whole width.
// Letterboxed, nothing of the frame reaches the black bars around it.
TEST_F(WindowShapeTest, BarsReachTheTrueEdges) {
    for (const Shape& shape : kShapes) {
        open(shape);
        game->wizard->mode = MODE_PLAY;
        game->wizard->world = 99;  // no world: the front end over black
        frames(2);
        const Box p = picture();
        const int right = p.left + p.width - 1, top = p.bottom + p.height - 1;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = grab(w, h);
        auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; };
        EXPECT_GT(at(p.left, p.bottom + p.height / 3)[0], 100) << shape.name << ": red bar at the left edge";
        EXPECT_GT(at(right, p.bottom + p.height / 2)[2], 100) << shape.name << ": blue bar at the right edge";
        EXPECT_LT(at(p.left + p.width / 2, p.bottom + p.height / 3)[0], 10) << shape.name;

        // Black bars over a white frame (the clear colour the frame starts with).
        game->wizard->mode = MODE_CINEMATIC;
        frames(100);  // the bars fully in
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        frames(1);
        rgba = grab(w, h);
        for (int x : {p.left, p.left + p.width / 2, right}) {
            EXPECT_LT(at(x, top - 1)[0], 10) << shape.name << ": top bar at column " << x;
            EXPECT_LT(at(x, p.bottom + 1)[0], 10) << shape.name << ": bottom bar at column " << x;
        }
        EXPECT_GT(at(p.left, p.bottom + p.height / 2)[0], 245) << shape.name;
        // Outside the picture the screen stays black, the white clear included.
        if (p.left > 0) {
            EXPECT_EQ(at(p.left - 1, p.bottom + p.height / 2)[0], 0) << shape.name << ": left of the picture";
            EXPECT_EQ(at(w - 1, p.bottom + p.height / 2)[0], 0) << shape.name << ": right of the picture";
        }
        if (p.bottom > 0) {
            EXPECT_EQ(at(w / 2, p.bottom - 1)[0], 0) << shape.name << ": below the picture";
            EXPECT_EQ(at(w / 2, h - 1)[0], 0) << shape.name << ": above the picture";
        }
    }
}

// Letterboxed, the picture in its rectangle is the one a window of the
// rectangle's size shows, byte for byte, and the bars around it are black:
// on the title and in the town, whose fog colour clears the frame. (The
// cases' offsets are even; at an odd one the software rasteriser rounds a
// few pixels on texel edges the other way, 169 of the title's 129,600 at
// 45 rows.)
TEST_F(WindowShapeTest, LetterboxedPictureIsTheWindowsPicture) {
    auto run = [this](const Shape& shape) {
        open(shape);
        frames(1);
        game->menu->screenTime = 100.0f;  // the title's end state
        std::vector<std::vector<std::uint8_t>> shots;
        int w = 0, h = 0;
        frames(1);
        shots.push_back(grab(w, h));
        game->wizard->world = 0;
        game->wizard->mode = MODE_PLAY;
        for (int i = 0; i < 3 && !game->getCurrentLevel()->isLoaded(); ++i) frames(1);
        frames(30);  // the opening flight, under way
        shots.push_back(grab(w, h));
        return shots;
    };
    for (const Shape& shape : kLetterboxed) {
        const std::vector<std::vector<std::uint8_t>> full = run(shape);
        const Box p = picture();
        const int w = game->width, h = game->height;
        ASSERT_TRUE(p.left > 0 || p.bottom > 0) << shape.name << ": letterboxed";
        const std::vector<std::vector<std::uint8_t>> windowed = run(Shape{"window", p.width, p.height});
        for (std::size_t shot = 0; shot < full.size(); ++shot) {
            long differing = 0, lit = 0, barsLit = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::uint8_t* f = &full[shot][(static_cast<std::size_t>(y) * w + x) * 4];
                    if (!p.contains(x, y)) {
                        barsLit += f[0] || f[1] || f[2];
                        continue;
                    }
                    const std::size_t i = (static_cast<std::size_t>(y - p.bottom) * p.width + (x - p.left)) * 4;
                    const std::uint8_t* v = &windowed[shot][i];
                    differing += f[0] != v[0] || f[1] != v[1] || f[2] != v[2];
                    lit += v[0] || v[1] || v[2];
                }
            EXPECT_EQ(differing, 0) << shape.name << ", shot " << shot;
            EXPECT_GT(lit, p.width * p.height / 4) << shape.name << ", shot " << shot << ": something drawn";
            EXPECT_EQ(barsLit, 0) << shape.name << ", shot " << shot << ": the bars are black";
        }
    }
}

// Letterboxed, the cursor stops at the picture's edge, not the screen's, and
// there it sits at the far side of the edge band: the camera turns the full
// 3 degrees a frame.
TEST_F(WindowShapeTest, TheCursorStopsAtThePicturesEdgeInTheTurningBand) {
    for (const Shape& shape : kLetterboxed) {
        open(shape);
        game->wizard->mode = MODE_PLAY;
        game->wizard->world = 99;  // no world: nothing else moves the camera
        frames(1);
        const float halfWidth = 0.75f * shape.width / shape.height;  // the chosen shape's
        EXPECT_NEAR(game->viewHalfWidth, halfWidth, 1e-6) << shape.name;
        game->camera->yaw = 100.0f;
        backend.moveMouse(-100000, 0);
        frames(1);
        EXPECT_NEAR(game->mouseX, -halfWidth, 1e-6) << shape.name;
        EXPECT_NEAR(game->camera->yaw, 103.0f, 1e-4) << shape.name;
    }
}

// Without input devices the cursor comes from window messages in client
// pixels: the "Play" button's middle pixel, counted from the client area's
// top left, plays; a press on a bar beside the picture does not.
TEST_F(WindowShapeTest, MessageClicksInTheLetterboxHitTheButtons) {
    for (const Shape& shape : kLetterboxed) {
        open(shape);
        GuiButton* play = titlePlayButton();
        ASSERT_NE(play, nullptr);
        game->useDirectInput = false;
        const PictureRect& r = game->picture;
        // The button's centre in view units, turned into client pixels.
        const double perUnit = game->mouseScale / game->mouseSensitivity;
        const int px = static_cast<int>(std::lround(r.left + r.width / 2 + play->position.x * perUnit));
        const int py = static_cast<int>(std::lround(r.top + r.height / 2 - play->position.y * perUnit));
        auto click = [&](int x, int y) {
            platform::sendMessage(game->window, platform::MSG_LBUTTONDOWN, 0, platform::makeLParam(x, y));
            platform::sendMessage(game->window, platform::MSG_LBUTTONUP, 0, platform::makeLParam(x, y));
        };
        if (r.left > 0) {
            click(r.left / 2, py);  // on the left bar, level with the button
            EXPECT_EQ(game->wizard->mode, MODE_TITLE) << shape.name << ": on the bar";
        }
        click(px, py);
        EXPECT_EQ(game->wizard->mode, MODE_PLAY) << shape.name << ": on the button";
    }
}

}  // namespace

namespace {

// A window resized while the game plays: the next frames draw at the new
// size, with the view and the cursor fitted to it, and the walk goes on.
TEST_F(WindowShapeTest, PlayGoesOnThroughAResize) {
    open(kShapes[0]);
    game->wizard->world = 99;  // the front end alone: the bars show the edges
    game->wizard->mode = MODE_PLAY;
    frames(2);
    const struct {
        int width, height;
        float halfWidth;
    } sizes[] = {{504, 216, 1.75f}, {240, 320, 0.5625f}, {320, 240, 1.0f}};
    for (const auto& s : sizes) {
        backend.resizeWindow(game->window, s.width, s.height);
        platform::Message m;
        while (platform::peekMessage(&m) && platform::getMessage(&m)) platform::dispatchMessage(m);
        EXPECT_EQ(game->width, s.width);
        EXPECT_NEAR(game->viewHalfWidth, s.halfWidth, 1e-6);
        backend.moveMouse(100000, 0);
        frames(2);
        EXPECT_NEAR(game->mouseX, s.halfWidth, 1e-6) << "the cursor stops at the new right edge";
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = grab(w, h);
        ASSERT_EQ(w, s.width);
        EXPECT_GT(rgba[(static_cast<std::size_t>(h / 2) * w + (w - 1)) * 4 + 2], 100) << "blue bar at the new edge";
        EXPECT_EQ(game->wizard->mode, MODE_PLAY);
    }
}

}  // namespace
