// SPDX-License-Identifier: GPL-3.0-or-later
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/asset_files.h"
#include "assets/texture.h"
#include "support/gl_test.h"

namespace {

using fx::Bytes;

// Copies count bytes, not pixels: a 3 x 2 picture held at four bytes a pixel needs 24. The pointer
// is not checked, so callers assert that pixels is non-null first and keep count within the
// picture.
std::vector<std::uint8_t> pixelsOf(const Texture& t, std::size_t count) {
    return std::vector<std::uint8_t>(t.pixels, t.pixels + count);
}

// The state a failed load must leave behind: no buffers and all four sizes zero. EXPECT is used
// throughout, so one run reports every field that was left over.
void expectEmpty(const Texture& t) {
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(t.palette, nullptr);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.scaledWidth, 0);
    EXPECT_EQ(t.scaledHeight, 0);
}

// ---- choosing the reader --------------------------------------------------

TEST(TextureLoad, ExtensionAfterTheFirstDotIgnoringCase) {
    Bytes bmp = fx::Bmp{}.bytes();
    std::string dir = fx::scratchDir();
    fx::writeScratch("ext/upper.BMP", bmp);
    fx::writeScratch("ext/lower.bmp", bmp);
    fx::writeScratch("ext/mixed.Bmp", bmp);
    // The whole path goes to load, and here its first dot sits in a folder name, so what follows
    // is "b/heightmap.bmp" and no format matches. For the same reason the scratch folder's own
    // path must hold no dot, or the good names would fail too.
    fx::writeScratch("ext/a.b/heightmap.bmp", bmp);
    fx::writeScratch("ext/nodot", bmp);
    fx::writeScratch("ext/other.png", bmp);
    struct Case {
        const char* name;
        bool loads;
    } cases[] = {
        {"ext/upper.BMP", true}, {"ext/lower.bmp", true},  {"ext/mixed.Bmp", true},    {"ext/a.b/heightmap.bmp", false},
        {"ext/nodot", false},    {"ext/other.png", false}, {"ext/missing.bmp", false},
    };
    // A new Texture for each name, because an unknown extension leaves the record alone: a reused
    // one would still show the previous picture's pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture t;
        t.load((dir + "/" + c.name).c_str());
        EXPECT_EQ(t.pixels != nullptr, c.loads);
        EXPECT_EQ(t.width, c.loads ? 2 : 0);
    }
}

