// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up failures, loading, and the life of a Sound, on the headless
// backend (message boxes are recorded) with OpenAL's wave output.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "audio/wave_file.h"
#include "support/audio_test.h"

namespace {

using audiotest::AudioTest;
using platform::AudioStep;

TEST_F(AudioTest, EachFailedStartStepShowsItsMessageAndReleasesWhatWasOpened) {
    struct Case {
        AudioStep step;
        const char* text;
    };
    const Case cases[] = {
        {AudioStep::Device, "Unable to create the IDirectMusicLoader8 object!\nPress OK to exit"},
        {AudioStep::Context, "Unable to create the IDirectMusicPerformance8 object!\nPress OK to exit"},
        {AudioStep::EffectSources, "Unable to create standard 3D audiopath! Press OK to exit"},
        {AudioStep::MusicSource, "Unable to retrieve default audiopath! Press OK to exit"},
        {AudioStep::Listener, "Unable to retrieve the listener! Press OK to exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        backend.messageBoxes.clear();
        platform::failAudioStepForTesting(c.step);
        EXPECT_FALSE(sound.init(nullptr));
        ASSERT_EQ(backend.messageBoxes.size(), 1u);
        EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
        EXPECT_EQ(backend.messageBoxes[0].text, c.text);
        EXPECT_EQ(sound.device, nullptr);
    }
    // Nothing of a failed start stays in the way of the next one.
    platform::failAudioStepForTesting(AudioStep::None);
    backend.messageBoxes.clear();
    EXPECT_TRUE(sound.init(nullptr));
    EXPECT_TRUE(backend.messageBoxes.empty());
}

// OpenAL reads its configuration once per process: the test without any
// output runs in a process of its own.
TEST_F(AudioTest, WithoutAnyOutputDeviceStartFailsWithTheLoaderMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_CONF", audiotest::noOutputConfig().c_str(), 1);
            bool started = sound.init(nullptr);
            bool shown = backend.messageBoxes.size() == 1 && backend.messageBoxes[0].caption == "ERROR!" &&
                         backend.messageBoxes[0].text ==
                             "Unable to create the IDirectMusicLoader8 object!\nPress OK to exit";
            std::fprintf(stderr, "started=%d shown=%d\n", started, shown);
            std::exit(!started && shown && sound.device == nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "started=0 shown=1");
}

// A missing file keeps the message it always had; a file that is there but
// refused names itself and its cause. Either ends the program.
TEST_F(AudioTest, ARefusedFileShowsItsCauseAndThrows) {
    const std::string dir = audiotest::testDir();
    std::ofstream(dir + "/garbage.wav") << "this is not a wave file at all, just text";
    // A header that promises more data than the file has.
    std::string truncated = audiotest::toneFile("truncated.wav", 440, 0.5);
    std::filesystem::resize_file(truncated, 30);
    // A data chunk that claims 4 GB: refused before anything is reserved.
    std::string huge = audiotest::toneFile("huge.wav", 440, 0.5);
    {
        std::fstream f(huge, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(40);  // the data chunk's size, after the 16-byte format chunk
        f.write("\xFF\xFF\xFF\xFF", 4);
    }
    // An honest header over more bytes than a sound may have (a sparse file).
    std::string large = audiotest::toneFile("large.wav", 440, 0.5);
    std::filesystem::resize_file(large, WaveFile::kMaxFileBytes + 1);
    const std::string ending = "! Press OK to exit";
    const struct Case {
        std::string path, text;
    } cases[] = {
        {dir + "/missing.wav", "Audio file not found! Press OK to exit"},
        {dir + "/garbage.wav", "Audio file " + dir + "/garbage.wav is not a RIFF WAVE file" + ending},
        {truncated,
         "Audio file " + truncated + " is damaged: a chunk (\"fmt \") claims more bytes than the file holds" + ending},
        {huge, "Audio file " + huge + " is damaged: a chunk (\"data\") claims more bytes than the file holds" + ending},
        {large, "Audio file " + large + " is larger than the 128 MiB a sound may have" + ending},
        {dir, "Audio file " + dir + " is not a regular file" + ending},
    };
    open();
    for (const Case& c : cases) {
        for (bool is3D : {false, true}) {
            SCOPED_TRACE(c.path + (is3D ? " 3D" : ""));
            backend.messageBoxes.clear();
            try {
                sound.loadSound(c.path.c_str(), is3D);
                ADD_FAILURE() << "loaded";
            } catch (const SoundFailure& failure) {
                EXPECT_EQ(failure.what(), c.text);
            }
            ASSERT_EQ(backend.messageBoxes.size(), 1u);
            EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
            EXPECT_EQ(backend.messageBoxes[0].text, c.text);
        }
    }
    std::filesystem::remove(large);
}

TEST_F(AudioTest, DecodesEveryPcmAndFloatWidthInOneToSixChannels) {
    struct Case {
        const char* name;
        int channels, bits, rate;
        double seconds;
        bool is3D;
        unsigned tag = 1;
    };
    const Case cases[] = {
        {"u8-mono.wav", 1, 8, 22050, 0.5, false},      {"s16-mono.wav", 1, 16, 44100, 0.25, true},
        {"s16-stereo.wav", 2, 16, 44100, 0.75, false}, {"s16-stereo-3d.wav", 2, 16, 11025, 1.0, true},
        {"s24-stereo.wav", 2, 24, 48000, 0.5, false},  {"s32-mono-3d.wav", 1, 32, 44100, 0.25, true},
        {"f32-5.1.wav", 6, 32, 48000, 0.5, false, 3},  {"f64-quad-3d.wav", 4, 64, 22050, 0.5, true, 3},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> mono = wavetest::tone(440, c.seconds, 0.3, c.rate);
        std::vector<float> frames;
        for (float s : mono)
            for (int ch = 0; ch < c.channels; ++ch) frames.push_back(s);
        const std::string path = audiotest::testDir() + "/" + c.name;
        wavetest::writeWav(path, frames, c.channels, c.rate, c.bits, c.tag);
        std::unique_ptr<Sound> s(sound.loadSound(path.c_str(), c.is3D));
        ASSERT_NE(s->segment, nullptr);
        EXPECT_EQ(s->is3D, c.is3D);
        EXPECT_EQ(s->buffer3D != nullptr, c.is3D);
        EXPECT_NEAR(platform::audioBufferSeconds(s->segment), c.seconds, 1e-3);
    }
    EXPECT_TRUE(backend.messageBoxes.empty());
}

TEST_F(AudioTest, SoundsOutliveOrPrecedeTheSystemHarmlessly) {
    // Before start-up there is no output: a silent sound, no message.
    std::unique_ptr<Sound> early(sound.loadSound("no/such/file.wav", true));
    sound.play(early.get(), 0);
    sound.stop(early.get());
    EXPECT_TRUE(backend.messageBoxes.empty());

    open();
    const std::string path = audiotest::toneFile("short.wav", 300, 0.2);
    std::unique_ptr<Sound> music(sound.loadSound(path.c_str(), false));
    std::unique_ptr<Sound> click(sound.loadSound(path.c_str(), true));
    sound.play(music.get(), REPEAT_FOREVER);
    sound.play(click.get(), REPEAT_FOREVER);
    sound.shutdown();
    // Released after the output closed: nothing left to stop or free.
    click->setPosition(1, 2, 3);
    sound.play(click.get(), 0);
    music.reset();
    click.reset();
    sound.shutdown();
}

}  // namespace
