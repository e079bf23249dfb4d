// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wav_file.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// Builds a complete WAV file in memory: a 44-byte header, then the samples interleaved by channel.
// The helpers append single bytes, low byte first, so the result does not depend on the host's
// byte order.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Copies exactly four characters, without the terminator, so a tag must have at least four.
void putTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> encodeWav16(const SampleBuffer& buffer) {
    const unsigned channels = static_cast<unsigned>(buffer.channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(buffer.rate());
    const std::size_t frames = buffer.frames();
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 - 8 = 36.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * 2);
    put16(b, channels * 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (unsigned c = 0; c < channels; ++c) {
            const float v = buffer.channel(static_cast<int>(c))[i];
            // Clamping first keeps the value within 16 bits; -1 becomes -32767, so both directions
            // scale alike.
            const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
            put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
        }
    }
    return b;
}

}  // namespace gen
