// A RIFF/WAVE sound file of uncompressed PCM, read from bytes in memory.
// Plain C++, no platform call: every audio output (OpenAL here, DirectSound
// on Windows) reads its files with it and hands the samples on.
//
// What is read: 8-bit (unsigned) or 16-bit (signed, little-endian) PCM
// samples, one or two channels, any sample rate above 0; format tag 1, or
// the extensible tag 0xFFFE whose sub-format is PCM. Chunks may come in any
// order and unknown chunks are skipped. Every chunk size is checked against
// the bytes there before it is used: a chunk (the data chunk above all)
// that claims more bytes than the file holds makes the file unreadable, so
// a damaged file is refused like a missing one instead of reserving what it
// claims. The RIFF size in the header is not trusted; chunks are read within
// the bytes given. A last sample frame that is cut short is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WaveFile {
public:
    // Reads a whole file held in bytes[0, size); the bytes are not kept.
    // True when it is a WAVE file of the kind above; false leaves the record
    // empty (no frames, every field 0). May be called again on the same
    // record.
    bool parse(const std::uint8_t* bytes, std::size_t size);

    // Number of sample frames (one sample per channel each).
    std::size_t frames() const { return frameBytes() ? data_.size() / frameBytes() : 0; }
    // The frames as signed 16-bit samples, interleaved: 8-bit samples are
    // widened, and with mono the channels are averaged into one.
    std::vector<std::int16_t> samples16(bool mono) const;

    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // 8 or 16

private:
    std::size_t frameBytes() const { return static_cast<std::size_t>(channels) * (bitsPerSample / 8); }
    bool readChunks(const std::uint8_t* bytes, std::size_t size);
    bool readFormat(const std::uint8_t* body, std::size_t size);
    void clear();

    std::vector<std::uint8_t> data_;  // the data chunk's whole frames, as stored
};
