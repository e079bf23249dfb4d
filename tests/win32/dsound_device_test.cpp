// SPDX-License-Identifier: GPL-3.0-or-later
// The sound layer on the DirectSound driver under Wine. Its ALSA output goes to the null
// device; with the test script's --capture, also into a WAV file named by
// VX_AUDIO_CAPTURE, which the measuring test reads back in the capture's own
// samples, so the null output's pace (faster than real time) does not matter.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "audio/wave_file.h"
#include "audio/wave_stream.h"
#include "platform/audio_device.h"
#include "platform/win32/dsound_driver.h"
#include "support/wave_tools.h"

namespace {

using namespace platform;

// The lambda runs on the first call, so the directory exists before a path in it is handed out;
// later calls return the same string.
std::string folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vx_dsound_test";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// Writes a mono sine at a quarter of full scale and returns its path. The sample count is seconds
// times 22050, so 0.5 s becomes 11025 samples.
std::string tone(const std::string& name, double hz, double seconds) {
    const int rate = 22050;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
    std::string path = folder() + "/" + name;
    wavetest::writeWav(path, samples, 1, rate);
    return path;
}

// The file decoded as the sound system does, into a buffer of the device.
AudioBuffer* load(AudioDevice* device, const std::string& path, bool mono) {
    std::vector<std::int16_t> samples;
    WaveFile wave;
    if (wave.readFile(path, mono, samples) != WaveFile::Result::Ok) return nullptr;
    return createAudioBuffer(device, samples.data(), samples.size(), wave.outputChannels(mono), wave.sampleRate, mono);
}

void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        useAudioDriverForTesting(&driver);
        device = openAudioDevice();
        ASSERT_NE(device, nullptr) << "no DirectSound device";
        ASSERT_TRUE(createAudioContext(device));
        ASSERT_TRUE(createEffectSources(device, 16));
        ASSERT_TRUE(createMusicSource(device));
        ASSERT_TRUE(placeListener(device, 0.0f, 0.0f, 0.0f));
    }
    void TearDown() override {
        if (device) closeAudioDevice(device);
        useAudioDriverForTesting(nullptr);
    }
    DirectSoundDriver driver;
    AudioDevice* device = nullptr;
};

TEST_F(DirectSoundTest, MakesBuffersOfSamplesAndRefusesNone) {
    AudioBuffer* b = load(device, tone("half.wav", 440, 0.5), true);
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(audioBufferSeconds(b), 0.5, 0.001);
    releaseAudioBuffer(b);
    const std::int16_t one[2] = {0, 0};
    EXPECT_EQ(createAudioBuffer(device, one, 0, 1, 22050, true), nullptr);
    EXPECT_EQ(createAudioBuffer(device, one, 2, 3, 22050, false), nullptr);
}

TEST_F(DirectSoundTest, PlaysMusicAndPlacedCopiesAndStopsThem) {
    AudioBuffer* music = load(device, tone("music.wav", 500, 1.0), false);
    AudioBuffer* click = load(device, tone("click.wav", 1200, 0.2), true);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(click, nullptr);
    AudioEmitter* front = createAudioEmitter(device);
    ASSERT_NE(front, nullptr);
    setEmitterPosition(front, 0.0f, 0.0f, 1.0f);
    playMusic(music, AUDIO_REPEAT_FOREVER);
    playEffect(click, front, 2);
    playEffect(click, front, 0);  // a second copy overlaps the first
    fadeMusic(device, 0.5f, 0);
    EXPECT_FLOAT_EQ(musicGain(device), 0.5f);
    fadeMusic(device, 0.0f, 200);
    wait(0.4);
    EXPECT_FLOAT_EQ(musicGain(device), 0.0f);
    stopAudioBuffer(music);
    releaseAudioEmitter(front);
    releaseAudioBuffer(click);  // stops its copies first
    releaseAudioBuffer(music);
}

