// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/wave_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

// Where the reader takes a file's bytes from.
class WaveFile::Source {
public:
    virtual ~Source() = default;
    // Copies n bytes from offset; false when they are not all there or cannot be read.
    virtual bool read(std::uint64_t offset, void* out, std::size_t n) = 0;
    // Total bytes of the source, set by the subclass constructor. readChunks measures chunks
    // against this, not against the length stored in the RIFF header.
    std::uint64_t size = 0;
};

namespace {

// Builds the value byte by byte, so p may have any alignment: 0x10, 0x27 gives 0x2710, which is
// 10000.
std::uint16_t u16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t u32At(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more
    // shifted by 24 would not fit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

class MemorySource : public WaveFile::Source {
public:
    // A null pointer counts as an empty source whatever n says, so a read of one or more bytes
    // fails before it touches the pointer.
    MemorySource(const std::uint8_t* bytes, std::size_t n) : bytes_(bytes) { size = bytes ? n : 0; }
    bool read(std::uint64_t offset, void* out, std::size_t n) override {
        // The offset is tested first, so size - offset cannot wrap below zero; adding offset and n
        // instead could overflow.
        if (offset > size || n > size - offset) return false;
        if (n) std::memcpy(out, bytes_ + offset, n);
        return true;
    }

private:
    const std::uint8_t* bytes_;
};

// Reads from a file that openFile has just opened. It does not close the file: readFile and
// readHead do that, or readHead hands it on to its caller.
class FileSource : public WaveFile::Source {
public:
    FileSource(std::FILE* file, std::uint64_t n) : file_(file) { size = n; }
    bool read(std::uint64_t offset, void* out, std::size_t n) override {
        if (offset > size || n > size - offset) return false;
        // Reads that follow on from each other, as the blocks of decode do, need no seek. Only a
        // jump, such as over a skipped chunk, moves the file position.
        if (offset != position_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
        position_ = offset + n;
        return std::fread(out, 1, n, file_) == n;
    }

private:
    std::FILE* file_;
    // Where the next fread would start. Zero is right only for a freshly opened file, so the
    // source must be made before anything else reads from it.
    std::uint64_t position_ = 0;
};

constexpr std::uint16_t kTagPcm = 1, kTagFloat = 3, kTagALaw = 6, kTagMuLaw = 7, kTagExtensible = 0xFFFE;
constexpr std::size_t kFormatBytes = 16;           // tag, channels, rate, byte rate, block align, bits
constexpr std::size_t kExtensibleBytes = 16 + 24;  // + size, valid bits, channel mask, sub-format
constexpr std::size_t kChunkHead = 8;              // id and size
// The sub-format GUID of an extensible file: the plain tag, then these 14 bytes.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Bytes read at a time from a file: whole frames of at most 64 bytes.
constexpr std::size_t kBlockBytes = 1 << 16;

// kTagExtensible itself gives None here, so an extensible file whose sub-format names the
// extensible tag again is refused by readFormat.
WaveFile::Encoding encodingOf(std::uint16_t tag) {
    switch (tag) {
    case kTagPcm:
        return WaveFile::Encoding::Pcm;
    case kTagFloat:
        return WaveFile::Encoding::Float;
    case kTagALaw:
        return WaveFile::Encoding::ALaw;
    case kTagMuLaw:
        return WaveFile::Encoding::MuLaw;
    default:
        return WaveFile::Encoding::None;
    }
}

// The gate that sampleAt relies on: its last cases take any other PCM width as 32 bits and any
// other float width as 64, so a width added here needs a case there too.
bool bitsFit(WaveFile::Encoding encoding, unsigned bits) {
    switch (encoding) {
    case WaveFile::Encoding::Pcm:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case WaveFile::Encoding::Float:
        return bits == 32 || bits == 64;
    case WaveFile::Encoding::MuLaw:
    case WaveFile::Encoding::ALaw:
        return bits == 8;
    default:
        return false;
    }
}

// G.711 expansions to the 16-bit range.
int muLaw(std::uint8_t u) {
    // Mu-law bytes are stored inverted. Byte 0x00 becomes 0xFF: (0x78 + 0x84) << 7 is 32256, less
    // the bias 0x84 is 32124, and the set sign bit makes it -32124. Byte 0xFF gives 0.
    u = static_cast<std::uint8_t>(~u);
    const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7)) - 0x84;
    return (u & 0x80) ? -magnitude : magnitude;
}

int aLaw(std::uint8_t a) {
    // Undoes the inversion of every other bit. Byte 0xAA becomes 0xFF: exponent 7 and mantissa 15
    // give (240 + 264) << 6 = 32256. Here a set top bit means positive, the reverse of mu-law.
    a ^= 0x55;
    const int exponent = (a >> 4) & 7, mantissa = a & 0x0F;
    const int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return (a & 0x80) ? magnitude : -magnitude;
}

int clamp16(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -32768, 32767)); }