// Pictures up to 4096 pixels a side load in every format; one more pixel on
// either side is refused like a damaged file, before its pixels are read.
TEST(TextureLoad, PicturesBeyondTheLargestSideLoadNothing) {
    const int most = Texture::kMaxSide;
    struct Case {
        int width, height;
        bool loads;
    } cases[] = {{most, 1, true}, {1, most, true}, {most + 1, 1, false}, {1, most + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        // Each picture is one pixel thick, which keeps the files small while one side reaches 4096
        // or 4097. The data is complete in all four cases, so only the side can be the reason for
        // a refusal.
        const std::size_t pixels = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
        fx::Bmp bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        bmp.rgb.assign(pixels * 3, 9);
        fx::Tga tga;
        tga.width = c.width;
        tga.height = c.height;
        tga.data.assign(pixels * 3, 7);
        fx::Pcx pcx;
        // PCX stores the last column and row, not the size: width 4096 is written as xMax 4095.
        pcx.xMax = static_cast<unsigned>(c.width - 1);
        pcx.yMax = static_cast<unsigned>(c.height - 1);
        pcx.data = fx::Pcx::encode(Bytes(pixels, 3));
        const Bytes bmpFile = bmp.bytes(), tgaFile = tga.bytes(), pcxFile = pcx.bytes();
        // The overloads taking a pointer and a length need neither a file nor a GL context. That
        // lets PCX be checked here, since loading one through load needs a context.
        BitmapInfoHeader info;
        EXPECT_EQ(Texture::readBmp(bmpFile.data(), bmpFile.size(), &info) != nullptr, c.loads) << "BMP";
        std::uint8_t type = 0;
        int w = 0, h = 0, bits = 0;
        EXPECT_EQ(Texture::readTga(tgaFile.data(), tgaFile.size(), &type, &w, &h, &bits) != nullptr, c.loads) << "TGA";
        PcxHeader header;
        EXPECT_EQ(Texture::readPcx(pcxFile.data(), pcxFile.size(), &header) != nullptr, c.loads) << "PCX";
        Texture t;
        t.load(fx::writeScratch("side.bmp", bmpFile).c_str());
        EXPECT_EQ(t.pixels != nullptr, c.loads);
        EXPECT_EQ(t.width, c.loads ? c.width : 0);
    }
}

// What is not a regular file, or is larger than any picture may be, is not
// read at all: the record is left empty (a pipe would block the read, a
// device such as /dev/zero never end).
TEST(TextureLoad, WhatIsNotAFileOrTooLargeLoadsNothing) {
    const std::string dir = fx::scratchDir() + "/not-files";
    // Leftovers of an interrupted run would make mkfifo and create_symlink fail, as both refuse a
    // name that exists.
    std::filesystem::remove_all(dir);
    // Each entry carries a recognised extension, so load gets past choosing the reader and has to
    // look at what the path really is.
    std::filesystem::create_directories(dir + "/folder.bmp");
    ASSERT_EQ(mkfifo((dir + "/pipe.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/zeros.tga");
    const std::string large = fx::writeScratch("not-files/large.tga", fx::Tga{}.bytes());
    // One byte over the limit, behind a valid TGA picture: the length alone must cause the
    // refusal.
    std::filesystem::resize_file(large, Texture::kMaxFileBytes + 1);  // sparse
    for (const char* name : {"folder.bmp", "pipe.bmp", "zeros.tga", "large.tga"}) {
        SCOPED_TRACE(name);
        Texture t;
        // A good picture is loaded first, so the empty record afterwards proves that load cleared
        // it and not that it was never filled.
        t.load(fx::writeScratch("keep.bmp", fx::Bmp{}.bytes()).c_str());
        ASSERT_NE(t.pixels, nullptr);
        t.load((dir + "/" + name).c_str());
        expectEmpty(t);
    }
    std::filesystem::remove_all(dir);
}

TEST(TextureLoad, UnknownExtensionLeavesTheRecordAsItWas) {
    std::string good = fx::writeScratch("keep.bmp", fx::Bmp{}.bytes());
    Texture t;
    t.load(good.c_str());
    std::uint8_t* before = t.pixels;
    ASSERT_NE(before, nullptr);
    // Neither of these two files was written. The record survives because the extension is judged
    // before the file is looked for.
    t.load((fx::scratchDir() + "/keep.png").c_str());
    t.load((fx::scratchDir() + "/keep").c_str());
    EXPECT_EQ(t.pixels, before);
    EXPECT_EQ(t.width, 2);
    // A recognised extension whose file fails empties the record.
    t.load((fx::scratchDir() + "/nothing-here.bmp").c_str());
    expectEmpty(t);
}

// ---- BMP ---------------------------------------------------------------------

TEST(TextureBmp, RedAndBlueSwappedBlackTransparentRowsInFileOrder) {
    fx::Bmp bmp;
    bmp.width = 3;  // 9 bytes a row: the file pads each row to 12
    bmp.height = 2;
    // Colours are listed here red first, the order the reader returns; the file itself stores blue
    // first.
    bmp.rgb = {0,   0,   0,   0, 0, 1, 10, 20, 30,  // bottom row
               255, 255, 255, 1, 0, 0, 0,  2,  0};
    std::string path = fx::writeScratch("swap.bmp", bmp.bytes());
    Texture t;
    t.load(path.c_str());
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    EXPECT_EQ(t.sourceKind, Texture::SOURCE_BMP);
    EXPECT_EQ(t.scaledWidth, 0);
    EXPECT_EQ(t.palette, nullptr);
    // load widens three bytes to four. Only exact black gets alpha 0: {0, 0, 1} and {1, 0, 0} stay
    // opaque. The bottom row comes first, as in the file, so nothing is flipped.
    std::vector<std::uint8_t> want = {0,   0,   0,   0,   0, 0, 1, 255, 10, 20, 30, 255,
                                      255, 255, 255, 255, 1, 0, 0, 255, 0,  2,  0,  255};
    EXPECT_EQ(pixelsOf(t, 24), want);

    // readBmp is the step before alpha is added: 3 x 2 pixels at three bytes give 18 bytes, with
    // red and blue already exchanged and the row padding dropped (the file holds 24).
    BitmapInfoHeader info;
    auto raw = Texture::readBmp(path.c_str(), &info);
    ASSERT_TRUE(raw);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.bitCount, 24);
    EXPECT_EQ(std::vector<std::uint8_t>(raw.get(), raw.get() + 18), bmp.rgb);
}

TEST(TextureBmp, ImageSizeZeroIsComputedFromTheRows) {
    fx::Bmp bmp;
    // With no size given, the reader must work it out from padded rows: two pixels take 6 bytes,
    // stored as 8.
    bmp.imageSize = 0;
    Texture t;
    t.load(fx::writeScratch("size0.bmp", bmp.bytes()).c_str());
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(t.width, 2);
}

TEST(TextureBmp, FilesThatLieLoadNothing) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Builds a good file with just the given change made to it, so each case has a single cause to
    // fail.
    auto bmp = [](auto change) {
        fx::Bmp b;
        change(b);
        return b.bytes();
    };
    Bytes good = fx::Bmp{}.bytes();
    Bytes notBm = good;
    notBm[0] = 'X';
    // The two BMP headers take 14 + 40 = 54 bytes, so 30 ends inside the second one.
    Bytes shortHeader(good.begin(), good.begin() + 30);
    Bytes shortPixels(good.begin(), good.end() - 3);
    // With size 0 there is no stated size to compare, so the computed one must be held against the
    // file's length. The one byte cut off is row padding, and even that counts as missing.
    Bytes shortPixelsNoSize = bmp([](fx::Bmp& b) { b.imageSize = 0; });
    shortPixelsNoSize.resize(shortPixelsNoSize.size() - 1);
    std::vector<Case> cases = {
        {"not BM", notBm},
        {"truncated header", shortHeader},
        {"truncated pixels", shortPixels},
        {"truncated pixels, size 0", shortPixelsNoSize},
        {"zero width", bmp([](fx::Bmp& b) { b.width = 0; })},
        {"zero height", bmp([](fx::Bmp& b) { b.height = 0; })},
        {"negative width", bmp([](fx::Bmp& b) { b.width = -2; })},
        {"negative height", bmp([](fx::Bmp& b) { b.height = -2; })},
        {"image size past the end", bmp([](fx::Bmp& b) { b.imageSize = 1000; })},
        {"image size below the rows", bmp([](fx::Bmp& b) { b.imageSize = 6; })},
        {"pixel offset past the end", bmp([](fx::Bmp& b) { b.pixelOffset = 100000; })},
        {"pixel offset near the end", bmp([](fx::Bmp& b) { b.pixelOffset = 60; })},
        {"huge size, tiny file", bmp([](fx::Bmp& b) {
             // One row would take 3 x 2^30 bytes, more than a signed 32-bit int holds, and the
             // pixel count 2^60 wraps to 0 in 32 bits. The refusal must not depend on such a
             // product.
             b.width = 1 << 30;
             b.height = 1 << 30;
             b.rgb = {1, 2, 3};
         })},
        {"8 bits", bmp([](fx::Bmp& b) { b.bitCount = 8; })},
        {"compressed", bmp([](fx::Bmp& b) { b.compression = 1; })},
        {"empty file", {}},
    };
    std::string previous = fx::writeScratch("previous.bmp", good);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = fx::writeScratch("lie.bmp", c.bytes);
        BitmapInfoHeader info;
        // Each file is tried twice: the reader must return null, and load must turn that into an
        // empty record.
        EXPECT_FALSE(Texture::readBmp(path.c_str(), &info));
        Texture t;
        t.load(previous.c_str());  // what it held is freed
        t.load(path.c_str());
        expectEmpty(t);
    }
}

