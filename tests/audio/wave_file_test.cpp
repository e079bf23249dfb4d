// SPDX-License-Identifier: GPL-3.0-or-later
// The WAV reader on files built in memory and on disk: what it reads and
// decodes, and the damaged, foreign and oversized files it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "support/wave_tools.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using wavetest::put16;
using wavetest::put32;

// A chunk for riff() to write. The id goes out as it stands, so it must have exactly four
// characters, as in "fmt " with its space. claimedSize changes only the size field; the bytes
// written and the padding still follow the body. A claim of 0 over a body that has bytes cannot be
// expressed.
struct Chunk {
    std::string id;
    Bytes body;
    std::uint32_t claimedSize = 0;  // 0: the body's size
};

// The plain 16-byte format body. Byte rate and frame size are derived from the arguments: 2
// channels at 44100 Hz and 16 bits give 176400 and 4. The division by 8 comes last and drops the
// remainder, so one 4-bit channel gets a frame size of 0. Nothing is checked here, which lets the
// refusal cases ask for 0 or 9 channels.
Bytes formatBody(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits) {
    Bytes b;
    put16(b, tag);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * channels * bits / 8);
    put16(b, channels * bits / 8);
    put16(b, bits);
    return b;
}

// The 16 bytes of an extensible file's sub-format: the plain tag, then
// the same 14 bytes for every format.
Bytes guidOf(unsigned tag) {
    Bytes b;
    // The tag takes bytes 0 and 1, so the tail ends at index 15, the byte the near-PCM case
    // changes.
    put16(b, tag);
    const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    return b;
}

// An extensible format chunk with a sub-format GUID and a channel mask.
Bytes extensibleBody(unsigned channels, std::uint32_t rate, unsigned bits, const Bytes& guid, std::uint32_t mask = 0) {
    // 0xFFFE is the outer tag of an extensible format; the tag that decides the decoding stands at
    // the start of the GUID.
    Bytes b = formatBody(0xFFFE, channels, rate, bits);
    // 22 counts the bytes after this field: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID. The whole body is thus 16 + 2 + 22 = 40 bytes.
    put16(b, 22);
    put16(b, bits);
    // A mask of 0 means "choose one": 4 (front centre) for one channel, otherwise 3 (front left
    // and right). Layouts with more speakers must pass their own mask, and a file whose mask is
    // really 0 cannot be built this way.
    put32(b, mask ? mask : (channels == 1 ? 4 : 3));
    b.insert(b.end(), guid.begin(), guid.end());
    return b;
}

// Takes the sub-format as a plain tag and leaves the mask to the default. A literal such as 3
// selects this overload, because the size constructor of a vector is explicit and a number does
// not turn into Bytes.
Bytes extensibleBody(unsigned channels, std::uint32_t rate, unsigned bits, unsigned subFormat) {
    return extensibleBody(channels, rate, bits, guidOf(subFormat));
}