int fromFloat(double v) {
    // Caught before the clamp, which would let a NaN through to lround, whose result is then
    // unspecified. Infinities need no such test, as the clamp brings them to 1 or -1.
    if (!(v == v)) return 0;  // not a number
    return static_cast<int>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// One stored sample as a 16-bit value (kept in an int for mixing).
int sampleAt(const std::uint8_t* p, WaveFile::Encoding encoding, int bits) {
    // Mu-law, A-law and float return or leave from this switch; PCM alone goes on to the switch by
    // width below.
    switch (encoding) {
    case WaveFile::Encoding::MuLaw:
        return muLaw(p[0]);
    case WaveFile::Encoding::ALaw:
        return aLaw(p[0]);
    case WaveFile::Encoding::Float:
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);  // little-endian hosts only, as every target is
            return fromFloat(f);
        } else {
            double d;
            std::memcpy(&d, p, 8);
            return fromFloat(d);
        }
    default:
        break;
    }
    switch (bits) {
    case 8:
        // 8-bit PCM is unsigned with silence at 128: 0 gives -32768, 128 gives 0 and 255 gives
        // 32512.
        return (p[0] - 128) * 256;
    case 16:
        return static_cast<std::int16_t>(u16At(p));
    case 24: {
        // The three bytes go into the top of a 32-bit word so that the file's sign bit becomes the
        // word's own. The low byte is zero, so dividing by 256 is exact and yields the signed
        // 24-bit value.
        const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] << 8) |
                                                         (static_cast<std::uint32_t>(p[1]) << 16) |
                                                         (static_cast<std::uint32_t>(p[2]) << 24)) /
                               256;
        // Adding half a step rounds to nearest instead of down. The largest input, 8388607, would
        // round up to 32768, which the clamp brings back to 32767.
        return clamp16((static_cast<std::int64_t>(v) + 128) >> 8);
    }
    default:
        // The sum is made in 64 bits because adding 32768 to a sample near the 32-bit maximum
        // would overflow an int. As with 24 bits, the top value rounds to 32768 and is clamped.
        return clamp16((static_cast<std::int64_t>(static_cast<std::int32_t>(u32At(p))) + 32768) >> 16);
    }
}

// Left and right weights of each channel for the stereo mix of 3 to 8.
struct Mix {
    float left[WaveFile::kMaxChannels] = {};
    float right[WaveFile::kMaxChannels] = {};
    float leftSum = 0.0f, rightSum = 0.0f;
};

// Gives each channel its weights by matching channels, in file order, to the set bits of the mask
// from the lowest up. The sums are kept so that decodeFrames can divide by them and a mix of
// full-scale channels stays in range.
Mix stereoMix(int channels, std::uint32_t mask) {
    // Speakers by mask bit: front left, right, centre, low frequency, back
    // left, right, front left and right of centre, back centre, side left,
    // right; the rest (top speakers) go to both sides at half.
    static const float kLeft[11] = {1.0f, 0.0f, 0.707f, 0.0f, 0.707f, 0.0f, 1.0f, 0.0f, 0.5f, 0.707f, 0.0f};
    static const float kRight[11] = {0.0f, 1.0f, 0.707f, 0.0f, 0.0f, 0.707f, 0.0f, 1.0f, 0.5f, 0.0f, 0.707f};
    // Masks to assume when the file gives none, indexed by channel count, so it needs kMaxChannels
    // + 1 entries. Four channels take 0x33, bits 0, 1, 4 and 5: front left and right, back left
    // and right.
    static const std::uint32_t kUsual[9] = {0, 0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x70F, 0x63F};
    if (mask == 0) mask = kUsual[channels];
    Mix mix;
    int bit = 0;
    for (int c = 0; c < channels; ++c) {
        while (bit < 32 && !(mask & (std::uint32_t(1) << bit))) ++bit;
        // When the mask has fewer set bits than there are channels, bit runs to 32 or past it. The
        // channels left over then count as unknown speakers and go to both sides at half, without
        // reading beyond the tables.
        const bool known = bit < 11;
        mix.left[c] = known ? kLeft[bit] : 0.5f;
        mix.right[c] = known ? kRight[bit] : 0.5f;
        ++bit;
        mix.leftSum += mix.left[c];
        mix.rightSum += mix.right[c];
    }
    // A zero sum would be a division by zero in decodeFrames. Three channels with mask 0x51 (bits
    // 0, 4 and 6) all lie on the left, so the right sum is 0; each weight then becomes 1 and both
    // sums 3.
    if (mix.leftSum <= 0.0f || mix.rightSum <= 0.0f) {  // no speaker on a side: both hear every channel
        for (int c = 0; c < channels; ++c) mix.left[c] = mix.right[c] = 1.0f;
        mix.leftSum = mix.rightSum = static_cast<float>(channels);
    }
    return mix;
}

}  // namespace

