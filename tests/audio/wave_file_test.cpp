// The WAV reader on files built in memory: what it reads, and the damaged
// and foreign files it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/wave_file.h"
#include "wave_tools.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using wavetest::put16;
using wavetest::put32;

// A chunk whose header may claim another size than its body has, which is how several of the
// damaged files are built. A claim of exactly 0 can't be expressed, since 0 stands for the true
// size.
struct Chunk {
    std::string id;
    Bytes body;
    std::uint32_t claimedSize = 0;  // 0: the body's size
};

// The 16-byte form. Byte rate and frame size are derived: 2 channels of 8 bits at 11025 Hz give
// 22050 and 2. At 4 bits mono the frame size comes out as 0 by integer division.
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

// An extensible format chunk whose sub-format starts with the tag given.
Bytes extensibleBody(unsigned channels, std::uint32_t rate, unsigned bits, unsigned subFormat) {
    // The 22 written next counts the bytes that follow it: 2 for the valid bits, 4 for the speaker
    // mask and 16 for the sub-format, of which the last 14 are zeros here.
    Bytes b = formatBody(0xFFFE, channels, rate, bits);
    put16(b, 22);
    put16(b, bits);
    // Speaker mask: 4 is front centre, 3 is front left plus front right.
    put32(b, channels == 1 ? 4 : 3);
    put16(b, subFormat);
    b.insert(b.end(), 14, 0);
    return b;
}

void putText(Bytes& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

Bytes riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
    Bytes out;
    putText(out, "RIFF");
    put32(out, 0);
    putText(out, form);
    for (const Chunk& c : chunks) {
        putText(out, c.id);
        put32(out, c.claimedSize ? c.claimedSize : static_cast<std::uint32_t>(c.body.size()));
        out.insert(out.end(), c.body.begin(), c.body.end());
        // Chunks start on even offsets: a 3-byte body is followed by a zero that its size doesn't
        // count. The pad goes by the real body, not by the claimed size.
        if (c.body.size() % 2) out.push_back(0);
    }
    std::uint32_t size = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

Bytes samples16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) put16(b, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))));
    return b;
}

TEST(WaveFileTest, ReadsPcmFilesInto16BitSamples) {
    struct Case {
        const char* name;
        Bytes file;
        // Asks samples16() to mix the channels into one; the expected channels and bits stay those
        // of the file.
        bool mono;
        int channels, rate, bits;
        std::vector<std::int16_t> samples;
    };
    const Bytes fmt16mono = formatBody(1, 1, 22050, 16);
    const Bytes fmt8stereo = formatBody(1, 2, 11025, 8);
    // 8-bit samples are unsigned around 128 and scale by 256: 0 gives -32768, 255 gives 32512. The
    // mix is the mean of a frame: 255 and 193 become 32512 and 16640, so 24576; -5 and -6 sum to
    // -11, and half of that is rounded towards zero, to -5.
    const Case cases[] = {
        {"16-bit mono", riff({{"fmt ", fmt16mono}, {"data", samples16({0, 1000, -32768, 32767})}}), false, 1, 22050,
         16, {0, 1000, -32768, 32767}},
        {"8-bit stereo", riff({{"fmt ", fmt8stereo}, {"data", {128, 0, 255, 192}}}), false, 2, 11025, 8,
         {0, -32768, 32512, 16384}},
        {"8-bit stereo mixed down", riff({{"fmt ", fmt8stereo}, {"data", {128, 0, 255, 193}}}), true, 2, 11025, 8,
         {-16384, 24576}},
        {"16-bit stereo mixed down", riff({{"fmt ", formatBody(1, 2, 44100, 16)}, {"data", samples16({100, 300, -5, -6})}}),
         true, 2, 44100, 16, {200, -5}},
        {"odd-sized chunk before the format, data before format",
         riff({{"LIST", {'a', 'b', 'c'}}, {"data", samples16({7, 8})}, {"fmt ", fmt16mono}}), false, 1, 22050, 16,
         {7, 8}},
        {"extensible PCM", riff({{"fmt ", extensibleBody(1, 8000, 16, 1)}, {"data", samples16({-1, 2})}}), false, 1,
         8000, 16, {-1, 2}},
        {"a cut last frame is dropped", riff({{"fmt ", formatBody(1, 2, 8000, 16)}, {"data", samples16({1, 2, 3})}}),
         false, 2, 8000, 16, {1, 2}},
        {"no samples", riff({{"fmt ", fmt16mono}, {"data", {}}}), false, 1, 22050, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaveFile wave;
        ASSERT_TRUE(wave.parse(c.file.data(), c.file.size()));
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.sampleRate, c.rate);
        EXPECT_EQ(wave.bitsPerSample, c.bits);
        EXPECT_EQ(wave.frames(), c.samples.size() / (c.mono ? 1 : c.channels));
        EXPECT_EQ(wave.samples16(c.mono), c.samples);
    }
}

