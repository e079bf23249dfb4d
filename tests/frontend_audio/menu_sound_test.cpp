// SPDX-License-Identifier: GPL-3.0-or-later
// What the player hears on each screen: the Menu plays through the real
// OpenAL Soft into its wave writer (in real time) and the recorded mix is
// measured. The front end's sound files are tones of their own pitch, in a
// data/ folder of the test's own, so each one can be told apart.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "actors/wizard.h"
#include "support/audio_test.h"
#include "frontend/menu.h"
#include "platform/platform.h"

namespace {

constexpr double CLICK_HZ = 1760, DEATH_HZ = 990, LOADING_HZ = 550, THEME_HZ = 440, CREDITS_HZ = 660;

class MenuSoundTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        const std::filesystem::path dir = audiotest::testDir();
        std::filesystem::create_directories(dir / "data/sounds");
        std::filesystem::create_directories(dir / "data/music");
        auto tone = [&](const char* path, double hz, double seconds, bool looping) {
            wavetest::writeWav((dir / path).string(), wavetest::tone(hz, seconds, 0.2, 44100, !looping), 1, 44100);
        };
        tone("data/sounds/click.wav", CLICK_HZ, 0.15, false);
        tone("data/sounds/DEATH01.wav", DEATH_HZ, 0.4, false);
        tone("data/music/loading.wav", LOADING_HZ, 2.0, true);
        tone("data/music/theme.wav", THEME_HZ, 2.0, true);
        tone("data/music/credits.wav", CREDITS_HZ, 2.0, true);
        // No pictures, font or credits there: the Menu goes on without them.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ASSERT_TRUE(backend.makeOffscreenContext(64, 48));
    }
    void TearDown() override {
        menu.reset();
        wizard.reset();
        AudioTest::TearDown();
        backend.releaseOffscreenContext();
        std::filesystem::current_path(previous);
    }
    // Frames of the time that really passed, until the recording's clock is at t.
    void runUntil(double t) {
        while (elapsed() < t) {
            const double now = elapsed();
            menu->frame(static_cast<float>(now - last));
            last = now;
            if (!quitAt) {
                platform::Message m;
                if (platform::peekMessage(&m) && m.message == platform::MSG_QUIT) quitAt = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    void enter(int mode) {
        wizard->mode = mode;
        runUntil(elapsed() + 0.001);  // one frame sets the screen up
    }

    std::filesystem::path previous;
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<Menu> menu;
    double last = 0.0;
    double quitAt = 0.0;
};

TEST_F(MenuSoundTest, EachScreenPlaysItsOwnMusicAndTheCreditsFadeToSilenceBeforeTheQuit) {
    open();
    wizard = std::make_unique<Wizard>();
    menu = std::make_unique<Menu>(&sound);
    menu->setWizard(wizard.get());
    wizard->mode = MODE_TITLE;
    ASSERT_EQ(menu->creditCount, 0);  // the short roll: fade at 3.5 s, quit after 5 s
    markStart();
    waitUntil(0.2);
    const double titleAt = last = elapsed();
    runUntil(titleAt + 1.2);  // the title with its theme
    const double clickAt = elapsed();
    menu->mouseDown(0.0f, 0.1f, false);  // "Play"
    menu->mouseUp(0.0f, 0.1f, false);
    ASSERT_EQ(wizard->mode, MODE_PLAY);
    runUntil(clickAt + 0.2);  // playing: no front-end music
    const double loadingAt = elapsed();
    enter(MODE_LOADING);
    runUntil(loadingAt + 1.2);
    const double deathAt = elapsed();
    enter(MODE_DEATH);
    runUntil(deathAt + 0.6);
    const double creditsAt = elapsed();
    enter(MODE_CREDITS);
    runUntil(creditsAt + 5.3);
    ASSERT_GT(quitAt, 0.0) << "no quit message";
    wavetest::Recording rec = finish();
    ASSERT_GT(rec.seconds(), creditsAt + 5.2);

    struct Span {
        const char* what;
        double hz, from, to;
    } spans[] = {
        {"theme on the title", THEME_HZ, titleAt, clickAt},  // the next frame sets play up
        {"loading music", LOADING_HZ, loadingAt, deathAt},
        {"death sound", DEATH_HZ, deathAt, deathAt + 0.4},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(s.what);
        double first = 0, last = 0;
        ASSERT_TRUE(rec.toneSpan(s.hz, 0.5, first, last));
        std::printf("%s: %.3f to %.3f s (screen %.3f to %.3f s)\n", s.what, first, last, s.from, s.to);
        EXPECT_NEAR(first, s.from, 0.1);
        EXPECT_NEAR(last, s.to, 0.1);
    }
    // The click on the button press.
    double first = 0, lastHeard = 0;
    ASSERT_TRUE(rec.toneSpan(CLICK_HZ, 0.5, first, lastHeard));
    EXPECT_NEAR(first, clickAt, 0.1);
    EXPECT_LT(lastHeard - first, 0.25);

    // The credits music: full until 3.5 s into the roll, then a fade over
    // 1.5 s, the music stopped and the quit posted after 5 s.
    const double c = creditsAt;
    const double full = rec.toneLevel(CREDITS_HZ, c + 1.0, c + 3.3);
    const double midFade = rec.toneLevel(CREDITS_HZ, c + 4.15, c + 4.35);
    const double lateFade = rec.toneLevel(CREDITS_HZ, c + 4.75, c + 4.95);
    std::printf("credits music: %.4f full, %.4f mid-fade, %.4f late; quit at %.3f s into the roll\n", full, midFade,
                lateFade, quitAt - c);
    EXPECT_GT(full, 0.1);
    EXPECT_LT(rec.toneLevel(CREDITS_HZ, c - 1.0, c - 0.1), 0.02 * full);
    EXPECT_NEAR(midFade / full, 0.5, 0.15);
    EXPECT_LT(lateFade, 0.2 * full);
    EXPECT_LT(rec.rms(c + 5.15, rec.seconds()), 0.001);
    EXPECT_NEAR(quitAt - c, 5.0, 0.1);
}

}  // namespace