// ---- TGA ---------------------------------------------------------------------

TEST(TextureTga, FirstAndThirdByteExchanged) {
    struct Case {
        const char* name;
        unsigned type, bits;
        // stored is what the file holds, held what the record must hold. Unlike BMP, TGA keeps its
        // own depth: 24-bit stays at three bytes a pixel, a fourth byte keeps its place, and
        // single-byte pixels are unchanged.
        Bytes stored, held;
    } cases[] = {
        {"24-bit", 2, 24, {10, 20, 30, 1, 2, 3}, {30, 20, 10, 3, 2, 1}},
        {"32-bit", 2, 32, {10, 20, 30, 40, 1, 2, 3, 4}, {30, 20, 10, 40, 3, 2, 1, 4}},
        {"8-bit black and white", 3, 8, {10, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx::Tga tga;
        tga.imageType = c.type;
        tga.bits = c.bits;
        tga.width = 2;
        tga.height = 1;
        tga.data = c.stored;
        Texture t;
        t.load(fx::writeScratch("pixel.tga", tga.bytes()).c_str());
        ASSERT_NE(t.pixels, nullptr);
        EXPECT_EQ(pixelsOf(t, c.held.size()), c.held);
        EXPECT_EQ(t.width, 2);
        EXPECT_EQ(t.height, 1);
        EXPECT_EQ(t.bitsPerPixel, static_cast<int>(c.bits));
        EXPECT_EQ(t.tgaImageType, c.type);
        EXPECT_EQ(t.sourceKind, Texture::SOURCE_TGA);
        EXPECT_EQ(t.scaledWidth, 0);
    }
}

TEST(TextureTga, ImageIdAndColourMapAreSkipped) {
    fx::Tga tga;
    tga.id = {'h', 'e', 'l', 'l', 'o'};
    tga.colorMapType = 1;
    // Four entries of 24 bits make 12 bytes. With the 18-byte header and the 5-byte ID, the pixels
    // start at byte 35; a reader that skipped too little would return ID or map bytes as colour.
    tga.colorMapLength = 4;
    tga.colorMapEntryBits = 24;
    tga.data = {10, 20, 30};
    Texture t;
    t.load(fx::writeScratch("id.tga", tga.bytes()).c_str());
    ASSERT_NE(t.pixels, nullptr);
    EXPECT_EQ(pixelsOf(t, 3), (std::vector<std::uint8_t>{30, 20, 10}));
}

TEST(TextureTga, FilesThatLieLoadNothing) {
    auto tga = [](auto change) {
        fx::Tga t;
        t.width = 2;
        t.height = 2;
        // 2 x 2 pixels at three bytes each: exactly 12, so removing one byte already makes the
        // file too short.
        t.data.assign(12, 7);
        change(t);
        return t.bytes();
    };
    Bytes good = tga([](fx::Tga&) {});
    // The 32767 case asks for 32767 x 32767 x 3 = 3221028867 bytes, past the range of a signed
    // 32-bit int, so the size check needs wider arithmetic.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"run-length type", tga([](fx::Tga& t) { t.imageType = 10; })},
        {"colour-mapped type", tga([](fx::Tga& t) { t.imageType = 1; })},
        {"zero width", tga([](fx::Tga& t) { t.width = 0; })},
        {"negative height", tga([](fx::Tga& t) { t.height = -2; })},
        {"truncated pixels", tga([](fx::Tga& t) { t.data.pop_back(); })},
        {"size far past the file", tga([](fx::Tga& t) { t.width = t.height = 32767; })},
        {"zero bits", tga([](fx::Tga& t) { t.bits = 0; })},
        {"bits not whole bytes", tga([](fx::Tga& t) { t.bits = 12; })},
        {"image ID past the end", tga([](fx::Tga& t) {
             // The pixels would begin after the 200 ID bytes, where the file has nothing left for
             // the 12 bytes it promises.
             t.id.assign(200, 1);
             t.data.clear();
         })},
        {"truncated header", Bytes(good.begin(), good.begin() + 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = fx::writeScratch("lie.tga", c.bytes);
        std::uint8_t type;
        int w, h, bits;
        EXPECT_FALSE(Texture::readTga(path.c_str(), &type, &w, &h, &bits));
        Texture t;
        t.load(path.c_str());
        expectEmpty(t);
    }
}

// ---- PCX ---------------------------------------------------------------------

fx::Pcx pcxOf(int w, int h, const Bytes& indices) {
    fx::Pcx p;
    // The window starts away from zero, so a reader that took xMax + 1 as the width would be
    // caught: for w = 5 the bounds are 5 and 9, and 9 - 5 + 1 gives 5.
    p.xMin = 5;
    p.yMin = 7;
    p.xMax = 5 + w - 1;
    p.yMax = 7 + h - 1;
    p.data = fx::Pcx::encode(indices);
    return p;
}

TEST(TexturePcx, RunsLiteralsWindowAndPalette) {
    fx::Pcx p = pcxOf(5, 1, {});
    // A byte with both top bits set is a run whose low six bits are the count, so 0xC3 means
    // three. The value 0xC5 would itself read as a run, which is why it needs a run of one.
    p.data = {0xC3, 7, 4, 0xC1, 0xC5};  // three 7s, a literal 4, a run of one 0xC5
    PcxHeader header;
    auto indices = Texture::readPcx(fx::writeScratch("runs.pcx", p.bytes()).c_str(), &header);
    ASSERT_TRUE(indices);
    EXPECT_EQ(std::vector<std::uint8_t>(indices.get(), indices.get() + 5), (Bytes{7, 7, 7, 4, 0xC5}));
    EXPECT_EQ(header.xMin, 5);
    EXPECT_EQ(header.xMax, 9);
    EXPECT_EQ(header.yMin, 7);
    EXPECT_EQ(header.yMax, 7);
    // The test palette follows the index: red is the index and green is 255 minus it, so entry 7,
    // at offset 21, starts 7, 248.
    EXPECT_EQ(header.palette[3 * 7], 7);
    EXPECT_EQ(header.palette[3 * 7 + 1], 248);
}

TEST(TexturePcx, RunPastTheImageIsCutAtItsEnd) {
    fx::Pcx p = pcxOf(2, 2, {});
    p.data = {0xC1, 9, 0xFF, 3};  // one 9, then a run of 63 threes for 3 pixels
    // The header argument may be null when the caller wants only the indices.
    auto indices = Texture::readPcx(fx::writeScratch("longrun.pcx", p.bytes()).c_str(), nullptr);
    ASSERT_TRUE(indices);
    EXPECT_EQ(std::vector<std::uint8_t>(indices.get(), indices.get() + 4), (Bytes{9, 3, 3, 3}));
}

TEST(TexturePcx, FilesThatLieReadNothing) {
    Bytes four = {1, 2, 3, 4};
    auto pcx = [&](auto change) {
        fx::Pcx p = pcxOf(2, 2, four);
        change(p);
        return p.bytes();
    };
    // Cut to 600 bytes further down, this file cannot hold a 128-byte header and the 769 bytes of
    // marker and palette, 897 together.
    Bytes good = pcx([](fx::Pcx&) {});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"manufacturer", pcx([](fx::Pcx& p) { p.manufacturer = 11; })},
        {"version", pcx([](fx::Pcx& p) { p.version = 3; })},
        {"no palette marker", pcx([](fx::Pcx& p) { p.marker = 0; })},
        {"data ends before the image", pcx([](fx::Pcx& p) {
             p.data = {1, 2, 3};
         })},
        {"run value missing", pcx([](fx::Pcx& p) {
             // The run has a count but no value before the pixel data ends. The bytes after it
             // belong to the palette block and must not be taken as the value.
             p.data = {1, 2, 3, 0xC1};
         })},
        {"xMax below xMin", pcx([](fx::Pcx& p) { p.xMax = 3; })},
        {"yMax below yMin", pcx([](fx::Pcx& p) { p.yMax = 0; })},
        {"huge window, tiny data", pcx([](fx::Pcx& p) {
             // 65536 x 65536 is 2^32 pixels, which wraps to 0 in 32 bits and would then look like
             // a picture that fits.
             p.xMin = p.yMin = 0;
             p.xMax = p.yMax = 65535;
         })},
        {"no room for the palette", Bytes(good.begin(), good.begin() + 600)},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Texture::readPcx(fx::writeScratch("lie.pcx", c.bytes).c_str(), nullptr));
    }
}