TEST(WaveFileTest, AWrongRiffSizeIsNotTrusted) {
    Bytes file = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({5, 6})}});
    // The same two frames must come out whether the field claims less than the file holds or far
    // more, so the reader has to go by the buffer's length.
    for (std::uint32_t riffSize : {0u, 4u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        WaveFile wave;
        EXPECT_TRUE(wave.parse(file.data(), file.size())) << riffSize;
        EXPECT_EQ(wave.frames(), 2u);
    }
}

TEST(WaveFileTest, RefusesDamagedAndForeignFiles) {
    const Bytes fmt = formatBody(1, 1, 22050, 16);
    const Bytes data = samples16({1, 2, 3, 4});
    Bytes cut = riff({{"fmt ", fmt}, {"data", data}});
    // Three bytes short: the data chunk claims 8 bytes and 5 are there.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* name;
        Bytes file;
    };
    // The claim of 9 bytes on an 8-byte body tests the boundary: no pad byte follows an even body,
    // so the file ends exactly one byte short of the claim.
    const Case cases[] = {
        {"empty", {}},
        {"only the RIFF head", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}},
        {"not RIFF", riff({{"fmt ", fmt}, {"data", data}}, "WAVE")},
        {"not WAVE", riff({{"fmt ", fmt}, {"data", data}}, "AVI ")},
        {"data claims 4 GB", riff({{"fmt ", fmt}, {"data", data, 0xFFFFFFFFu}})},
        {"data claims one byte more", riff({{"fmt ", fmt}, {"data", data, 9}})},
        {"data cut short", cut},
        {"an unknown chunk claims more than there is", riff({{"junk", {1, 2}, 0x7FFFFFF0u}, {"fmt ", fmt}, {"data", data}})},
        {"format chunk claims more than there is", riff({{"fmt ", fmt, 0x10000}, {"data", data}})},
        {"no format", riff({{"data", data}})},
        {"no data", riff({{"fmt ", fmt}})},
        {"format chunk too short", riff({{"fmt ", Bytes(fmt.begin(), fmt.begin() + 14)}, {"data", data}})},
        {"float samples", riff({{"fmt ", formatBody(3, 1, 22050, 32)}, {"data", data}})},
        {"ADPCM", riff({{"fmt ", formatBody(2, 1, 22050, 4)}, {"data", data}})},
        {"extensible float", riff({{"fmt ", extensibleBody(1, 22050, 32, 3)}, {"data", data}})},
        {"24-bit", riff({{"fmt ", formatBody(1, 1, 22050, 24)}, {"data", data}})},
        {"no channels", riff({{"fmt ", formatBody(1, 0, 22050, 16)}, {"data", data}})},
        {"three channels", riff({{"fmt ", formatBody(1, 3, 22050, 16)}, {"data", data}})},
        {"rate 0", riff({{"fmt ", formatBody(1, 1, 0, 16)}, {"data", data}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.file;
        // riff() writes the RIFF mark itself, so this case is spoiled here. It is picked by its
        // name: renaming it in the table alone would leave a valid file and fail the test.
        if (std::string(c.name) == "not RIFF") file[0] = 'X';
        WaveFile wave;
        EXPECT_FALSE(wave.parse(file.data(), file.size()));
        EXPECT_EQ(wave.frames(), 0u);
        EXPECT_EQ(wave.channels, 0);
        EXPECT_TRUE(wave.samples16(false).empty());
    }
}

TEST(WaveFileTest, AFailedParseEmptiesARecordThatHeldASound) {
    Bytes good = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({1, 2})}});
    // Differs from good in the claimed data size alone. Its format chunk comes first and is valid,
    // so a sample rate of 0 afterwards shows that neither the earlier sound nor the fields of this
    // file remain.
    Bytes bad = riff({{"fmt ", formatBody(1, 1, 8000, 16)}, {"data", samples16({1, 2}), 0xFFFFFFFFu}});
    WaveFile wave;
    ASSERT_TRUE(wave.parse(good.data(), good.size()));
    EXPECT_FALSE(wave.parse(bad.data(), bad.size()));
    EXPECT_EQ(wave.frames(), 0u);
    EXPECT_EQ(wave.sampleRate, 0);
}

}  // namespace
