// SPDX-License-Identifier: GPL-3.0-or-later
// The window procedure's table on the headless backend.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/engine.h"
#include "render/renderer.h"
#include "support/gl_test.h"

namespace {

using namespace platform;

// Records every hook call.
class RecordingEngine : public Engine {
public:
    using Engine::Engine;
    std::vector<std::string> calls;
    float projectionAtHook[16] = {};  // the projection the hook sees, and may replace
    void onProjection() override {
        render::Renderer::current().projection(projectionAtHook);
        calls.push_back("projection");
    }
    void onLeftButtonDown(float x, float y) override { record("ldown", x, y); }
    void onRightButtonDown(float x, float y) override { record("rdown", x, y); }
    void onLeftButtonUp(float x, float y) override { record("lup", x, y); }
    void onRightButtonUp(float x, float y) override { record("rup", x, y); }
    void onMouseMove(float x, float y) override { record("move", x, y); }
    void onKeyDown(unsigned key) override { calls.push_back("keydown " + std::to_string(key)); }
    void onKeyUp(unsigned key) override { calls.push_back("keyup " + std::to_string(key)); }

    // Shared by the five mouse hooks, so these hold the position given to whichever of them ran
    // last.
    float lastX = 0, lastY = 0;

private:
    void record(const char* what, float x, float y) {
        calls.push_back(what);
        lastX = x;
        lastY = y;
    }
};

class EngineTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The capture rule depends on both flags, so each test starts with neither button counted
        // as held.
        leftButtonHeld = rightButtonHeld = false;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to build an
        // Engine without its window class.
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
    }
    // Calls the window procedure directly instead of posting, so the effects and the result can be
    // checked as soon as it returns.
    Result send(Engine& e, unsigned message, WParam w = 0, LParam l = 0) {
        return Engine::windowProc(e.window, message, w, l);
    }
    std::vector<GLint> viewport() {
        // GL_VIEWPORT writes four integers (x, y, width, height) through the pointer, so the
        // vector must already have four elements.
        std::vector<GLint> v(4, 0);
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }
};

TEST_F(EngineTest, ConstructionOpensWindowWithContextProjectionAndInput) {
    RecordingEngine e("Test", false, 640, 480, 16);
    ASSERT_NE(e.window, nullptr);
    EXPECT_NE(e.glContext, nullptr);
    EXPECT_EQ(e.width, 640);
    EXPECT_EQ(e.height, 480);
    EXPECT_EQ(e.mouseScale, 640);
    EXPECT_FLOAT_EQ(e.mouseSensitivity, 2.0f);
    EXPECT_TRUE(e.useDirectInput);
    EXPECT_FALSE(backend.cursorVisible);
    EXPECT_EQ(backend.foreground, e.window);
    EXPECT_EQ(capture(), e.window);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 640, 480}));
    // The fixed frustum: the plane at depth 1 spans x -1..1 and y -0.75..0.75.
    // (Hooks of a derived class are not reached while the Engine part is
    // being built, so resize once more to see the hook.)
    send(e, MSG_SIZE, SIZE_RESTORED, makeLParam(640, 480));
    EXPECT_FLOAT_EQ(e.projectionAtHook[0], 1.0f);  // the game's frustum is in place
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);          // 2n / (r - l)
    EXPECT_FLOAT_EQ(m[5], 1.0f / 0.75f);  // 2n / (t - b)
    EXPECT_NEAR(m[10], -401.0f / 399.0f, 1e-5);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The renderer's baseline was written at start-up (GL's own blend
    // function would be one and zero).
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

