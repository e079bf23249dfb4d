// SPDX-License-Identifier: GPL-3.0-or-later
// The audio tests' fixture: a headless backend, and OpenAL Soft's output
// going to a wave file in a temporary folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "audio/sound_system.h"
#include "support/gl_test.h"
#include "support/wave_tools.h"

namespace audiotest {

// The temporary folder, made (with the OpenAL configuration, named by
// ALSOFT_CONF) on first use and removed when the program ends. OpenAL reads
// its configuration when the first device opens, so every test calls this
// before it touches the sound system.
const std::string& testDir();
std::string outputFile();      // what the wave writer records
std::string noOutputConfig();  // a configuration naming no usable driver

// Writes a mono 16-bit tone file into the test folder and returns its path;
// a looping tone has no ramps at its ends (give it whole cycles).
std::string toneFile(const std::string& name, double hz, double seconds, double amplitude = 0.25, bool looping = false);

class AudioTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the sound system and waits until the output is being written;
    // elapsed() counts in the recording's time.
    void open();
    double elapsed() const;
    // Restarts the clock of waitUntil here, keeping elapsed() on the
    // recording's time: call it once the sounds are made and loaded, which can
    // take long on a slow or instrumented build.
    void markStart();
    void waitUntil(double seconds) const;
    // Shuts the sound system down and reads what was recorded.
    wavetest::Recording finish();

    SoundSystem sound;
    std::chrono::steady_clock::time_point start;
    double startInRecording = 0.0;  // seconds of output written when `start` was taken
};

}  // namespace audiotest
