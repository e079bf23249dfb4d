/*
 * Turns the bytes of a WAVE file into checked format fields and a private copy of its whole
 * frames, which are widened to 16-bit samples on request. parse empties the record, then
 * readChunks walks the chunks and passes the format chunk to readFormat. The frame size derives
 * from those fields, so they and data_ must change together.
 */
#include "audio/wave_file.h"

#include <climits>
#include <cstring>

namespace {

std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t u32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kFormatBytes = 16;          // tag, channels, rate, byte rate, block align, bits
constexpr std::size_t kExtensibleBytes = 16 + 24;  // + size, valid bits, channel mask, sub-format
constexpr std::size_t kChunkHead = 8;             // id and size

std::int16_t sampleAt(const std::uint8_t* p, int bits) {
    // Unsigned 8-bit samples have their midpoint at 128: 128 becomes 0, 0 becomes -32768 and 255
    // becomes 32512.
    if (bits == 8) return static_cast<std::int16_t>((p[0] - 128) * 256);
    return static_cast<std::int16_t>(u16At(p));
}

}  // namespace

void WaveFile::clear() {
    channels = sampleRate = bitsPerSample = 0;
    data_.clear();
}

bool WaveFile::readFormat(const std::uint8_t* body, std::size_t size) {
    if (size < kFormatBytes) return false;
    std::uint16_t tag = u16At(body);
    if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < kExtensibleBytes || u16At(body + 24) != kFormatPcm) return false;
    } else if (tag != kFormatPcm) {
        return false;
    }
    std::uint16_t channelCount = u16At(body + 2);
    std::uint32_t rate = u32At(body + 4);
    std::uint16_t bits = u16At(body + 14);
    if (channelCount < 1 || channelCount > 2) return false;
    if (rate == 0 || rate > static_cast<std::uint32_t>(INT_MAX)) return false;
    if (bits != 8 && bits != 16) return false;
    // Fields are set only after every check has passed, which also keeps frameBytes at 1, 2 or 4.
    channels = channelCount;
    sampleRate = static_cast<int>(rate);
    bitsPerSample = bits;
    return true;
}

bool WaveFile::parse(const std::uint8_t* bytes, std::size_t size) {
    clear();
    if (readChunks(bytes, size)) return true;
    // A valid format chunk may have filled the fields before a later chunk failed, so they are
    // emptied again.
    clear();
    return false;
}

bool WaveFile::readChunks(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    bool haveFormat = false;
    std::size_t pos = 12;
    // pos never passes size, so this unsigned subtraction cannot wrap around.
    while (size - pos >= kChunkHead) {
        const std::uint8_t* id = bytes + pos;
        std::uint32_t chunkSize = u32At(bytes + pos + 4);
        pos += kChunkHead;
        if (chunkSize > size - pos) return false;  // claims more than the file holds
        const std::uint8_t* body = bytes + pos;
        if (std::memcmp(id, "fmt ", 4) == 0 && !haveFormat) {
            if (!readFormat(body, chunkSize)) return false;
            haveFormat = true;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            // Only the position is kept here, because the data chunk may come before the format
            // that gives its frame size. The first chunk of each kind wins.
            data = body;
            dataSize = chunkSize;
        }
        pos += chunkSize;
        // A file may end without the pad byte after an odd chunk, hence the test against size.
        if (chunkSize % 2 != 0 && pos < size) ++pos;  // chunks start on even offsets
        if (haveFormat && data) break;
    }
    if (!haveFormat || !data) return false;
    // Integer division drops a partial frame: 10 bytes of 4-byte frames keep 8.
    std::size_t whole = dataSize / frameBytes() * frameBytes();
    data_.assign(data, data + whole);
    return true;
}

std::vector<std::int16_t> WaveFile::samples16(bool mono) const {
    std::size_t count = frames();
    int outChannels = mono ? 1 : channels;
    std::vector<std::int16_t> out(count * static_cast<std::size_t>(outChannels));
    const std::size_t step = static_cast<std::size_t>(bitsPerSample / 8);
    const std::uint8_t* p = data_.data();
    for (std::size_t f = 0; f < count; ++f) {
        if (outChannels == channels) {
            for (int c = 0; c < channels; ++c, p += step) out[f * outChannels + c] = sampleAt(p, bitsPerSample);
        } else {
            // Reached only for stereo mixed to mono. The int sum cannot overflow, and the division
            // rounds toward zero, so -3 / 2 gives -1.
            int sum = 0;
            for (int c = 0; c < channels; ++c, p += step) sum += sampleAt(p, bitsPerSample);
            out[f] = static_cast<std::int16_t>(sum / channels);
        }
    }
    return out;
}