// Loading a PCX resamples it and needs a current GL context, which this fixture supplies. The
// tests that only call readPcx do without it.
class TexturePcxGL : public vxtest::GLTest {};

TEST_F(TexturePcxGL, ResampledToThePowerOfTwoBelow) {
    struct Case {
        // w and h are the stored size, sw and sh the expected one. Each side is rounded down on
        // its own: 300 becomes 256 and 200 becomes 128, 63 drops to 32, while 64 and 256 stay.
        int w, h, sw, sh;
    } cases[] = {{300, 200, 256, 128}, {256, 256, 256, 256}, {1, 3, 1, 2}, {63, 64, 32, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        // A single colour throughout, so the expected pixels do not depend on how neighbours are
        // blended.
        Bytes indices(static_cast<std::size_t>(c.w) * c.h, 40);
        Texture t;
        t.load(fx::writeScratch("scale.pcx", pcxOf(c.w, c.h, indices).bytes()).c_str());
        ASSERT_NE(t.pixels, nullptr);
        EXPECT_EQ(t.width, c.w);
        EXPECT_EQ(t.height, c.h);
        EXPECT_EQ(t.scaledWidth, c.sw);
        EXPECT_EQ(t.scaledHeight, c.sh);
        EXPECT_EQ(t.sourceKind, Texture::SOURCE_PCX);
        ASSERT_NE(t.palette, nullptr);
        EXPECT_EQ(t.palette[3 * 40 + 1], 215);
        // Every resampled pixel carries palette colour 40, opaque.
        std::size_t n = static_cast<std::size_t>(c.sw) * c.sh;
        // Checks at most seven pixels spread over the picture. The + 1 keeps the step above zero
        // for small ones: with n = 2 the step is 1 and both are checked.
        for (std::size_t i = 0; i < n; i += n / 7 + 1) {
            EXPECT_EQ(t.pixels[i * 4], 40);
            EXPECT_EQ(t.pixels[i * 4 + 1], 215);
            EXPECT_EQ(t.pixels[i * 4 + 2], 20);
            EXPECT_EQ(t.pixels[i * 4 + 3], 255);
        }
        EXPECT_EQ(t.pixelFormat(), render::PixelLayout::Rgba);
        EXPECT_EQ(t.uploadWidth(), c.sw);
    }
}

TEST_F(TexturePcxGL, LeftAndRightHalvesKeepTheirColours) {
    Bytes indices;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) indices.push_back(x < 3 ? 10 : 200);
    Texture t;
    t.load(fx::writeScratch("halves.pcx", pcxOf(6, 4, indices).bytes()).c_str());
    ASSERT_NE(t.pixels, nullptr);
    // The index 3 * 4 below is the end of the first row only if the rows are four pixels wide,
    // hence ASSERT.
    ASSERT_EQ(t.scaledWidth, 4);
    EXPECT_EQ(t.pixels[0], 10);       // first pixel of the first row
    EXPECT_EQ(t.pixels[3 * 4], 200);  // last pixel of the first row
}

