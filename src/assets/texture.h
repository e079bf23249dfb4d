// SPDX-License-Identifier: GPL-3.0-or-later
// One decoded picture (BMP, PCX or TGA) and, once its user has uploaded it,
// its texture name. Each user uploads with its own parameters from
// pixels, width, height and glName.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/renderer.h"

// The 40-byte information header of a BMP file, as stored.
struct BitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t colorsImportant = 0;
};

// What a PCX file tells besides its pixels: the image window and the palette.
struct PcxHeader {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
    std::uint8_t palette[768] = {};
};

class Texture {
public:
    enum { SOURCE_PCX = 0, SOURCE_BMP = 1, SOURCE_TGA = 2 };
    // Largest picture read: 4096 pixels a side, 16 times the area of the
    // game's largest (1024 x 1024); a larger one is refused like a damaged
    // file. Files above kMaxFileBytes (such a picture of 4-byte pixels and
    // room to spare) are not read at all.
    static constexpr int kMaxSide = 4096;
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(kMaxSide) * kMaxSide * 4 + (std::uint64_t(1) << 20);

    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;

    // Reads the picture at path with the reader its extension names (the
    // text after the first '.', compared ignoring case with bmp, pcx, tga).
    // A failed read leaves pixels null and the sizes 0; another extension
    // leaves the record as it was. A PCX needs a current context.
    void load(const char* path);
    // The same from a whole file held in memory, read with the reader of
    // kind (SOURCE_BMP, SOURCE_PCX, SOURCE_TGA; another kind does nothing):
    // what load does once it has chosen the reader and read the file. The
    // bytes are not kept. A PCX needs a current context.
    void loadFromMemory(int kind, const std::uint8_t* data, std::size_t size);
    // Deletes the texture and frees the pixels and the palette.
    void release();
    // Frees the pixels and the palette once the renderer holds the picture and no code
    // reads them again; the sizes and the texture name stay.
    void freePixels();

    // The readers return the pixel bytes, or null for a file that cannot be
    // read, that is not a picture they understand, or that is larger than
    // kMaxSide a side or kMaxFileBytes. Every size and offset
    // in the file is checked against the file before it is used. Each reads
    // a file by its path, or a whole file held in memory (data, size), which
    // it does not keep.
    //
    // 24-bit uncompressed BMP: width x height x 3 bytes R, G, B, rows in
    // file order (bottom row first) with the row padding removed.
    static std::unique_ptr<std::uint8_t[]> readBmp(const char* path, BitmapInfoHeader* info);
    static std::unique_ptr<std::uint8_t[]> readBmp(const std::uint8_t* data, std::size_t size, BitmapInfoHeader* info);
    // Version 5 PCX of one 8-bit plane: width x height palette indices.
    static std::unique_ptr<std::uint8_t[]> readPcx(const char* path, PcxHeader* header);
    static std::unique_ptr<std::uint8_t[]> readPcx(const std::uint8_t* data, std::size_t size, PcxHeader* header);
    // Uncompressed TGA of type 2 or 3: width x height pixels of
    // bitsPerPixel / 8 bytes, blue and red exchanged for 3- and 4-byte pixels.
    static std::unique_ptr<std::uint8_t[]> readTga(const char* path, std::uint8_t* imageType, int* width, int* height,
                                                   int* bitsPerPixel);
    static std::unique_ptr<std::uint8_t[]> readTga(const std::uint8_t* data, std::size_t size, std::uint8_t* imageType,
                                                   int* width, int* height, int* bitsPerPixel);

    // How the pixels are laid out, for an upload: Rgba for BMP, PCX and
    // 32-bit TGA, Rgb for 24-bit TGA, Luminance(Alpha) for 8- and 16-bit
    // black-and-white TGA; None without pixels or for 16-bit colour TGA,
    // which no byte layout fits. PCX pixels are scaledWidth x scaledHeight.
    render::PixelLayout pixelFormat() const;
    int uploadWidth() const { return sourceKind == SOURCE_PCX ? scaledWidth : width; }
    int uploadHeight() const { return sourceKind == SOURCE_PCX ? scaledHeight : height; }

    // The power of two a PCX side is resampled to: the largest not above n.
    static int powerOfTwoBelow(int n);

    int scaledWidth;
    int scaledHeight;
    std::uint8_t* palette;  // PCX only: 768 bytes, owned
    int sourceKind;
    std::uint8_t tgaImageType;
    int width;
    int height;
    int bitsPerPixel;
    render::TextureId glName;  // the renderer's name of the uploaded texture; 0: none
    std::uint8_t* pixels;      // owned

private:
    void loadBmp(const std::uint8_t* data, std::size_t size);
    void loadTga(const std::uint8_t* data, std::size_t size);
    void loadPcx(const std::uint8_t* data, std::size_t size);
    void clearImage();
};
