// SPDX-License-Identifier: GPL-3.0-or-later
// The sound layer's own bookkeeping, seen through the recording driver: which
// voice plays what, how many copies, how loud and where, without a device.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>

#include "support/audio_test.h"
#include "platform/audio_device.h"
#include "platform/recording_audio_driver.h"

namespace {

using Driver = platform::RecordingAudioDriver;
using Kind = Driver::Kind;
using SoundPtr = std::unique_ptr<Sound>;

class SoundLayerTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::useAudioDriverForTesting(&driver);
        ASSERT_TRUE(sound.init(nullptr));
    }
    void TearDown() override {
        sound.shutdown();
        platform::useAudioDriverForTesting(nullptr);
        HeadlessTest::TearDown();
    }
    Sound* load(const char* name, double seconds, bool is3D) {
        return sound.loadSound(audiotest::toneFile(name, 440, seconds).c_str(), is3D);
    }
    // The voice of the latest play.
    platform::AudioDriver::Id lastVoice() const {
        const auto plays = driver.events(Kind::Play);
        return plays.empty() ? 0 : plays.back().voice;
    }
    static void sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    Driver driver;
    SoundSystem sound;
};

TEST_F(SoundLayerTest, OpensMusicAndTheThreeDPoolAndClosesEverything) {
    EXPECT_EQ(driver.liveVoices(true), SoundSystem::kChannels3D);
    EXPECT_EQ(driver.liveVoices(false), 1);
    const auto listener = driver.events(Kind::Listener);
    ASSERT_EQ(listener.size(), 1u);
    EXPECT_EQ(listener[0].x, 0.0f);
    EXPECT_EQ(listener[0].z, 0.0f);

    SoundPtr music(load("layer_music.wav", 1.0, false));
    sound.play(music.get(), 0);
    sound.shutdown();
    EXPECT_EQ(driver.liveVoices(true), 0);
    EXPECT_EQ(driver.liveVoices(false), 0);
    EXPECT_FALSE(driver.buffer(1).live);
    // The sound outlives the output: inert, and freed without harm.
    sound.play(music.get(), 0);
    music.reset();
}

TEST_F(SoundLayerTest, RepeatCountsBecomeCopiesOnTheRightVoiceAtTheRightGain) {
    struct Case {
        bool is3D;
        int repeats;
        int copies;
    };
    const Case cases[] = {{false, 0, 1}, {false, 2, 3}, {false, REPEAT_FOREVER, -1},
                          {true, 0, 1},  {true, 9, 10}, {true, REPEAT_FOREVER, -1}};
    SoundPtr music(load("layer_rep_music.wav", 0.5, false));
    SoundPtr placed(load("layer_rep_placed.wav", 0.5, true));
    sound.setMusicVolume(-600, 0);  // about half the amplitude
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeats);
        sound.play(c.is3D ? placed.get() : music.get(), c.repeats);
        const auto plays = driver.events(Kind::Play);
        ASSERT_FALSE(plays.empty());
        const Driver::Event& e = plays.back();
        EXPECT_EQ(e.copies, c.copies);
        // Music plays at the music gain on the one music voice; 3D copies at full level.
        EXPECT_NEAR(e.gain, c.is3D ? 1.0f : 0.5012f, 1e-3);
        EXPECT_EQ(e.voice == plays.front().voice, !c.is3D);
    }
}

TEST_F(SoundLayerTest, ThreeDSoundsSoundWhereTheyArePlacedAndFollowAMove) {
    SoundPtr s(load("layer_place.wav", 2.0, true));
    s->setPosition(1.0f, 2.0f, -3.0f);  // the game's frame: three units in front
    sound.play(s.get(), 0);
    const platform::AudioDriver::Id voice = lastVoice();
    ASSERT_NE(voice, 0u);
    auto placed = driver.events(Kind::Position);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed.back().voice, voice);
    EXPECT_EQ(placed.back().x, 1.0f);
    EXPECT_EQ(placed.back().y, 2.0f);
    EXPECT_EQ(placed.back().z, 3.0f);  // the sound frame's z is forward

    s->setPosition(-4.0f, 0.0f, 0.0f);  // moves the copy that plays
    placed = driver.events(Kind::Position);
    EXPECT_EQ(placed.back().voice, voice);
    EXPECT_EQ(placed.back().x, -4.0f);
}

