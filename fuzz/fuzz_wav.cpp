// SPDX-License-Identifier: GPL-3.0-or-later
// WAV reader on bytes in memory, decoded both ways (as they are, and mixed
// down for a placed sound).
#include <cstdlib>
#include <vector>

#include "audio/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool mono : {false, true}) {
        WaveFile wave;
        std::vector<std::int16_t> samples;
        if (wave.read(data, size, mono, samples) != WaveFile::Result::Ok) {
            // A refused file leaves nothing, and says why.
            if (wave.frames() != 0 || wave.channels != 0 || !samples.empty() || wave.refusal().empty()) std::abort();
            continue;
        }
        if (wave.channels < 1 || wave.channels > WaveFile::kMaxChannels || wave.sampleRate <= 0) std::abort();
        // What is decoded came from the file.
        const std::size_t frameBytes = static_cast<std::size_t>(wave.channels) * (wave.bitsPerSample / 8);
        if (frameBytes == 0 || wave.frames() * frameBytes > size) std::abort();
        if (samples.size() != wave.frames() * static_cast<std::size_t>(wave.outputChannels(mono))) std::abort();
    }
    return 0;
}
