// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the picture formats the game reads: 24-bit and 8-bit BMP, 24-bit
// TGA, ICO with several images, and PNG for review sheets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

// An RGB picture, top row first, 3 bytes a pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h, std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 3]; }
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Blends a colour over a pixel with coverage 0..1 (clipped to the picture).
    void blend(int x, int y, float r, float g, float b, float coverage);
};

// An 8-bit paletted picture: index per pixel, up to 256 palette colours (RGB).
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<std::uint8_t> palette;  // 3 bytes a colour
};

// Quantises an RGB picture to at most `colours` colours (deterministic median cut).
IndexedImage quantize(const RgbImage& image, int colours);

std::vector<std::uint8_t> encodeBmp24(const RgbImage& image);
std::vector<std::uint8_t> encodeBmp8(const IndexedImage& image);
std::vector<std::uint8_t> encodeTga24(const RgbImage& image);
// An icon file from paletted images (4 bits when the palette has <= 16 colours);
// `transparent` marks pixels left out by the mask (one byte a pixel, nonzero = transparent).
struct IconImage {
    IndexedImage image;
    std::vector<std::uint8_t> transparent;
};
std::vector<std::uint8_t> encodeIco(const std::vector<IconImage>& images);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool writeText(const std::string& path, const std::string& text);
bool writePng(const std::string& path, const RgbImage& image);
// A PNG with an alpha channel: one coverage byte a pixel beside the colour.
bool writePng(const std::string& path, const RgbImage& image, const std::vector<std::uint8_t>& alpha);
// Creates a folder and its parents.
bool makeDirs(const std::string& path);

}  // namespace gen
