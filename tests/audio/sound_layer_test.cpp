// SPDX-License-Identifier: GPL-3.0-or-later
// The sound layer's own bookkeeping, seen through the recording driver: which
// voice plays what, how many copies, how loud and where, without a device.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    SoundPtr placed(load("layer_placed.wav", 1.0, true));
    sound.play(music.get(), 0);
    sound.play(placed.get(), 0);
    ASSERT_TRUE(driver.buffer(1).live);
    sound.shutdown();
    EXPECT_EQ(driver.liveVoices(true), 0);
    EXPECT_EQ(driver.liveVoices(false), 0);
    EXPECT_FALSE(driver.buffer(1).live);
    // The sounds outlive the output: inert, and freed without harm.
    sound.play(music.get(), 0);
    sound.play(placed.get(), 0);
    music.reset();
    placed.reset();
}

TEST_F(SoundLayerTest, RepeatCountsBecomeCopiesOfA3DSoundAtFullLevel) {
    struct Case {
        int repeats;
        int copies;
    };
    const Case cases[] = {{0, 1}, {9, 10}, {REPEAT_FOREVER, -1}};
    SoundPtr placed(load("layer_rep_placed.wav", 0.5, true));
    sound.setMusicVolume(-600, 0);  // music's gain, not theirs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeats);
        sound.play(placed.get(), c.repeats);
        const auto plays = driver.events(Kind::Play);
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().copies, c.copies);
        EXPECT_EQ(plays.back().gain, 1.0f);
    }
}

// Music is never decoded whole: the layer reads its file a quarter of a
// second at a time, at most four blocks ahead, and a repeat goes on inside
// the block where the file ends, so the blocks follow one another without
// a short one at the seam.
TEST_F(SoundLayerTest, MusicStreamsInBlocksOnTheMusicVoiceAndRepeatsWithoutAShortBlock) {
    struct Case {
        int repeats;
        int passes;  // -1: for ever
    };
    const Case cases[] = {{0, 1}, {2, 3}, {REPEAT_FOREVER, -1}};
    const std::size_t frames = 13230, block = 44100 / 4;  // 0.3 s of mono at 44.1 kHz
    SoundPtr music(load("layer_stream.wav", 0.3, false));
    EXPECT_NEAR(platform::audioBufferSeconds(music->segment), 0.3, 1e-3);
    EXPECT_EQ(driver.buffer(1).samples, 0u) << "music made a buffer of its whole length";
    sound.setMusicVolume(-600, 0);  // about half the amplitude
    const platform::AudioDriver::Id musicVoice = driver.events(Kind::Gain).front().voice;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeats);
        const std::size_t before = driver.events(Kind::Queue).size();
        sound.play(music.get(), c.repeats);
        const auto streams = driver.events(Kind::Stream);
        ASSERT_FALSE(streams.empty());
        EXPECT_EQ(streams.back().voice, musicVoice);
        EXPECT_NEAR(streams.back().gain, 0.5012f, 1e-3);
        EXPECT_EQ(streams.back().channels, 1);
        EXPECT_EQ(streams.back().rate, 44100);
        EXPECT_LE(driver.queued(musicVoice), 4);
        // A finite repeat ends and frees the voice; one for ever goes past a pass.
        const int ticks = c.passes > 0 ? 300 : 100;
        for (int i = 0; i < ticks && platform::audioBufferVoices(music->segment) > 0; ++i) sleep(0.01);
        const auto all = driver.events(Kind::Queue);
        const std::vector<Driver::Event> queued(all.begin() + static_cast<long>(before), all.end());
        ASSERT_FALSE(queued.empty());
        std::size_t total = 0;
        for (std::size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].voice, musicVoice);
            if (i + 1 < queued.size()) {
                EXPECT_EQ(queued[i].samples, block) << i;
            }
            total += queued[i].samples;
        }
        if (c.passes > 0) {
            EXPECT_EQ(total, frames * c.passes);
            EXPECT_EQ(platform::audioBufferVoices(music->segment), 0);
        } else {
            EXPECT_GT(total, 3 * frames);
            EXPECT_EQ(platform::audioBufferVoices(music->segment), 1);
        }
        sound.stop(music.get());
    }
}

// A music file that is damaged or gone after its load plays nothing, and
// stops at once, rather than repeating nothing for ever.
TEST_F(SoundLayerTest, MusicWhoseFileIsGoneStopsAtOnce) {
    const std::string path = audiotest::toneFile("layer_gone.wav", 440, 0.3);
    SoundPtr music(sound.loadSound(path.c_str(), false));
    std::remove(path.c_str());
    sound.play(music.get(), REPEAT_FOREVER);
    sleep(0.05);
    EXPECT_EQ(platform::audioBufferVoices(music->segment), 0);
    EXPECT_TRUE(driver.events(Kind::Queue).empty());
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
    const double from = driver.events(Kind::Stream).back().seconds;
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
