// SPDX-License-Identifier: GPL-3.0-or-later
// Small hand-made pictures for the terrain and path tests, written into the
// test folder of the build: 24-bit BMP heightmaps and TGA maps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace actorstest {

// A file of the running test's own: CTest runs the tests side by side, so
// two tests never share a fixture file. The path is relative to the working
// directory (the build folder), as the game's loaders take their paths.
inline std::string fixturePath(const std::string& name) {
    std::string owner = "actors";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        owner += std::string("_") + test->test_suite_name() + "_" + test->name();
    }
    return std::string(VX_TEST_DIR_RELATIVE) + "/" + owner + "_" + name;
}

inline void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void put32(std::vector<std::uint8_t>& b, unsigned v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// A heightmap of width x depth (width x 3 a multiple of 4): red(x, z) gives
// the red byte of grid column x, row z (row 0 is the top of the picture);
// green and blue are 7 and 9 so that only red can be the height.
inline std::string writeHeightmap(const std::string& name, int width, int depth,
                                  const std::function<int(int, int)>& red) {
    std::vector<std::uint8_t> b;
    const unsigned imageSize = static_cast<unsigned>(width * depth * 3);
    b.push_back('B');
    b.push_back('M');
    put32(b, 54 + imageSize);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, static_cast<unsigned>(width));
    put32(b, static_cast<unsigned>(depth));
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, imageSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int fileRow = 0; fileRow < depth; ++fileRow) {  // bottom row first
        const int z = depth - 1 - fileRow;
        for (int x = 0; x < width; ++x) {
            b.push_back(9);  // B
            b.push_back(7);  // G
            b.push_back(static_cast<std::uint8_t>(red(x, z)));
        }
    }
    const std::string path = fixturePath(name);
    writeFile(path, b);
    return path;
}

// A 24-bit uncompressed TGA of one colour.
inline std::string writeSolidTga(const std::string& name, int size, int r, int g, int bl) {
    std::vector<std::uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(b, static_cast<unsigned>(size));
    put16(b, static_cast<unsigned>(size));
    b.push_back(24);
    b.push_back(0);
    for (int i = 0; i < size * size; ++i) {
        b.push_back(static_cast<std::uint8_t>(bl));
        b.push_back(static_cast<std::uint8_t>(g));
        b.push_back(static_cast<std::uint8_t>(r));
    }
    const std::string path = fixturePath(name);
    writeFile(path, b);
    return path;
}

}  // namespace actorstest

namespace actorstest {

// An MS3D file of one joint with `keys` keyframes, `interval` seconds apart
// (the first at `interval`, so every keyframe lasts `interval`), and no
// mesh: enough for the keyframe clock that drives a creature's behaviour.
inline std::string writeClockModel(const std::string& name, int keys, float interval) {
    std::vector<std::uint8_t> b;
    const char id[] = "MS3D000000";
    b.insert(b.end(), id, id + 10);
    put32(b, 4);
    put16(b, 0);  // vertices
    put16(b, 0);  // triangles
    put16(b, 0);  // groups
    put16(b, 0);  // materials
    auto putFloat = [&b](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(b, u);
    };
    putFloat(30.0f);
    putFloat(0.0f);
    put32(b, static_cast<unsigned>(keys));
    put16(b, 1);  // joints
    b.push_back(0);
    char jointName[32] = "root";
    b.insert(b.end(), jointName, jointName + 32);
    char parentName[32] = "";
    b.insert(b.end(), parentName, parentName + 32);
    for (int i = 0; i < 6; ++i) putFloat(0.0f);
    put16(b, static_cast<unsigned>(keys));
    put16(b, static_cast<unsigned>(keys));
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < keys; ++k) {
            putFloat(interval * static_cast<float>(k + 1));
            putFloat(0.0f);
            putFloat(0.0f);
            putFloat(0.0f);
        }
    }
    const std::string path = fixturePath(name);
    writeFile(path, b);
    return path;
}

}  // namespace actorstest