TEST_F(SoundLayerTest, AFullPoolGivesTheOldestCopysVoiceToTheNewOne) {
    SoundPtr s(load("layer_pool.wav", 5.0, true));
    for (int i = 0; i < SoundSystem::kChannels3D; ++i) sound.play(s.get(), 0);
    auto plays = driver.events(Kind::Play);
    ASSERT_EQ(plays.size(), static_cast<std::size_t>(SoundSystem::kChannels3D));
    EXPECT_EQ(platform::audioBufferVoices(s->segment), SoundSystem::kChannels3D);
    sound.play(s.get(), 0);
    sound.play(s.get(), 0);
    plays = driver.events(Kind::Play);
    EXPECT_EQ(plays[SoundSystem::kChannels3D].voice, plays[0].voice);
    EXPECT_EQ(plays[SoundSystem::kChannels3D + 1].voice, plays[1].voice);
    EXPECT_EQ(platform::audioBufferVoices(s->segment), SoundSystem::kChannels3D);
    sound.stop(s.get());
    EXPECT_EQ(platform::audioBufferVoices(s->segment), 0);
}

TEST_F(SoundLayerTest, AFinishedCopyFreesItsVoice) {
    SoundPtr s(load("layer_short.wav", 0.05, true));
    sound.play(s.get(), 1);  // two copies: 0.1 s
    EXPECT_EQ(platform::audioBufferVoices(s->segment), 1);
    sleep(0.3);
    EXPECT_EQ(platform::audioBufferVoices(s->segment), 0);
    const auto stops = driver.events(Kind::Stop);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back().voice, lastVoice());
    EXPECT_GE(stops.back().seconds - driver.events(Kind::Play).back().seconds, 0.1);
}

TEST_F(SoundLayerTest, AFadeRampsTheMusicVoiceSteadilyToItsTarget) {
    SoundPtr music(load("layer_fade.wav", 2.0, false));
    sound.play(music.get(), REPEAT_FOREVER);
    const double from = driver.events(Kind::Play).back().seconds;
    sound.setMusicVolume(-9600, 200);
    sleep(0.35);
    std::vector<Driver::Event> gains;
    for (const Driver::Event& e : driver.events(Kind::Gain))
        if (e.seconds >= from) gains.push_back(e);
    ASSERT_GE(gains.size(), 10u);  // every tick of the timer, not one jump
    for (std::size_t i = 1; i < gains.size(); ++i) {
        EXPECT_LE(gains[i].gain, gains[i - 1].gain);
        EXPECT_EQ(gains[i].voice, gains[0].voice);
    }
    EXPECT_GT(gains.front().gain, 0.9f);
    EXPECT_EQ(gains.back().gain, 0.0f);
    EXPECT_GE(gains.back().seconds - gains.front().seconds, 0.18);
    // Half way, about half the amplitude: the ramp is linear.
    const double middle = gains.front().seconds + 0.1;
    const auto mid = std::min_element(gains.begin(), gains.end(), [&](const auto& a, const auto& b) {
        return std::abs(a.seconds - middle) < std::abs(b.seconds - middle);
    });
    EXPECT_NEAR(mid->gain, 0.5f, 0.1f);
}

TEST_F(SoundLayerTest, ADeviceThatWillNotOpenFailsWithTheLoaderMessage) {
    sound.shutdown();
    driver.failOpen = true;
    backend.messageBoxes.clear();
    EXPECT_FALSE(sound.init(nullptr));
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, "Unable to create the IDirectMusicLoader8 object!\nPress OK to exit");
}

}  // namespace

namespace {

// Without a usable OpenAL output, a game told to be silent still starts and
// plays (its own process: the choice holds for the rest of the program).
TEST_F(SoundLayerTest, ASilentGamePlaysOnNoDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sound.shutdown();
            platform::useAudioDriverForTesting(nullptr);
            setenv("ALSOFT_CONF", audiotest::noOutputConfig().c_str(), 1);
            platform::chooseSilentAudio();
            bool ok = sound.init(nullptr);
            SoundPtr s(ok ? load("layer_silent.wav", 1.0, true) : nullptr);
            if (s) sound.play(s.get(), 0);
            ok = ok && s && platform::audioBufferVoices(s->segment) == 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