void WaveFile::clear() {
    channels = sampleRate = bitsPerSample = 0;
    encoding = Encoding::None;
    channelMask = 0;
    dataOffset_ = 0;
    frames_ = 0;
    refusal_.clear();
}

// Every failure goes through here, so a refused file leaves no format or frame count behind, only
// its reason. The clear comes first because it empties refusal_ too; for the same reason why must
// not refer to refusal_ itself.
WaveFile::Result WaveFile::refuse(Result result, const std::string& why) {
    clear();
    refusal_ = why;
    return result;
}

// Checks everything before it sets any field. On success it leaves dataOffset_ alone, since
// readChunks may already have met the data chunk. The size passed in is at most kExtensibleBytes,
// however long the chunk is.
WaveFile::Result WaveFile::readFormat(const std::uint8_t* body, std::size_t size) {
    if (size < kFormatBytes) return refuse(Result::Damaged, "is damaged: its format chunk is too short");
    const std::uint16_t tag = u16At(body);
    Encoding kind = encodingOf(tag);
    std::uint32_t mask = 0;
    if (tag == kTagExtensible) {
        if (size < kExtensibleBytes)
            return refuse(Result::Damaged, "is damaged: its extensible format chunk is too short");
        // The mask follows the extension size and the valid bits, and the sub-format follows the
        // mask. The sub-format's first two bytes are a plain tag, which goes through encodingOf
        // like any other once the rest has matched.
        mask = u32At(body + 20);
        const std::uint8_t* guid = body + 24;
        kind = std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) == 0 ? encodingOf(u16At(guid)) : Encoding::None;
        if (kind == Encoding::None)
            return refuse(Result::Unsupported, "has an extensible format that is not PCM, float, mu-law or A-law");
    } else if (kind == Encoding::None) {
        char text[96];
        std::snprintf(text, sizeof text, "has format tag 0x%04X, not PCM, float, mu-law or A-law", tag);
        return refuse(Result::Unsupported, text);
    }
    const unsigned channelCount = u16At(body + 2);
    const std::uint32_t rate = u32At(body + 4);
    const unsigned bits = u16At(body + 14);
    char text[96];
    if (channelCount < 1 || channelCount > static_cast<unsigned>(kMaxChannels)) {
        std::snprintf(text, sizeof text, "has %u channels, not 1 to %d", channelCount, kMaxChannels);
        return refuse(Result::Unsupported, text);
    }
    // sampleRate is an int, so a rate above INT_MAX would turn negative in the cast below.
    if (rate == 0 || rate > static_cast<std::uint32_t>(INT_MAX))
        return refuse(Result::Unsupported, "has a sample rate of " + std::to_string(rate));
    if (!bitsFit(kind, bits)) {
        // Indexed by the encoding's value, so the names must stay in the order of the enumerators.
        // The empty first name is for None, which has been refused above.
        static const char* const kNames[] = {"", "PCM", "float", "mu-law", "A-law"};
        std::snprintf(text, sizeof text, "has %u-bit %s samples, which the game does not play", bits,
                      kNames[static_cast<int>(kind)]);
        return refuse(Result::Unsupported, text);
    }
    channels = static_cast<int>(channelCount);
    sampleRate = static_cast<int>(rate);
    bitsPerSample = static_cast<int>(bits);
    encoding = kind;
    channelMask = mask;
    return Result::Ok;
}

