// SPDX-License-Identifier: GPL-3.0-or-later
// Music read as it plays: the stream must give exactly the samples a whole
// read gives, however it is asked for them, start again on a rewind, and
// refuse what a whole read refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "audio/wave_stream.h"
#include "support/wave_tools.h"

namespace {

std::string folder() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vx_wave_stream_test";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// A few seconds' worth of frames with every channel different.
std::vector<float> frames(int channels, std::size_t count) {
    std::vector<float> s(count * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * static_cast<float>(std::sin(0.013 * i * (1 + i % 3)));
    return s;
}

// Everything the stream gives from a rewind on, `block` frames at a time.
std::vector<std::int16_t> drain(WaveStream& stream, std::size_t block) {
    std::vector<std::int16_t> all, part(block * 2);
    EXPECT_TRUE(stream.rewind());
    while (std::size_t n = stream.read(part.data(), block))
        all.insert(all.end(), part.begin(), part.begin() + static_cast<long>(n * stream.wave().outputChannels(false)));
    return all;
}

TEST(WaveStreamTest, GivesTheSamplesOfAWholeReadInAnyBlocksAndAgainAfterARewind) {
    struct Case {
        const char* name;
        int channels, bits;
        unsigned tag;
    };
    const Case cases[] = {
        {"mono16", 1, 16, 1},
        {"stereo8", 2, 8, 1},
        {"stereo24", 2, 24, 1},
        {"six32f", 6, 32, 3},  // six: mixed to stereo
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder() + "/" + c.name + ".wav";
        wavetest::writeWav(path, frames(c.channels, 5003), c.channels, 22050, c.bits, c.tag);
        std::vector<std::int16_t> whole;
        WaveFile file;
        ASSERT_EQ(file.readFile(path, false, whole), WaveFile::Result::Ok);

        WaveStream stream;
        ASSERT_EQ(stream.open(path), WaveFile::Result::Ok);
        EXPECT_EQ(stream.wave().frames(), 5003u);
        EXPECT_EQ(stream.wave().sampleRate, 22050);
        for (std::size_t block : {1u, 997u, 5003u, 8192u}) EXPECT_EQ(drain(stream, block), whole) << block;
        stream.finish();
        EXPECT_EQ(drain(stream, 4096), whole) << "a finished stream opens its file again";
    }
}

TEST(WaveStreamTest, RefusesWhatAWholeReadRefusesAndEndsWhereAFileWasCutShort) {
    WaveStream stream;
    EXPECT_EQ(stream.open(folder() + "/none.wav"), WaveFile::Result::Missing);
    const std::string text = folder() + "/text.wav";
    std::ofstream(text) << "not a sound at all";
    EXPECT_EQ(stream.open(text), WaveFile::Result::NotWave);
    EXPECT_EQ(stream.wave().refusal(), "is not a RIFF WAVE file");
    EXPECT_FALSE(stream.rewind());
    EXPECT_EQ(stream.open(folder()), WaveFile::Result::Unreadable);

    // Cut to half its samples after it was opened: fewer frames, then the end.
    const std::string path = folder() + "/cut.wav";
    wavetest::writeWav(path, frames(1, 4000), 1, 22050);
    ASSERT_EQ(stream.open(path), WaveFile::Result::Ok);
    std::filesystem::resize_file(path, 44 + 2 * 2000);
    EXPECT_EQ(drain(stream, 1500).size(), 2000u);
}

}  // namespace