// Appends the characters without a length or a closing zero, so the caller answers for the width
// of the field.
void putText(Bytes& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

// Builds the whole file: a 12-byte head, then the chunks in the order given, which lets a case put
// data before the format or leave one out. Another form, such as "AVI ", makes a sound RIFF file
// that is not WAVE.
Bytes riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    Bytes out;
    putText(out, "RIFF");
    // A placeholder that keeps the four bytes; the size is known only after the last chunk.
    put32(out, 0);
    putText(out, form);
    for (const Chunk& c : chunks) {
        putText(out, c.id);
        put32(out, c.claimedSize ? c.claimedSize : static_cast<std::uint32_t>(c.body.size()));
        out.insert(out.end(), c.body.begin(), c.body.end());
        // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own
        // size: a 3-byte LIST states 3 and occupies 4. Without it the next chunk header would be
        // read one byte off.
        if (c.body.size() % 2) out.push_back(0);
    }
    // The RIFF size leaves out its own id and size field, hence the 8. A 16-byte format and 8
    // bytes of data make a file of 12 + 24 + 16 = 52 bytes, which states 44.
    std::uint32_t size = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

Bytes samples16(std::initializer_list<int> values) {
    Bytes b;
    // The casts cut the value to 16 bits before it is widened as unsigned: -1 becomes 0xFFFF and
    // not 0xFFFFFFFF.
    for (int v : values) put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    return b;
}

// Writes the low three bytes, lowest first, and drops the top one, which only repeats the sign for
// values in the 24-bit range: -0x800000 becomes 00 00 80.
Bytes samples24(std::initializer_list<std::int32_t> values) {
    Bytes b;
    for (std::int32_t v : values)
        for (int i = 0; i < 3; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return b;
}

Bytes samples32(std::initializer_list<std::int64_t> values) {
    Bytes b;
    // The conversion wraps modulo 2^32, which gives the two's complement pattern: -0x8001 is
    // written as 0xFFFF7FFF.
    for (std::int64_t v : values) put32(b, static_cast<std::uint32_t>(v));
    return b;
}

// The type sets the sample width, so it must agree with the bits in the format body: float with
// 32, double with 64.
template <typename T>
Bytes floats(std::initializer_list<T> values) {
    Bytes b;
    for (T v : values) {
        std::uint8_t raw[sizeof(T)];
        // Copies the value in the byte order of the machine, which matches the file's order on a
        // little-endian one. Not-a-number passes through as a bit pattern.
        std::memcpy(raw, &v, sizeof(T));
        b.insert(b.end(), raw, raw + sizeof(T));
    }
    return b;
}

// Reads a file held in memory, as the outputs would.
WaveFile::Result readBytes(WaveFile& wave, const Bytes& file, bool mono, std::vector<std::int16_t>& samples) {
    // For the empty file the size is 0 and data() may be null, so read() has to settle that case
    // by the size.
    return wave.read(file.data(), file.size(), mono, samples);
}

// Each case builds a complete file and compares the decoded samples exactly, so a change in
// rounding, mixing or channel weights shows up here as a changed number.
TEST(WaveFileTest, ReadsPcmFilesInto16BitSamples) {
    struct Case {
        const char* name;
        Bytes file;
        bool mono;
        // What the file itself states, not what comes out: the cases mixed down to mono still
        // expect 2 or 6 channels here.
        int channels, rate, bits;
        // The expected output, interleaved by frame: one value per frame when mono or mixed down,
        // two otherwise, also for files of three to eight channels.
        std::vector<std::int16_t> samples;
    };
    const Bytes fmt16mono = formatBody(1, 1, 22050, 16);
    // 8-bit PCM is unsigned around 128 and scaled by 256: 128 gives 0, 0 gives -32768, 255 gives
    // 127 * 256 = 32512.
    const Bytes fmt8stereo = formatBody(1, 2, 11025, 8);
    // Mixing averages and drops the fraction towards zero: -5 and -6 give -5. 24-bit values round
    // with half going up: 0x80 becomes 1, -0x80 becomes 0, -0x81 becomes -1. Float is scaled by
    // 32767, so 0.5 is 16383.5 and becomes 16384, while -1 stops at -32767. In 5.1 a front left of
    // 2414 is divided by 2.414 and gives 1000; the same value in the centre gives 707 on both
    // sides. With the short mask, left is (1000 * 0.707 + 500 * 0.5) / 1.207 = 793.
    const Case cases[] = {
        {"16-bit mono",
         riff({{"fmt ", fmt16mono}, {"data", samples16({0, 1000, -32768, 32767})}}),
         false,
         1,
         22050,
         16,
         {0, 1000, -32768, 32767}},
        {"8-bit stereo",
         riff({{"fmt ", fmt8stereo}, {"data", {128, 0, 255, 192}}}),
         false,
         2,
         11025,
         8,
         {0, -32768, 32512, 16384}},
        {"8-bit stereo mixed down",
         riff({{"fmt ", fmt8stereo}, {"data", {128, 0, 255, 193}}}),
         true,
         2,
         11025,
         8,
         {-16384, 24576}},
        {"16-bit stereo mixed down",
         riff({{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", samples16({100, 300, -5, -6})}}),
         true,
         2,
         44100,
         16,
         {200, -5}},
        {"odd-sized chunk before the format, data before format",
         riff({{"LIST", {'a', 'b', 'c'}}, {"data", samples16({7, 8})}, {"fmt ", fmt16mono}}),
         false,
         1,
         22050,
         16,
         {7, 8}},
        {"extensible PCM",
         riff({{"fmt ", extensibleBody(1, 8000, 16, 1)}, {"data", samples16({-1, 2})}}),
         false,
         1,
         8000,
         16,
         {-1, 2}},
        // Wider samples are rounded to 16 bits, the largest clipped.
        {"24-bit",
         riff({{"fmt ", formatBody(1, 1, 48000, 24)},
               {"data", samples24({0x7FFFFF, -0x800000, 0x100, 0x80, -0x80, -0x81})}}),
         false,
         1,
         48000,
         24,
         {32767, -32768, 1, 1, 0, -1}},
        {"32-bit stereo",
         riff({{"fmt ", formatBody(1, 2, 44100, 32)},
               {"data", samples32({0x7FFFFFFF, -0x80000000LL, 0x10000, -0x8001})}}),
         false,
         2,
         44100,
         32,
         {32767, -32768, 1, -1}},
        {"extensible 24-bit",
         riff({{"fmt ", extensibleBody(1, 8000, 24, 1)}, {"data", samples24({0x123456})}}),
         false,
         1,
         8000,
         24,
         {0x1234}},
        // Float is clipped to -1 .. 1; not-a-number is silence.
        {"32-bit float",
         riff({{"fmt ", formatBody(3, 1, 44100, 32)},
               {"data", floats<float>({0.5f, -1.0f, 2.0f, -7.0f, std::nanf("")})}}),
         false,
         1,
         44100,
         32,
         {16384, -32767, 32767, -32767, 0}},
        {"64-bit float stereo",
         riff({{"fmt ", formatBody(3, 2, 22050, 64)}, {"data", floats<double>({0.25, -0.5})}}),
         false,
         2,
         22050,
         64,
         {8192, -16384}},
        {"extensible float",
         riff({{"fmt ", extensibleBody(1, 8000, 32, 3)}, {"data", floats<float>({-0.25f})}}),
         false,
         1,
         8000,
         32,
         {-8192}},
        {"extensible 64-bit float",
         riff({{"fmt ", extensibleBody(1, 8000, 64, 3)}, {"data", floats<double>({1.0})}}),
         false,
         1,
         8000,
         64,
         {32767}},
        // The G.711 expansions: silence, the loudest of each sign.
        {"mu-law",
         riff({{"fmt ", formatBody(7, 1, 8000, 8)}, {"data", {0xFF, 0x7F, 0x80, 0x00, 0xEF}}}),
         false,
         1,
         8000,
         8,
         {0, 0, 32124, -32124, 132}},
        {"A-law",
         riff({{"fmt ", formatBody(6, 1, 8000, 8)}, {"data", {0xD5, 0x55, 0xAA, 0x2A}}}),
         false,
         1,
         8000,
         8,
         {8, -8, 32256, -32256}},
        {"extensible mu-law",
         riff({{"fmt ", extensibleBody(1, 8000, 8, 7)}, {"data", {0x80}}}),
         false,
         1,
         8000,
         8,
         {32124}},
        {"extensible A-law",
         riff({{"fmt ", extensibleBody(1, 8000, 8, 6)}, {"data", {0xAA}}}),
         false,
         1,
         8000,
         8,
         {32256}},
        // Three to eight channels become stereo by speaker: front left and
        // right each to their side, the centre to both at 0.707, the low
        // frequency nowhere, back and side to their side at 0.707; each side
        // divided by its weights (5.1: 1 + 0.707 + 0.707).
        {"5.1, the usual order",
         riff({{"fmt ", formatBody(1, 6, 48000, 16)},
               {"data", samples16({2414, 0, 0, 30000, 0, 0, 0, 0, 2414, 0, 0, 0})}}),
         false,
         6,
         48000,
         16,
         {1000, 0, 707, 707}},
        {"5.1 mixed down to mono: the channels averaged",
         riff({{"fmt ", formatBody(1, 6, 48000, 16)}, {"data", samples16({600, 0, 0, 6000, 0, 0})}}),
         true,
         6,
         48000,
         16,
         {1100}},
        {"three channels: left, right, centre",
         riff({{"fmt ", formatBody(1, 3, 8000, 16)}, {"data", samples16({0, 0, 1707})}}),
         false,
         3,
         8000,
         16,
         {707, 707}},
        {"four channels: front and back",
         riff({{"fmt ", formatBody(1, 4, 8000, 16)}, {"data", samples16({0, 0, 1707, 0})}}),
         false,
         4,
         8000,
         16,
         {707, 0}},
        {"7.1 extensible, its mask",
         riff({{"fmt ", extensibleBody(8, 8000, 16, guidOf(1), 0x63F)},
               {"data", samples16({0, 0, 0, 0, 0, 0, 0, 3121})}}),
         false,
         8,
         8000,
         16,
         {0, 707}},
        {"a mask shorter than the channels: back left, right, the rest to both at half",
         riff({{"fmt ", extensibleBody(3, 8000, 16, guidOf(1), 0x30)}, {"data", samples16({1000, 0, 500})}}),
         false,
         3,
         8000,
         16,
         {793, 207}},
        {"a cut last frame is dropped",
         riff({{"fmt ", formatBody(1, 2, 8000, 16)}, {"data", samples16({1, 2, 3})}}),
         false,
         2,
         8000,
         16,
         {1, 2}},
        {"no samples", riff({{"fmt ", fmt16mono}, {"data", {}}}), false, 1, 22050, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveFile wave;
        // Starts with a stale value, so the case without samples passes only if read() clears the
        // vector.
        std::vector<std::int16_t> samples{99};
        // A failure here ends the whole test and not just this case, since the checks below need a
        // decoded file.
        ASSERT_EQ(readBytes(wave, c.file, c.mono, samples), WaveFile::Result::Ok) << wave.refusal();
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.sampleRate, c.rate);
        EXPECT_EQ(wave.bitsPerSample, c.bits);
        // Frames are samples divided by the output channels: the 5.1 case yields 4 samples in
        // stereo, so 2 frames. The question is put to the record after reading, when it knows the
        // file's channels.
        EXPECT_EQ(wave.frames(), c.samples.size() / static_cast<std::size_t>(wave.outputChannels(c.mono)));
        EXPECT_EQ(samples, c.samples);
        EXPECT_EQ(wave.refusal(), "");
    }
}

TEST(WaveFileTest, AWrongRiffSizeIsNotTrusted) {
    Bytes file = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({5, 6})}});
    // The true size is 40. A size of 4 covers just the word WAVE, so a reader that stopped there
    // would find no chunks; the last value points far past the end. In all three cases both frames
    // must still be found.
    for (std::uint32_t riffSize : {0u, 4u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        WaveFile wave;
        std::vector<std::int16_t> samples;
        EXPECT_EQ(readBytes(wave, file, false, samples), WaveFile::Result::Ok) << riffSize;
        EXPECT_EQ(wave.frames(), 2u);
    }
}

// Each refusal has to give the right result and the right reason, and leave nothing decoded
// behind. The cases start from the same good format and data and mostly spoil one thing, so that
// the reason can be tied to it.
TEST(WaveFileTest, RefusesDamagedAndForeignFilesAndSaysWhy) {
    using R = WaveFile::Result;
    const Bytes fmt = formatBody(1, 1, 22050, 16);
    const Bytes data = samples16({1, 2, 3, 4});
    Bytes cut = riff({{"fmt ", fmt}, {"data", data}});
    // Leaves 5 of the 8 data bytes while the chunk still states 8.
    cut.resize(cut.size() - 3);
    Bytes notRiff = riff({{"fmt ", fmt}, {"data", data}});
    notRiff[0] = 'X';
    // A GUID that begins like PCM's but is another's.
    Bytes nearlyPcm = guidOf(1);
    // Only the last byte differs and the leading tag is still 1, so a reader that looked at the
    // tag alone would accept the file as PCM.
    nearlyPcm[15] = 0x72;
    struct Case {
        const char* name;
        Bytes file;
        R result;
        const char* why;  // the start of the refusal
    };
    // The claim of 9 bytes over 8 is the tightest bound: an even body gets no padding, so the
    // ninth byte lies just past the end of the file. The 11-byte head is one byte short of the 12
    // that a RIFF WAVE file begins with.
    const Case cases[] = {
        {"empty", {}, R::NotWave, "is not a RIFF WAVE file"},
        {"only the RIFF head", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, R::NotWave, "is not a RIFF"},
        {"not RIFF", notRiff, R::NotWave, "is not a RIFF"},
        {"not WAVE", riff({{"fmt ", fmt}, {"data", data}}, "AVI "), R::NotWave, "is not a RIFF"},
        {"data claims 4 GB", riff({{"fmt ", fmt}, {"data", data, 0xFFFFFFFFu}}), R::Damaged,
         "is damaged: a chunk (\"data\") claims more"},
        {"data claims one byte more", riff({{"fmt ", fmt}, {"data", data, 9}}), R::Damaged, "is damaged: a chunk"},
        {"data cut short", cut, R::Damaged, "is damaged: a chunk (\"data\")"},
        {"an unknown chunk claims more than there is",
         riff({{"junk", {1, 2}, 0x7FFFFFF0u}, {"fmt ", fmt}, {"data", data}}), R::Damaged,
         "is damaged: a chunk (\"junk\")"},
        {"format chunk claims more than there is", riff({{"fmt ", fmt, 0x10000}, {"data", data}}), R::Damaged,
         "is damaged: a chunk (\"fmt \")"},
        {"no format", riff({{"data", data}}), R::Damaged, "is damaged: it has no format chunk"},
        {"no data", riff({{"fmt ", fmt}}), R::Damaged, "is damaged: it has no data chunk"},
        {"format chunk too short", riff({{"fmt ", Bytes(fmt.begin(), fmt.begin() + 14)}, {"data", data}}), R::Damaged,
         "is damaged: its format chunk is too short"},
        {"ADPCM", riff({{"fmt ", formatBody(2, 1, 22050, 4)}, {"data", data}}), R::Unsupported,
         "has format tag 0x0002, not PCM, float, mu-law or A-law"},
        {"extensible ADPCM", riff({{"fmt ", extensibleBody(1, 22050, 4, 2)}, {"data", data}}), R::Unsupported,
         "has an extensible format that is not PCM"},
        {"extensible, a GUID that only begins like PCM's",
         riff({{"fmt ", extensibleBody(1, 22050, 16, nearlyPcm)}, {"data", data}}), R::Unsupported,
         "has an extensible format that is not PCM"},
        {"12-bit PCM", riff({{"fmt ", formatBody(1, 1, 22050, 12)}, {"data", data}}), R::Unsupported,
         "has 12-bit PCM samples"},
        {"16-bit float", riff({{"fmt ", formatBody(3, 1, 22050, 16)}, {"data", data}}), R::Unsupported,
         "has 16-bit float samples"},
        {"16-bit mu-law", riff({{"fmt ", formatBody(7, 1, 22050, 16)}, {"data", data}}), R::Unsupported,
         "has 16-bit mu-law samples"},
        {"no channels", riff({{"fmt ", formatBody(1, 0, 22050, 16)}, {"data", data}}), R::Unsupported,
         "has 0 channels, not 1 to 8"},
        {"nine channels", riff({{"fmt ", formatBody(1, 9, 22050, 16)}, {"data", data}}), R::Unsupported,
         "has 9 channels"},
        {"rate 0", riff({{"fmt ", formatBody(1, 1, 0, 16)}, {"data", data}}), R::Unsupported, "has a sample rate of 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveFile wave;
        std::vector<std::int16_t> samples{1};
        EXPECT_EQ(readBytes(wave, c.file, false, samples), c.result);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; anything else returns npos.
        EXPECT_EQ(wave.refusal().rfind(c.why, 0), 0u) << wave.refusal();
        EXPECT_EQ(wave.frames(), 0u);
        // Holds also where the format chunk was readable, as with nine channels: a refused file
        // leaves no half-filled record.
        EXPECT_EQ(wave.channels, 0);
        EXPECT_TRUE(samples.empty());
    }
    // An extensible chunk cut after its plain 16 bytes.
    Bytes ext = extensibleBody(1, 8000, 16, 1);
    // Of the 40 bytes this keeps the mask and the first 6 of the GUID. The sub-format tag is
    // therefore still present, yet the chunk must be refused for its length.
    ext.resize(30);
    WaveFile wave;
    std::vector<std::int16_t> samples;
    EXPECT_EQ(readBytes(wave, riff({{"fmt ", ext}, {"data", data}}), false, samples), R::Damaged);
    EXPECT_EQ(wave.refusal(), "is damaged: its extensible format chunk is too short");
}

// From disk: the same decoding, and what is not a file of sound at all.
TEST(WaveFileTest, ReadsFilesFromDiskAndRefusesWhatIsNotAFileOrTooLarge) {
    const std::filesystem::path folder = "audio-scratch/wave-file";
    // Clears what an earlier run left if it stopped at a failed assertion; a folder that does not
    // exist is no error here.
    std::filesystem::remove_all(folder);
    // Creates the parent too. The directory bears a .wav name, so only its kind can give it away.
    std::filesystem::create_directories(folder / "a-folder.wav");
    // Large enough for several read blocks, and an odd count of frames.
    Bytes pcm;
    // Left rises by 7 and right by 1 per frame, both cut to 16 bits, so swapped channels or a
    // frame lost between two blocks would show. The data comes to 100001 * 4 = 400004 bytes.
    for (int i = 0; i < 100001; ++i) put16(pcm, static_cast<unsigned>(i * 7) & 0xFFFF), put16(pcm, i & 0xFFFF);
    // The one-byte LIST chunk brings in a padding byte, and the samples start at offset 54, which
    // is no multiple of the 4-byte frame.
    const Bytes file = riff({{"LIST", {'x'}}, {"fmt ", formatBody(1, 2, 44100, 16)}, {"data", pcm}});
    std::ofstream(folder / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    std::ofstream(folder / "large.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // The stream above was a temporary and is closed by now, so its bytes are on file before the
    // size changes. The chunks stay correct and the extra bytes follow them, leaving the total
    // size, one byte over the limit, as the only ground for refusal.
    std::filesystem::resize_file(folder / "large.wav", WaveFile::kMaxFileBytes + 1);  // sparse where it can be

    // The result from memory serves as the reference for the one from disk, with and without
    // mixing down.
    for (bool mono : {false, true}) {
        WaveFile fromMemory, fromDisk;
        std::vector<std::int16_t> expected, samples;
        ASSERT_EQ(readBytes(fromMemory, file, mono, expected), WaveFile::Result::Ok);
        ASSERT_EQ(fromDisk.readFile(folder / "tone.wav", mono, samples), WaveFile::Result::Ok);
        // Frames do not depend on mixing: the count is the same for mono, though there are half as
        // many samples.
        EXPECT_EQ(fromDisk.frames(), 100001u);
        EXPECT_EQ(samples, expected);
    }
    // Here the reason is the full text, compared for equality, unlike the prefixes used for
    // damaged files.
    const struct {
        const char* name;
        WaveFile::Result result;
        const char* why;
    } refused[] = {
        {"missing.wav", WaveFile::Result::Missing, "is not there"},
        {"a-folder.wav", WaveFile::Result::Unreadable, "is not a regular file"},
        {"large.wav", WaveFile::Result::TooLarge, "is larger than the 128 MiB a sound may have"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        WaveFile wave;
        std::vector<std::int16_t> samples{1};
        EXPECT_EQ(wave.readFile(folder / c.name, false, samples), c.result);
        EXPECT_EQ(wave.refusal(), c.why);
        EXPECT_TRUE(samples.empty());
    }
    std::filesystem::remove_all(folder);
}

TEST(WaveFileTest, AFailedParseEmptiesARecordThatHeldASound) {
    Bytes good = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({1, 2})}});
    // Its format chunk is good and comes before the damaged data chunk, so a rate of 8000 could be
    // left over from either file.
    Bytes bad = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({1, 2}), 0xFFFFFFFFu}});
    WaveFile wave;
    std::vector<std::int16_t> samples;
    // Must succeed first: on a record that never held a sound, the zeros below would prove
    // nothing.
    ASSERT_EQ(readBytes(wave, good, false, samples), WaveFile::Result::Ok);
    EXPECT_NE(readBytes(wave, bad, false, samples), WaveFile::Result::Ok);
    EXPECT_EQ(wave.frames(), 0u);
    EXPECT_EQ(wave.sampleRate, 0);
    EXPECT_TRUE(samples.empty());
}

}  // namespace
