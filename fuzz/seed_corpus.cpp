// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a small starting corpus for each fuzz target: well-formed files of
// every kind the readers take, built with the asset tests' file builders.
// Usage: vx_fuzz_seeds OUTPUT_DIR (makes OUTPUT_DIR/{bmp,tga,pcx,ms3d,wav}).
#include <filesystem>
#include <fstream>
#include <string>

#include "support/asset_files.h"

namespace {

// Turns in-memory asset builders into files under one output directory. main stores its argument
// in root before the first call to seed, which reads it each time. The builders are changed step
// by step between calls, so a later file keeps the fields set for an earlier one unless they are
// set again.
std::string root;

// Truncating means a second run replaces a seed of the same name instead of adding to it.
void seed(const char* kind, const std::string& name, const fx::Bytes& bytes) {
    std::filesystem::path dir = std::filesystem::path(root) / kind;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A WAVE file of frames x channels samples of the given bits and format
// tag (1 PCM, 3 float, 6 A-law, 7 mu-law; 0xFFFE: extensible PCM).
fx::Bytes wave(unsigned channels, unsigned bits, unsigned frames, unsigned tag = 1) {
    fx::Bytes b;
    // Bytes, not samples: 12 stereo frames of 24 bits give 12 * 2 * 24 / 8 = 72. Multiplying first
    // keeps the division exact.
    const unsigned dataSize = frames * channels * bits / 8;
    const bool extensible = tag == 0xFFFE;
    fx::putText(b, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 8 + 16 for the fmt chunk and 8
    // for the data header make 36. The 40-byte fmt chunk makes it 60.
    fx::put32(b, (extensible ? 60 : 36) + dataSize);
    fx::putText(b, "WAVEfmt ", 8);
    fx::put32(b, extensible ? 40 : 16);
    fx::put16(b, tag);
    fx::put16(b, channels);
    fx::put32(b, 22050);
    fx::put32(b, 22050 * channels * bits / 8);
    fx::put16(b, channels * bits / 8);
    fx::put16(b, bits);
    if (extensible) {
        // The 22 bytes that follow are 2 of valid bits, 4 of channel mask and 16 of GUID; with the
        // basic 16 and this 2-byte count they fill the 40 declared above.
        fx::put16(b, 22);
        fx::put16(b, bits);
        // One mask bit for each speaker: 0x3F has six set, 3 has two.
        fx::put32(b, channels == 6 ? 0x3F : 3);
        const std::uint8_t guid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        for (std::uint8_t g : guid) fx::put8(b, g);
    }
    fx::putText(b, "data", 4);
    fx::put32(b, dataSize);
    // 37 is odd, so the bytes run through all 256 values before repeating; byte 7 is 259 & 0xFF =
    // 3.
    for (unsigned i = 0; i < dataSize; ++i) fx::put8(b, (i * 37) & 0xFF);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    root = argv[1];

    fx::Bmp bmp;
    seed("bmp", "2x2", bmp.bytes());
    bmp.width = 3;
    bmp.height = 5;
    seed("bmp", "3x5-padded", bmp.bytes());
    bmp.imageSize = 0;
    seed("bmp", "3x5-size0", bmp.bytes());

    fx::Tga tga;
    tga.width = 2;
    tga.height = 2;
    // The data length must follow the size and depth: 2 * 2 pixels take 12 bytes at 24 bits, 16 at
    // 32 and 4 at 8.
    tga.data.assign(12, 9);
    seed("tga", "24bit", tga.bytes());
    tga.bits = 32;
    tga.data.assign(16, 9);
    seed("tga", "32bit", tga.bytes());
    tga.imageType = 3;
    tga.bits = 8;
    tga.data.assign(4, 9);
    // The id field sits between the TGA header and the pixels, so here the pixels start two bytes
    // later.
    tga.id = {'i', 'd'};
    seed("tga", "8bit-id", tga.bytes());

    for (int size : {1, 5, 17}) {
        fx::Bytes indices;
        // Runs of three equal indices give the run-length encoder something to pack. Values step
        // by 40 from 0 to 240, then wrap: i = 20 gives 240, i = 21 gives 0.
        for (int i = 0; i < size * size; ++i) indices.push_back(static_cast<std::uint8_t>(i / 3 % 7 * 40));
        fx::Pcx pcx;
        // PCX bounds are inclusive, so a side of 17 has a maximum of 16 and a single pixel has 0.
        pcx.xMax = static_cast<unsigned>(size - 1);
        pcx.yMax = static_cast<unsigned>(size - 1);
        pcx.data = fx::Pcx::encode(indices);
        seed("pcx", "square" + std::to_string(size), pcx.bytes());
    }

    fx::Ms3d simple = fx::Ms3d::simple({0, 0.5f, 1, 1.5f});
    seed("ms3d", "simple", simple.bytes());
    fx::Ms3d rich = simple;
    rich.version = 3;
    rich.vertices.push_back({2, 2, 2, 1});
    fx::Ms3d::Triangle tri;
    tri.v[0] = 3;
    tri.v[1] = 1;
    tri.v[2] = 0;
    rich.triangles.push_back(tri);
    rich.groups.push_back({{1, 0}, 0});
    fx::Ms3d::Material material;
    material.texture = ".\\skin.tga";
    rich.materials.push_back(material);
    fx::Ms3d::Joint child = rich.joints[0];
    child.name = "child";
    child.parent = "ROOT";
    child.position[1] = 1;
    rich.joints.push_back(child);
    seed("ms3d", "two-joints", rich.bytes());

    seed("wav", "mono16", wave(1, 16, 40));
    seed("wav", "stereo8", wave(2, 8, 33));
    fx::Bytes listed = wave(2, 16, 10);
    // The chunk declares 3 bytes; the closing 0 is the pad that RIFF asks for after an odd length
    // and does not count.
    const fx::Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 12 is just past RIFF, the size and WAVE, so a reader meets this chunk before fmt.
    listed.insert(listed.begin() + 12, list.begin(), list.end());
    seed("wav", "odd-chunk-first", listed);
    seed("wav", "stereo24", wave(2, 24, 12));
    seed("wav", "mono32", wave(1, 32, 9));
    seed("wav", "float32", wave(2, 32, 8, 3));
    seed("wav", "float64", wave(1, 64, 7, 3));
    seed("wav", "mulaw", wave(1, 8, 20, 7));
    seed("wav", "alaw", wave(2, 8, 10, 6));
    seed("wav", "extensible-5.1", wave(6, 16, 6, 0xFFFE));
    return 0;
}
