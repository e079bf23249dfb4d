// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wave_stream.h"

#include <algorithm>

// Plays a wave file block by block: open keeps the path and the parsed head, rewind opens the file
// again if needed and seeks to the first sample, read decodes the next block, and finish closes
// it. Since finish clears the handle, it may run repeatedly.
WaveStream::~WaveStream() { finish(); }

WaveFile::Result WaveStream::open(const std::filesystem::path& path) {
    finish();
    path_ = path;
    const WaveFile::Result result = wave_.readHead(path, file_);
    finish();  // opened again when a play begins
    return result;
}

bool WaveStream::rewind() {
    position_ = 0;
    if (wave_.frames() == 0) return false;
    if (!file_) file_ = std::fopen(path_.string().c_str(), "rb");
    return file_ && std::fseek(file_, static_cast<long>(wave_.dataOffset()), SEEK_SET) == 0;
}

std::size_t WaveStream::read(std::int16_t* samples, std::size_t frames) {
    if (!file_) return 0;
    const std::size_t step = wave_.frameBytes();
    // position_ never exceeds frames(), so this cannot wrap: of 1000 frames with 900 read, asking
    // for 512 gives 100.
    const std::size_t want = std::min(frames, wave_.frames() - position_);
    bytes_.resize(want * step);
    const std::size_t got = want ? std::fread(bytes_.data(), 1, bytes_.size(), file_) / step : 0;
    // A file cut short since it was opened ends where it ends.
    position_ = got < want ? wave_.frames() : position_ + got;
    wave_.decodeFrames(bytes_.data(), got, false, samples);
    return got;
}

void WaveStream::finish() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}
