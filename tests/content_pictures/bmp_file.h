// SPDX-License-Identifier: GPL-3.0-or-later
// Test helper: reads a generated 24-bit BMP the way the game does, keeping
// the header fields so that tests can check them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

struct BmpFile {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t pixelOffset = 0;
    std::size_t fileSize = 0;
    std::vector<std::uint8_t> rgb;  // top row first, 3 bytes a pixel

    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    // Pure black is what the game's loader makes transparent.
    bool clear(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
};

BmpFile readBmp(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);
// Output of a shell command (empty when it cannot run).
std::string run(const std::string& command);

}  // namespace vxtest