// The view keeps its height of 1.5 units and widens or narrows with the
// window; the cursor's scale follows, so y spans -0.75..0.75 on any window
// and x the view's width. A 4:3 window gets the fixed 4:3 frustum exactly.
TEST_F(EngineTest, ProjectionAndCursorScaleFollowTheWindowsShape) {
    const struct {
        int width, height;
        float halfWidth, mouseScale;
    } cases[] = {
        {640, 480, 1.0f, 640.0f},          {1024, 768, 1.0f, 1024.0f},   {1280, 720, 4.0f / 3.0f, 960.0f},
        {2560, 1080, 1.7777778f, 1440.0f}, {300, 500, 0.45f, 666.6667f}, {320, 200, 1.2f, 266.6667f},
    };
    for (const auto& c : cases) {
        RecordingEngine e("Test", false, c.width, c.height, 16);
        EXPECT_NEAR(e.viewHalfWidth, c.halfWidth, 1e-6) << c.width << " x " << c.height;
        EXPECT_NEAR(e.mouseScale, c.mouseScale, 1e-3) << c.width << " x " << c.height;
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        EXPECT_NEAR(m[0], 1.0f / c.halfWidth, 1e-6);  // 2n / (r - l)
        EXPECT_FLOAT_EQ(m[5], 1.0f / 0.75f);          // 2n / (t - b): the height never changes
        // The window's corner pixel, through the window-message road, lands on
        // the view's corner.
        e.useDirectInput = false;
        send(e, MSG_MOUSEMOVE, 0, makeLParam(0, 0));
        EXPECT_NEAR(e.mouseX, -c.halfWidth, 1e-5);
        EXPECT_NEAR(e.mouseY, 0.75f, 1e-5);
    }
    // On a 4:3 window, the very frustum the game was made for, bit for bit.
    RecordingEngine e("Test", false, 800, 600, 16);
    GLfloat got[16], want[16];
    glGetFloatv(GL_PROJECTION_MATRIX, got);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 400.0);
    glGetFloatv(GL_PROJECTION_MATRIX, want);
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got[i], want[i]) << i;

    backend.failGLContext = true;
    RecordingEngine noContext("Test", false, 300, 500, 16);
    EXPECT_NEAR(noContext.mouseScale, 666.6667f, 1e-3);  // set at construction, without a resize
}

TEST_F(EngineTest, FullScreenSwitchesTheDisplayAndTakesTheScreenSize) {
    {
        RecordingEngine e("Test", true, 800, 600, 32);
        EXPECT_TRUE(backend.displayModeChanged);
        EXPECT_EQ(backend.displayBits, 32);
        EXPECT_EQ(e.width, 800);
        EXPECT_EQ(e.height, 600);
        // Losing the foreground minimises and gives the desktop back.
        send(e, MSG_ACTIVATEAPP, 0);
        EXPECT_FALSE(backend.displayModeChanged);
        EXPECT_TRUE(e.window->minimized);
        EXPECT_EQ(e.width, 800);  // the minimised size is not taken
        send(e, MSG_ACTIVATEAPP, 1);
        EXPECT_TRUE(backend.displayModeChanged);
        EXPECT_FALSE(e.window->minimized);
    }
    // The engine had been activated again, so the display mode was still changed when the scope
    // ended. These two checks therefore show what destroying the engine gives back.
    EXPECT_FALSE(backend.displayModeChanged);
    EXPECT_TRUE(backend.cursorVisible);
}

TEST_F(EngineTest, WindowedDeactivationMinimisesWithoutDisplayChange) {
    RecordingEngine e("Test", false, 640, 480, 16);
    send(e, MSG_ACTIVATEAPP, 0);
    EXPECT_TRUE(e.window->minimized);
    EXPECT_FALSE(backend.displayModeChanged);
}

TEST_F(EngineTest, SizeMessages) {
    RecordingEngine e("Test", false, 640, 480, 16);
    e.calls.clear();
    EXPECT_EQ(send(e, MSG_SIZE, SIZE_MINIMIZED, 0), 0);
    EXPECT_EQ(e.width, 640);
    EXPECT_EQ(e.height, 480);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 640, 480}));
    EXPECT_TRUE(e.calls.empty());

    send(e, MSG_SIZE, SIZE_RESTORED, makeLParam(320, 240));
    EXPECT_EQ(e.width, 320);
    EXPECT_EQ(e.height, 240);
    EXPECT_EQ(e.mouseScale, 320);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 320, 240}));
    EXPECT_EQ(e.calls, std::vector<std::string>{"projection"});
}

