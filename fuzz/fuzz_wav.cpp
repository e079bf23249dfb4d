// WAV reader on bytes in memory, and the 16-bit samples both ways (as
// they are, and mixed down for a placed sound).
#include <cstdlib>

#include "audio/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WaveFile wave;
    if (!wave.parse(data, size)) {
        if (wave.frames() != 0 || wave.channels != 0) std::abort();  // a refused file leaves nothing
        return 0;
    }
    if (wave.channels < 1 || wave.channels > 2 || wave.sampleRate <= 0) std::abort();
    if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16) std::abort();
    // What is kept came from the file.
    if (wave.frames() * static_cast<std::size_t>(wave.channels * wave.bitsPerSample / 8) > size) std::abort();
    if (wave.samples16(false).size() != wave.frames() * static_cast<std::size_t>(wave.channels)) std::abort();
    if (wave.samples16(true).size() != wave.frames()) std::abort();
    return 0;
}
