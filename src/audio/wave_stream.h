// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV file played as it is read: the sound output takes its samples a
// block at a time (platform::AudioStreamSource), so a long piece of music
// holds a few blocks, never the whole decoded file. The file is opened when
// a play begins and closed when it ends.
//
// What it does not do: mix down to mono (it gives the file's one or two
// channels, more mixed to stereo, as WaveFile does), or notice a file that
// changes on disk after open() beyond reading fewer frames.
#pragma once

#include <cstdio>
#include <filesystem>
#include <vector>

#include "audio/wave_file.h"
#include "platform/audio_device.h"

class WaveStream : public platform::AudioStreamSource {
public:
    WaveStream() = default;
    ~WaveStream() override;
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    // Checks the file as WaveFile::readFile does, reading only its head; the
    // same results and refusal().
    WaveFile::Result open(const std::filesystem::path& path);
    // The file's format and length, as open found them.
    const WaveFile& wave() const { return wave_; }

    bool rewind() override;
    std::size_t read(std::int16_t* samples, std::size_t frames) override;
    void finish() override;

private:
    std::filesystem::path path_;
    WaveFile wave_;
    std::FILE* file_ = nullptr;
    std::size_t position_ = 0;         // frames read since the last rewind
    std::vector<std::uint8_t> bytes_;  // the block as stored
};