TEST_F(DirectSoundTest, RepeatCountsSetHowLongCopiesSoundAndStopEndsThem) {
    const char* capture = std::getenv("VX_AUDIO_CAPTURE");
    if (!capture) GTEST_SKIP() << "no capture of the output";
    struct Case {
        bool placed;
        double hz, seconds;
        int repeats;
        double expected;  // seconds it sounds
    };
    const Case cases[] = {
        {true, 1200, 0.2, 2, 0.6},
        {true, 2000, 0.25, 0, 0.25},
        {false, 500, 0.3, 1, 0.6},
    };
    std::vector<AudioBuffer*> buffers;
    AudioEmitter* front = createAudioEmitter(device);
    setEmitterPosition(front, 0.0f, 0.0f, 1.0f);
    for (const Case& c : cases) {
        std::string path = tone("rep" + std::to_string(static_cast<int>(c.hz)) + ".wav", c.hz, c.seconds);
        buffers.push_back(load(device, path, c.placed));
        ASSERT_NE(buffers.back(), nullptr);
    }
    AudioBuffer* endless = load(device, tone("endless.wav", 800, 0.1), true);
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        if (cases[i].placed)
            playEffect(buffers[i], front, cases[i].repeats);
        else
            playMusic(buffers[i], cases[i].repeats);
    }
    playEffect(endless, front, AUDIO_REPEAT_FOREVER);
    wait(1.0);
    stopAudioBuffer(endless);
    wait(0.3);
    closeAudioDevice(device);
    device = nullptr;

    wavetest::Recording rec;
    ASSERT_TRUE(wavetest::readWav(capture, rec));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        double first = 0, last = 0;
        ASSERT_TRUE(rec.toneSpan(c.hz, 0.5, first, last));
        EXPECT_NEAR(last - first, c.expected, 0.04);
    }
    // The endless one sounded until it was stopped, and not after.
    double first = 0, last = 0;
    ASSERT_TRUE(rec.toneSpan(800, 0.5, first, last));
    EXPECT_GT(last - first, 0.8);
    EXPECT_LT(rec.toneLevel(800, last + 0.05, rec.seconds()), 0.05 * rec.toneLevel(800, first, first + 0.1));
    releaseAudioEmitter(front);
    for (AudioBuffer* b : buffers) releaseAudioBuffer(b);
    releaseAudioBuffer(endless);
}

// Music streams into the driver's ring a block at a time; a repeat goes on
// inside the block where the file ends. Heard: the passes back to back,
// no gap at a seam or a block's edge, and silence after the last.
TEST_F(DirectSoundTest, StreamedMusicPlaysItsPassesWithoutAGap) {
    const char* capture = std::getenv("VX_AUDIO_CAPTURE");
    if (!capture) GTEST_SKIP() << "no capture of the output";
    auto source = std::make_unique<WaveStream>();
    ASSERT_EQ(source->open(tone("stream.wav", 1700, 0.3)), WaveFile::Result::Ok);  // 510 whole cycles
    const std::size_t frames = source->wave().frames();
    AudioBuffer* music = createAudioStream(device, std::move(source), frames, 1, 22050);
    ASSERT_NE(music, nullptr);
    playMusic(music, 5);  // six passes: 1.8 s, seven blocks and a bit
    wait(2.3);
    EXPECT_EQ(audioBufferVoices(music), 0);
    closeAudioDevice(device);
    device = nullptr;

    wavetest::Recording rec;
    ASSERT_TRUE(wavetest::readWav(capture, rec));
    double first = 0, last = 0;
    ASSERT_TRUE(rec.toneSpan(1700, 0.5, first, last));
    EXPECT_NEAR(last - first, 1.8, 0.04);
    const double peak = rec.toneLevel(1700, first + 0.05, first + 0.25);
    for (double t = first + 0.02; t + 0.04 < last; t += 0.02)
        ASSERT_GT(rec.toneLevel(1700, t, t + 0.04), 0.5 * peak) << "gap at " << t;
    EXPECT_LT(rec.toneLevel(1700, last + 0.05, rec.seconds()), 0.05 * peak);
    releaseAudioBuffer(music);
}

TEST_F(DirectSoundTest, BuffersOutlivingTheDeviceAreInert) {
    AudioBuffer* b = load(device, tone("late.wav", 700, 0.3), true);
    AudioEmitter* e = createAudioEmitter(device);
    playEffect(b, e, AUDIO_REPEAT_FOREVER);
    closeAudioDevice(device);
    device = nullptr;
    playEffect(b, e, 0);
    setEmitterPosition(e, 1.0f, 0.0f, 0.0f);
    releaseAudioEmitter(e);
    releaseAudioBuffer(b);
}

}  // namespace