// Walks the chunks until it has both a format and a data chunk, in either order, and leaves the
// samples unread. decode and readHead both start with it.
WaveFile::Result WaveFile::readChunks(Source& source) {
    std::uint8_t head[12];
    if (!source.read(0, head, sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return refuse(Result::NotWave, "is not a RIFF WAVE file");
    const std::uint64_t size = source.size;
    std::uint64_t pos = 12, dataSize = 0;
    bool haveFormat = false, haveData = false;
    // pos never passes size: the header read proves 12 bytes, and each step below is checked
    // against what is left. The unsigned subtraction therefore cannot wrap. Fewer than 8 bytes at
    // the end cannot hold a chunk head and are ignored.
    while (size - pos >= kChunkHead && !(haveFormat && haveData)) {
        std::uint8_t chunk[kChunkHead];
        if (!source.read(pos, chunk, sizeof chunk)) return refuse(Result::Unreadable, "cannot be read");
        const std::uint32_t chunkSize = u32At(chunk + 4);
        pos += kChunkHead;
        // Checked before the chunk is used, so the data range noted below lies wholly inside the
        // source and decode can size its output from it.
        if (chunkSize > size - pos) {
            const std::string id(reinterpret_cast<const char*>(chunk), 4);
            return refuse(Result::Damaged,
                          "is damaged: a chunk (\"" + id + "\") claims more bytes than the file holds");
        }
        // Only the first format chunk and the first data chunk count; repeats are stepped over
        // like chunks of unknown kinds.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
            std::uint8_t body[kExtensibleBytes];
            const std::size_t n = std::min<std::size_t>(chunkSize, sizeof body);
            if (!source.read(pos, body, n)) return refuse(Result::Unreadable, "cannot be read");
            const Result format = readFormat(body, n);
            if (format != Result::Ok) return format;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            dataOffset_ = pos;
            dataSize = chunkSize;
            haveData = true;
        }
        pos += chunkSize;
        // The padding byte is not part of the chunk's size: a 5-byte chunk at 20 ends at 25 and
        // the next starts at 26. At the very end of the file the padding may be absent.
        if (chunkSize % 2 != 0 && pos < size) ++pos;  // chunks start on even offsets
    }
    if (!haveFormat) return refuse(Result::Damaged, "is damaged: it has no format chunk");
    if (!haveData) return refuse(Result::Damaged, "is damaged: it has no data chunk");
    // Worked out only here because the data chunk may come before the format. readFormat has
    // ensured at least one channel and 8 bits, so the divisor is not zero. A partial last frame is
    // dropped: 10 bytes of 16-bit stereo give 2 frames.
    frames_ = static_cast<std::size_t>(dataSize / (static_cast<std::uint64_t>(channels) * (bitsPerSample / 8)));
    return Result::Ok;
}

// Needs count whole frames in bytes and room in out for count times outputChannels(mono) samples.
// It keeps no state between calls, so a file can be decoded in blocks of any number of frames.
void WaveFile::decodeFrames(const std::uint8_t* bytes, std::size_t count, bool mono, std::int16_t* out) const {
    const std::size_t step = frameBytes();
    const int width = bitsPerSample / 8;
    // Up to two channels the sums in Mix stay 0; that is harmless because only the branch for
    // three or more divides by them.
    const Mix mix = channels > 2 ? stereoMix(channels, channelMask) : Mix();
    int value[kMaxChannels];
    for (std::size_t f = 0; f < count; ++f) {
        const std::uint8_t* p = bytes + f * step;
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            value[c] = sampleAt(p + c * width, encoding, bitsPerSample);
            sum += value[c];
        }
        // The mono mix is a plain average that ignores the speaker mask. Eight samples of 16 bits
        // fit easily in an int, and their average needs no clamp.
        if (mono) {
            *out++ = static_cast<std::int16_t>(sum / channels);
        } else if (channels <= 2) {
            for (int c = 0; c < channels; ++c) *out++ = static_cast<std::int16_t>(value[c]);
        } else {
            float left = 0.0f, right = 0.0f;
            for (int c = 0; c < channels; ++c) {
                // With the usual six channels leftSum is 1 + 0.707 + 0.707 = 2.414, so a front
                // left sample of 24140 with the others silent comes out as 10000.
                left += mix.left[c] * static_cast<float>(value[c]);
                right += mix.right[c] * static_cast<float>(value[c]);
            }
            *out++ = static_cast<std::int16_t>(clamp16(std::lround(left / mix.leftSum)));
            *out++ = static_cast<std::int16_t>(clamp16(std::lround(right / mix.rightSum)));
        }
    }
}