TEST_F(EngineTest, SizeWithoutContextTouchesNeitherScaleNorViewport) {
    backend.failGLContext = true;
    RecordingEngine e("Test", false, 640, 480, 16);
    EXPECT_EQ(e.glContext, nullptr);
    send(e, MSG_SIZE, SIZE_RESTORED, makeLParam(100, 50));
    EXPECT_EQ(e.width, 100);
    EXPECT_EQ(e.height, 50);
    // 640 is the larger side chosen at construction; with a context, the new width of 100 would
    // have replaced it.
    EXPECT_EQ(e.mouseScale, 640);
    EXPECT_TRUE(e.calls.empty());
}

TEST_F(EngineTest, DirectInputGatesKeyAndMouseMessages) {
    RecordingEngine e("Test", false, 640, 480, 16);
    ASSERT_TRUE(e.useDirectInput);
    e.calls.clear();
    EXPECT_EQ(send(e, MSG_KEYDOWN, 0x41), 0);
    EXPECT_EQ(send(e, MSG_KEYUP, 0x41), 0);
    send(e, MSG_MOUSEMOVE, 0, makeLParam(10, 10));
    send(e, MSG_LBUTTONDOWN, 0, makeLParam(10, 10));
    send(e, MSG_RBUTTONUP, 0, makeLParam(10, 10));
    EXPECT_TRUE(e.calls.empty());
    // Had the move been converted, x would be (10 - 320) / 320, about -0.97. Zero shows that the
    // position is not updated either, besides the hooks staying silent.
    EXPECT_FLOAT_EQ(e.mouseX, 0.0f);
}

class MessageEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This has to be set before the test body builds its Engine, because useDirectInput is
        // already settled when construction ends.
        backend.hasInputSystem = false;  // keys and mouse come as window messages
    }
};

TEST_F(MessageEngineTest, CursorPositionsInViewUnits) {
    RecordingEngine e("Test", false, 640, 480, 16);
    ASSERT_FALSE(e.useDirectInput);
    struct Case {
        int px, py;
        float x, y;
    } cases[] = {
        {320, 240, 0.0f, 0.0f}, {0, 240, -1.0f, 0.0f},    {640, 240, 1.0f, 0.0f},
        {320, 0, 0.0f, 0.75f},  {320, 480, 0.0f, -0.75f}, {-10, 240, -330.0f / 320.0f, 0.0f},
    };
    for (const Case& c : cases) {
        send(e, MSG_MOUSEMOVE, 0, makeLParam(c.px, c.py));
        EXPECT_FLOAT_EQ(e.mouseX, c.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(e.mouseY, c.y) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(e.lastX, c.x);
    }
    send(e, MSG_KEYDOWN, 0x1B);
    send(e, MSG_KEYUP, 0x1B);
    EXPECT_EQ(e.calls.back(), "keyup 27");
}

// Full screen over a 16:9 desktop that keeps its mode, at 640 x 480: the
// viewport and the scissor are the centred 4:3 rectangle, the view and the
// cursor are the 4:3 ones inside it, and a point on a bar counts as the
// picture's nearest edge. Where the display switched to the chosen mode
// the picture is the whole screen, without a scissor.
TEST_F(MessageEngineTest, FullScreenOverTheDesktopsModeIsLetterboxed) {
    backend.desktopWidth = 1280;
    backend.desktopHeight = 720;
    backend.keepsDesktopMode = true;
    {
        RecordingEngine e("Test", true, 640, 480, 32);
        EXPECT_EQ(e.width, 1280);
        EXPECT_EQ(viewport(), (std::vector<GLint>{160, 0, 960, 720}));
        std::vector<GLint> scissor(4, 0);
        glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
        EXPECT_EQ(scissor, (std::vector<GLint>{160, 0, 960, 720}));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_FLOAT_EQ(e.viewHalfWidth, 1.0f);
        EXPECT_FLOAT_EQ(e.mouseScale, 960.0f);
        const struct {
            int px, py;
            float x, y;
        } cases[] = {
            {640, 360, 0.0f, 0.0f},
            {160, 0, -1.0f, 0.75f},              // centre, top left corner
            {1119, 360, 958.0f / 960.0f, 0.0f},  // the last column
            {40, 360, -1.0f, 0.0f},
            {1270, 719, 958.0f / 960.0f, -718.0f / 960.0f},  // on the bars
        };
        for (const auto& c : cases) {
            send(e, MSG_MOUSEMOVE, 0, makeLParam(c.px, c.py));
            EXPECT_NEAR(e.mouseX, c.x, 1e-5) << c.px << "," << c.py;
            EXPECT_NEAR(e.mouseY, c.y, 1e-5) << c.px << "," << c.py;
        }
    }
    backend.keepsDesktopMode = false;
    RecordingEngine switched("Test", true, 640, 480, 32);
    EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 640, 480}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FLOAT_EQ(switched.mouseScale, 640.0f);
}

