// SPDX-License-Identifier: GPL-3.0-or-later
// The main loop's message semantics and the frame timer, on the headless backend.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/hi_res_timer.h"
#include "support/gl_test.h"

namespace {

using namespace platform;

// Keeps a log of frames and keys in the order they arrive. The frame is logged before the hook
// runs, so inside duringFrame frameSeconds.size() already counts the current frame, and the tests
// use it to choose when to quit.
class RecordingApp : public Application {
public:
    using Application::Application;
    std::vector<std::string> events;
    std::vector<float> frameSeconds;
    void onFrame(float seconds) override {
        frameSeconds.push_back(seconds);
        events.push_back("frame");
        // Calling an empty std::function throws, and some tests set no hook.
        if (duringFrame) duringFrame(*this);
    }
    void onKeyDown(unsigned key) override { events.push_back("key " + std::to_string(key)); }
    std::function<void(RecordingApp&)> duringFrame;
};

class ApplicationTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The timer's previous count belongs to the program, so without this reset a test would
        // start from the reading of the one before.
        hiResTimerState::reset();
        backend.hasInputSystem = false;  // keys arrive as window messages
        ASSERT_TRUE(Engine::registerWindowClass(nullptr, nullptr, nullptr));
    }
};

TEST_F(ApplicationTest, MessagesBehindTheQuitAreNotHandled) {
    RecordingApp app("Title", false, 320, 240, 16);
    int pumps = 0;
    backend.onPump = [&] {
        // Posts on the first pump alone; otherwise later pumps would put the messages in the queue
        // again.
        if (pumps++ == 0) {
            postMessage(app.window, MSG_KEYDOWN, 1, 0);
            postMessage(app.window, MSG_KEYDOWN, 2, 0);
            postQuitMessage(0);
            postMessage(app.window, MSG_KEYDOWN, 3, 0);
        }
    };
    EXPECT_EQ(app.run(), 0);
    // Key 3 was posted behind the quit and is missing. One frame stands ahead of both keys, so no
    // frame ran between them or after them.
    EXPECT_EQ(app.events, (std::vector<std::string>{"frame", "key 1", "key 2"}));
    EXPECT_EQ(app.timer, nullptr);
}

TEST_F(ApplicationTest, ReturnsTheQuitCodeAndSetsTheTitleEveryPass) {
    RecordingApp app("Vorthanix", false, 320, 240, 16);
    int frames = 0;
    app.duringFrame = [&](RecordingApp& a) {
        setWindowText(a.window, "changed");  // overwritten by the loop
        if (++frames == 3) postQuitMessage(7);
    };
    EXPECT_EQ(app.run(), 7);
    EXPECT_EQ(frames, 3);
    // The third frame also wrote "changed" before it posted the quit, so the loop must have set
    // the title again after that frame's hook.
    EXPECT_EQ(windowText(app.window), "Vorthanix");
    int vorthanixTitles = 0;
    for (const auto& t : backend.windowTitles) vorthanixTitles += t == "Vorthanix";
    // Three passes give at least three entries; the list may also hold titles set before run().
    EXPECT_GE(vorthanixTitles, 3);
}

TEST_F(ApplicationTest, TitleIsSetOnTheWindowEveryPassEvenWhenUnchanged) {
    // Another program may have renamed the window: our record of the title
    // does not know, so the loop sets it on the window system every pass.
    RecordingApp app("Vorthanix", false, 320, 240, 16);
    app.duringFrame = [](RecordingApp& a) {
        if (a.frameSeconds.size() == 4) postQuitMessage(0);
    };
    // Drops whatever was set while the app was built, so that the exact count below covers the
    // loop alone: four frames, four titles.
    backend.windowTitles.clear();
    app.run();
    EXPECT_EQ(backend.windowTitles, std::vector<std::string>(4, "Vorthanix"));
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheLoopWithZero) {
    RecordingApp app("Title", false, 320, 240, 16);
    app.duringFrame = [](RecordingApp& a) {
        if (a.frameSeconds.size() == 2) postMessage(a.window, MSG_CLOSE, 0, 0);
    };
    EXPECT_EQ(app.run(), 0);
    // The close is posted in the second frame, and no third frame follows it.
    EXPECT_EQ(app.frameSeconds.size(), 2u);
    EXPECT_EQ(app.glContext, nullptr);
}