// Shared by read and readFile. A data chunk without a whole frame still gives Ok with samples
// empty, so callers must test for that themselves, as readSegment does.
WaveFile::Result WaveFile::decode(Source& source, bool mono, std::vector<std::int16_t>& samples) {
    clear();
    samples.clear();
    const Result head = readChunks(source);
    if (head != Result::Ok) return head;
    const auto outChannels = static_cast<std::size_t>(outputChannels(mono));
    const std::size_t step = frameBytes();
    samples.resize(frames_ * outChannels);  // once: no copy while growing
    // Rounded down to whole frames so that no frame is split between two reads. For 24-bit stereo,
    // 65536 / 6 is 10922 frames, a block of 65532 bytes.
    std::vector<std::uint8_t> block(kBlockBytes / step * step);
    const std::size_t framesPerBlock = block.size() / step;
    for (std::size_t done = 0; done < frames_;) {
        const std::size_t n = std::min(framesPerBlock, frames_ - done);
        // The offset is counted from the frames already done, so the reads follow on from each
        // other. On a failure the samples decoded so far are dropped and their memory given back,
        // so no caller gets half a sound.
        if (!source.read(dataOffset_ + done * step, block.data(), n * step)) {
            samples.clear();
            samples.shrink_to_fit();
            return refuse(Result::Unreadable, "cannot be read");
        }
        decodeFrames(block.data(), n, mono, samples.data() + done * outChannels);
        done += n;
    }
    return Result::Ok;
}

WaveFile::Result WaveFile::read(const std::uint8_t* bytes, std::size_t size, bool mono,
                                std::vector<std::int16_t>& samples) {
    MemorySource source(bytes, size);
    return decode(source, mono, samples);
}

// Opens a file on disk after the checks every read of one makes.
WaveFile::Result WaveFile::openFile(const std::filesystem::path& path, std::FILE*& file, std::uint64_t& size) {
    // Clears the fields and the file pointer first, so that whichever check fails, the caller
    // finds a null file and no values from an earlier read.
    clear();
    file = nullptr;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec, which may also be set for a missing path. Missing must stay apart from
    // Unreadable because the sound system has its own message for it.
    if (status.type() == std::filesystem::file_type::not_found) return refuse(Result::Missing, "is not there");
    // A folder, a device or a pipe: reading it may block or never end.
    if (ec || status.type() != std::filesystem::file_type::regular)
        return refuse(Result::Unreadable, "is not a regular file");
    size = std::filesystem::file_size(path, ec);
    if (ec) return refuse(Result::Unreadable, "cannot be read");
    if (size > kMaxFileBytes)
        return refuse(Result::TooLarge,
                      "is larger than the " + std::to_string(kMaxFileBytes >> 20) + " MiB a sound may have");
    file = std::fopen(path.string().c_str(), "rb");
    if (!file) return refuse(Result::Unreadable, "cannot be opened");
    return Result::Ok;
}

WaveFile::Result WaveFile::readFile(const std::filesystem::path& path, bool mono, std::vector<std::int16_t>& samples) {
    // Needed here as well as in decode, which is not reached when the file cannot be opened; old
    // samples would otherwise survive the failure.
    samples.clear();
    std::FILE* file = nullptr;
    std::uint64_t size = 0;
    const Result opened = openFile(path, file, size);
    if (opened != Result::Ok) return opened;
    FileSource source(file, size);
    const Result result = decode(source, mono, samples);
    std::fclose(file);
    return result;
}

// Reads only as far as the chunks and, on Ok, leaves the file open for the caller to close. The
// file position is at the samples only if the data chunk was the last one found, so seek to
// dataOffset_ before reading them.
WaveFile::Result WaveFile::readHead(const std::filesystem::path& path, std::FILE*& file) {
    std::uint64_t size = 0;
    const Result opened = openFile(path, file, size);
    if (opened != Result::Ok) return opened;
    FileSource source(file, size);
    const Result result = readChunks(source);
    if (result != Result::Ok) {
        // On a refusal the file is closed here and the pointer nulled, so the caller has something
        // to close only after Ok.
        std::fclose(file);
        file = nullptr;
    }
    return result;
}