TEST_F(MessageEngineTest, CaptureIsKeptWhileTheOtherButtonIsHeld) {
    RecordingEngine e("Test", false, 640, 480, 16);
    // Construction leaves the mouse captured, so the capture is dropped first; otherwise the next
    // check could not show that pressing a button takes it.
    releaseCapture();
    send(e, MSG_LBUTTONDOWN, 0, makeLParam(1, 1));
    EXPECT_EQ(capture(), e.window);
    send(e, MSG_RBUTTONDOWN, 0, makeLParam(1, 1));
    send(e, MSG_LBUTTONUP, 0, makeLParam(1, 1));
    EXPECT_EQ(capture(), e.window) << "right button still held";
    EXPECT_FALSE(leftButtonHeld);
    // With the left button already up, this releases the last one held, and only now may the
    // capture go.
    send(e, MSG_RBUTTONUP, 0, makeLParam(1, 1));
    EXPECT_EQ(capture(), nullptr);
    EXPECT_EQ(e.calls, (std::vector<std::string>{"ldown", "rdown", "lup", "rup"}));
}

TEST_F(EngineTest, CloseReleasesOnceAndLaterMessagesGoToDefaultHandling) {
    // Allocated on the heap so that the engine outlives its window and the test decides when the
    // destructor runs.
    RecordingEngine* e = new RecordingEngine("Test", false, 640, 480, 16);
    // Kept because the checks after the close still need to name the window.
    Window* w = e->window;
    EXPECT_EQ(send(*e, MSG_CLOSE), 0);
    EXPECT_EQ(e->glContext, nullptr);
    Message m;
    // Closing leaves a quit message in the queue, whose wParam is the exit code 0.
    ASSERT_TRUE(peekMessage(&m));
    EXPECT_EQ(m.message, static_cast<unsigned>(MSG_QUIT));
    EXPECT_EQ(m.wParam, 0u);
    // The window is gone; its messages reach nobody.
    EXPECT_EQ(windowUserData(w), nullptr);
    EXPECT_EQ(mainWindow(), nullptr);
    e->calls.clear();
    // The engine object still exists here, so an empty call list means the message was not passed
    // to it, rather than that there was no object to receive it.
    EXPECT_EQ(Engine::windowProc(w, MSG_KEYDOWN, 1, 0), 0);
    EXPECT_TRUE(e->calls.empty());
    delete e;  // finds the context released: no second release
    EXPECT_TRUE(backend.cursorVisible);
}

TEST_F(EngineTest, FailedWindowCreationThrowsTheText) {
    backend.failWindowCreation = true;
    try {
        // The constructor throws a plain C string, so the handler must name const char*; one for
        // std::exception would not match.
        RecordingEngine e("Test", false, 640, 480, 16);
        FAIL() << "no exception";
    } catch (const char* text) {
        EXPECT_STREQ(text, "ERROR: Creating OpenGL Window!");
    }
}

TEST_F(EngineTest, CreateReturnsOneWhenOnCreateRefusesButGoesOn) {
    struct Refusing : Engine {
        using Engine::Engine;
        bool onCreate() override { return false; }
    };
    Refusing e("Test", false, 320, 240, 16);
    EXPECT_NE(e.window, nullptr);
    EXPECT_NE(e.glContext, nullptr);
}

}  // namespace
