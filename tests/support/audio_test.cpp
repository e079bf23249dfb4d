// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/audio_test.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace audiotest {

namespace {

// Runs the sound code against OpenAL Soft's wave-file driver, so tests can examine what was
// played. A temporary directory, shared by the whole process, holds the configuration and the
// recording. A test calls open() to start sound and clock, plays against that clock, then calls
// finish() to close the recording and read it back.
struct TestDir {
    TestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vx-audio-XXXXXX").string();
        // mkdtemp replaces the X's in place; if it fails, a fixed directory name is used.
        if (!mkdtemp(pattern.data())) pattern = (std::filesystem::temp_directory_path() / "vx-audio").string();
        std::filesystem::create_directories(pattern);
        path = pattern;
        const std::string conf = path + "/alsoft.conf";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // ALSOFT_CONF names it.
        std::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
                               "frequency = 44100\nhrtf = false\n[wave]\nfile = "
                            << path << "/output.wav\n";
        std::ofstream(path + "/alsoft-none.conf") << "[general]\ndrivers = no-such-driver\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    ~TestDir() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

}  // namespace

const std::string& testDir() {
    static TestDir dir;
    return dir.path;
}

std::string outputFile() { return testDir() + "/output.wav"; }
std::string noOutputConfig() { return testDir() + "/alsoft-none.conf"; }

std::string toneFile(const std::string& name, double hz, double seconds, double amplitude, bool looping) {
    std::string path = testDir() + "/" + name;
    wavetest::writeWav(path, wavetest::tone(hz, seconds, amplitude, 44100, !looping), 1, 44100);
    return path;
}

void AudioTest::SetUp() {
    // Called for its side effect: ALSOFT_CONF must be set before the audio library reads its
    // configuration.
    testDir();
    HeadlessTest::SetUp();
}

void AudioTest::TearDown() {
    sound.shutdown();  // while the backend is installed
    platform::failAudioStepForTesting(platform::AudioStep::None);
    HeadlessTest::TearDown();
}

void AudioTest::open() {
    ASSERT_TRUE(sound.init(nullptr));
    // The wave writer mixes on a thread of its own and catches up in one burst
    // when that thread starts late, which would squeeze the first moments of a
    // test together. Start the clock once it is writing steadily.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::error_code ec;
    std::uintmax_t last = 0;
    int growing = 0;
    while (std::chrono::steady_clock::now() < deadline && growing < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::uintmax_t size = std::filesystem::file_size(outputFile(), ec);
        if (ec) continue;
        // Needs three growing polls in a row; a stall starts the count again. A file of 44 bytes
        // holds only the WAV header. After five seconds the clock starts regardless.
        growing = size > last && size > 44 ? growing + 1 : 0;
        last = size;
    }
    // For example, 17684 bytes give 17640 / 176400 = 0.1 s, where elapsed() then begins.
    start = std::chrono::steady_clock::now();
    // Where the recording stands when the clock starts (16-bit stereo at 44.1 kHz).
    startInRecording = last > 44 ? static_cast<double>(last - 44) / (44100.0 * 4.0) : 0.0;
}

double AudioTest::elapsed() const {
    return startInRecording + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Moves the time passed into the offset, so elapsed() runs on without a jump while waitUntil()
// counts from zero again.
void AudioTest::markStart() {
    const auto now = std::chrono::steady_clock::now();
    startInRecording += std::chrono::duration<double>(now - start).count();
    start = now;
}

void AudioTest::waitUntil(double seconds) const {
    // Sleeps to a fixed point after start, so delays between waits don't add up.
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(seconds)));
}

wavetest::Recording AudioTest::finish() {
    // Shutting down first lets the writer complete the file before it is read.
    sound.shutdown();
    wavetest::Recording rec;
    EXPECT_TRUE(wavetest::readWav(outputFile(), rec)) << outputFile();
    return rec;
}

}  // namespace audiotest