TEST_F(ApplicationTest, AFrameThatThrowsLeavesTheLoopWithoutItsTimer) {
    RecordingApp app("Title", false, 320, 240, 16);
    app.duringFrame = [](RecordingApp& a) {
        if (a.frameSeconds.size() == 2) throw std::runtime_error("frame failed");
    };
    EXPECT_THROW(app.run(), std::runtime_error);
    // The timer is gone (the sanitizer build sees a leak otherwise) and the
    // loop can start again.
    EXPECT_EQ(app.timer, nullptr);
    app.duringFrame = [](RecordingApp& a) {
        if (a.frameSeconds.size() == 3) postQuitMessage(0);
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.timer, nullptr);
}

TEST_F(ApplicationTest, FramesDrivenOneByOneEndWithTheQuitCode) {
    // The browser calls one frame per animation frame: the same frames and
    // messages as run, the quit code once it comes, and the timer gone.
    RecordingApp app("Title", false, 320, 240, 16);
    app.duringFrame = [](RecordingApp& a) {
        if (a.frameSeconds.size() == 2) postMessage(a.window, MSG_KEYDOWN, 5, 0);
        if (a.frameSeconds.size() == 3) postQuitMessage(4);
    };
    app.startLoop();
    int code = -1, frames = 0;
    while (app.frame(code)) ASSERT_LT(++frames, 10);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(app.events, (std::vector<std::string>{"frame", "frame", "key 5", "frame"}));
    EXPECT_EQ(app.timer, nullptr);
}

TEST_F(ApplicationTest, FrameSecondsFollowTheClockUnclamped) {
    RecordingApp app("Title", false, 320, 240, 16);
    backend.onPump = [&] { backend.advanceClock(0.25); };
    app.duringFrame = [&](RecordingApp& a) {
        backend.advanceClock(0.01);
        // This runs in the second frame, so the time shows up in the third reading: 0.01 + 3.0 +
        // 0.25 from the next pump = 3.26. A clamp on long frames would break that value.
        if (a.frameSeconds.size() == 2) backend.advanceClock(3.0);  // a long pass: a level load
        if (a.frameSeconds.size() == 4) postQuitMessage(0);
    };
    app.run();
    ASSERT_EQ(app.frameSeconds.size(), 4u);
    EXPECT_NEAR(app.frameSeconds[0], 0.0f, 1e-6);  // just after init
    EXPECT_NEAR(app.frameSeconds[1], 0.26f, 1e-5);
    EXPECT_NEAR(app.frameSeconds[2], 3.26f, 1e-5);
    EXPECT_NEAR(app.frameSeconds[3], 0.26f, 1e-5);
}

TEST_F(ApplicationTest, TimerKeepsOnePreviousCountForTheProgram) {
    HiResTimer first;
    ASSERT_TRUE(first.init());
    backend.advanceClock(0.5);
    EXPECT_NEAR(first.getElapsedSeconds(), 0.5f, 1e-6);
    // A second timer goes on from the program's previous reading, not its own start.
    HiResTimer second;
    second.init();
    backend.advanceClock(0.125);
    EXPECT_NEAR(second.getElapsedSeconds(), 0.125f, 1e-6);
    // The second timer's reading moved the shared count to the present, so nothing has passed for
    // the first one.
    EXPECT_NEAR(first.getElapsedSeconds(), 0.0f, 1e-6);
}

TEST_F(ApplicationTest, TimerWithoutCounterReportsNoTime) {
    backend.hasPerformanceCounter = false;
    HiResTimer timer;
    EXPECT_FALSE(timer.init());
    // A failed init() leaves a timer that can still be asked and answers 0.
    EXPECT_EQ(timer.getElapsedSeconds(), 0.0f);
}

}  // namespace

// A layer call that reaches the backend before one is set stops the program
// with a message, instead of failing at a null pointer.
TEST(PlatformWithoutBackend, ACallStopsTheProgramWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::function<void()> calls[] = {
        [] { platform::messageBox(nullptr, "text", "caption"); },
        [] { platform::peekMessage(nullptr); },
        [] { platform::startup(); },
    };
    for (const auto& call : calls) {
        EXPECT_DEATH(
            {
                platform::setBackend(nullptr);
                call();
            },
            "no backend set");
    }
}