TEST(TexturePcxNoContext, LoadsNothingWithoutAContext) {
    Texture t;
    // A plain TEST without the GL fixture: the file is good, so the missing context is what leaves
    // the record empty.
    t.load(fx::writeScratch("nocontext.pcx", pcxOf(4, 4, Bytes(16, 1)).bytes()).c_str());
    expectEmpty(t);
}

// ---- release -----------------------------------------------------------------

class TextureRelease : public vxtest::GLTest {};

TEST_F(TextureRelease, DeletesTheNameOnceAndFreesEverything) {
    Texture never;
    never.release();  // nothing to free, name 0
    EXPECT_EQ(never.glName, 0u);

    Texture t;
    t.load(fx::writeScratch("release.bmp", fx::Bmp{}.bytes()).c_str());
    glGenTextures(1, &t.glName);
    // glGenTextures only reserves a name; it becomes a texture at its first bind, and glIsTexture
    // is false until then.
    glBindTexture(GL_TEXTURE_2D, t.glName);
    // Kept apart because release sets glName to 0.
    GLuint name = t.glName;
    ASSERT_TRUE(glIsTexture(name));
    t.release();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(t.glName, 0u);

    // A second release must not delete the name GL hands out next.
    GLuint other;
    // GL may hand out the name just deleted. Had release kept the old value, the second call would
    // delete this texture.
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    t.release();
    EXPECT_TRUE(glIsTexture(other));
    glDeleteTextures(1, &other);
}

TEST_F(TextureRelease, HarmlessAfterTheContextIsGone) {
    Texture t;
    t.load(fx::writeScratch("late.bmp", fx::Bmp{}.bytes()).c_str());
    glGenTextures(1, &t.glName);
    // From here on release has a non-zero name but no context to delete it in; it must still free
    // the pixels.
    backend.releaseOffscreenContext();
    t.release();
    EXPECT_EQ(t.pixels, nullptr);
    // Gives the fixture back a context of its own size, since the test took the first one away.
    ASSERT_TRUE(backend.makeOffscreenContext(width_, height_));
}

}  // namespace
