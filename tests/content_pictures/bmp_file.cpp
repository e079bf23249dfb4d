// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "support/command.h"

namespace vxtest {

// Loads a file into bytes and unpacks a 24-bit BMP into top-down RGB. Header fields are stored
// before the format checks, so a rejected picture can still be inspected, but its ok flag stays
// false. A file that cannot be opened reads as empty.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

BmpFile readBmp(const std::string& path) {
    BmpFile f;
    std::vector<std::uint8_t> b = readBytes(path);
    f.fileSize = b.size();
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return f;
    auto u16 = [&](std::size_t o) { return static_cast<std::uint32_t>(b[o] | (b[o + 1] << 8)); };
    auto u32 = [&](std::size_t o) { return u16(o) | (u16(o + 2) << 16); };
    f.pixelOffset = u32(10);
    f.width = static_cast<int>(u32(18));
    f.height = static_cast<int>(u32(22));
    f.bitCount = static_cast<int>(u16(28));
    f.compression = u32(30);
    f.imageSize = u32(34);
    if (f.bitCount != 24 || f.width <= 0 || f.height <= 0) return f;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16.
    std::size_t stride = (static_cast<std::size_t>(f.width) * 3 + 3) & ~std::size_t(3);
    if (f.pixelOffset + stride * f.height > b.size()) return f;
    f.rgb.resize(static_cast<std::size_t>(f.width) * f.height * 3);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            // Rows are stored bottom first: with height 4, output row 0 comes from stored row 3.
            const std::uint8_t* p = &b[f.pixelOffset + (f.height - 1 - y) * stride + x * 3];
            std::uint8_t* q = &f.rgb[(static_cast<std::size_t>(y) * f.width + x) * 3];
            // The file keeps blue, green, red; the output wants red first.
            q[0] = p[2];
            q[1] = p[1];
            q[2] = p[0];
        }
    f.ok = true;
    return f;
}

std::string run(const std::string& command) { return runCommand(command); }

}  // namespace vxtest
