// SPDX-License-Identifier: GPL-3.0-or-later
// WAV reader on bytes in memory, decoded both ways (as they are, and mixed
// down for a placed sound); then the same bytes as a file on disk, streamed
// as music plays, which must refuse what the whole read refuses and give
// its samples exactly, block by block.
#include <cstdlib>
#include <vector>

#include "audio/wave_file.h"
#include "audio/wave_stream.h"
#include "fuzz_support.h"

namespace {

void checkStream(const std::uint8_t* data, std::size_t size, WaveFile::Result whole,
                 const std::vector<std::int16_t>& samples) {
    const std::string path = vxfuzz::scratchDir() + "/music.wav";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    WaveStream stream;
    const WaveFile::Result head = stream.open(path);
    if ((head == WaveFile::Result::Ok) != (whole == WaveFile::Result::Ok)) std::abort();
    if (head != WaveFile::Result::Ok || stream.wave().frames() == 0) return;
    if (!stream.rewind()) std::abort();
    const std::size_t channels = static_cast<std::size_t>(stream.wave().outputChannels(false));
    std::vector<std::int16_t> streamed, block(777 * channels);
    while (std::size_t n = stream.read(block.data(), 777))
        streamed.insert(streamed.end(), block.begin(), block.begin() + static_cast<long>(n * channels));
    if (streamed != samples) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (bool mono : {false, true}) {
        WaveFile wave;
        std::vector<std::int16_t> samples;
        const WaveFile::Result result = wave.read(data, size, mono, samples);
        if (!mono) checkStream(data, size, result, samples);
        if (result != WaveFile::Result::Ok) {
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
