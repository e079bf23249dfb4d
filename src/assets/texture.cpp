// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "assets/byte_reader.h"
#include "render/renderer.h"

namespace {

// The loop ends with the shorter string. The last comparison is then true only if both ended
// together, so "BM" does not match "BMP".
bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

// Zero and negative sides are refused along with large ones. Pictures that pass have at most 4096
// x 4096 = 16777216 pixels, which keeps the readers' size arithmetic small.
bool sizeFits(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= Texture::kMaxSide && height <= Texture::kMaxSide;
}

}  // namespace

// Null pointers and a zero name mean there is nothing to release, so a fresh record can be
// destroyed or assigned to at once.
Texture::Texture()
    : scaledWidth(0),
      scaledHeight(0),
      palette(nullptr),
      sourceKind(0),
      tgaImageType(0),
      width(0),
      height(0),
      bitsPerPixel(0),
      glName(0),
      pixels(nullptr) {}

// The renderer is called here only if a texture name is still held, so such a record must be
// destroyed while the renderer can still delete it.
Texture::~Texture() { release(); }

// The default constructor runs first because the assignment calls release, which would otherwise
// act on uninitialised pointers and a random name.
Texture::Texture(Texture&& other) noexcept : Texture() { *this = std::move(other); }

Texture& Texture::operator=(Texture&& other) noexcept {
    // Without this test, assigning a record to itself would free its pixels and then copy the null
    // pointers back.
    if (this != &other) {
        release();
        scaledWidth = other.scaledWidth;
        scaledHeight = other.scaledHeight;
        palette = other.palette;
        sourceKind = other.sourceKind;
        tgaImageType = other.tgaImageType;
        width = other.width;
        height = other.height;
        bitsPerPixel = other.bitsPerPixel;
        glName = other.glName;
        pixels = other.pixels;
        // Ownership has moved, so the source gives up its pointers and its name; otherwise both
        // destructors would free the same memory and texture.
        other.palette = nullptr;
        other.pixels = nullptr;
        other.glName = 0;
        other.width = other.height = other.scaledWidth = other.scaledHeight = 0;
    }
    return *this;
}

void Texture::load(const char* path) {
    if (!path) return;
    const char* dot = std::strchr(path, '.');
    if (!dot) return;
    const char* extension = dot + 1;
    int kind = -1;
    if (equalsIgnoringCase(extension, "BMP")) {
        kind = SOURCE_BMP;
    } else if (equalsIgnoringCase(extension, "PCX")) {
        kind = SOURCE_PCX;
    } else if (equalsIgnoringCase(extension, "TGA")) {
        kind = SOURCE_TGA;
    }
    // An unknown extension leaves before anything is cleared, so the previous picture survives. An
    // unreadable file, below, clears it.
    if (kind < 0) return;
    std::vector<std::uint8_t> file;
    if (!ByteReader::readFile(path, file, kMaxFileBytes)) {
        clearImage();
        return;
    }
    loadFromMemory(kind, file.data(), file.size());
}

void Texture::loadFromMemory(int kind, const std::uint8_t* data, std::size_t size) {
    // A null pointer is treated as an empty file. The chosen loader still runs and clears the old
    // picture before its reader rejects the data.
    if (!data) size = 0;
    switch (kind) {
    case SOURCE_BMP:
        loadBmp(data, size);
        break;
    case SOURCE_PCX:
        loadPcx(data, size);
        break;
    case SOURCE_TGA:
        loadTga(data, size);
        break;
    default:
        break;
    }
}

void Texture::release() {
    // The name is forgotten once deleted: a second release must not delete
    // a name GL has since handed to another texture.
    if (glName != 0) {
        render::Renderer::current().deleteTexture(glName);
        glName = 0;
    }
    freePixels();
}

// Can be called repeatedly, since deleting null does nothing. pixelFormat answers None afterwards,
// so an upload must ask for the layout before this.
void Texture::freePixels() {
    delete[] pixels;
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
}

// Each loader starts with this, so any early return leaves null pixels and zero sizes. glName is
// left alone: the uploaded texture outlives a change of picture.
void Texture::clearImage() {
    delete[] pixels;
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
    width = height = 0;
    scaledWidth = scaledHeight = 0;
}

render::PixelLayout Texture::pixelFormat() const {
    using render::PixelLayout;
    if (!pixels) return PixelLayout::None;
    // The BMP and PCX loaders expand their pixels to 4 bytes. They do not set bitsPerPixel, which
    // may still hold an earlier TGA's depth, so the source is tested first.
    if (sourceKind != SOURCE_TGA) return PixelLayout::Rgba;
    switch (bitsPerPixel) {
    case 8:
        // Type 3 is black-and-white; an 8-bit picture of type 2 gets no layout.
        return tgaImageType == 3 ? PixelLayout::Luminance : PixelLayout::None;
    // 5-5-5 colour has no byte layout
    case 16:
        return tgaImageType == 3 ? PixelLayout::LuminanceAlpha : PixelLayout::None;
    case 24:
        return PixelLayout::Rgb;
    case 32:
        return PixelLayout::Rgba;
    default:
        return PixelLayout::None;
    }
}

int Texture::powerOfTwoBelow(int n) {
    if (n <= 0) return 0;
    int halvings = 0;
    // Counts how often n can be halved before it reaches 0. 300 takes 9 steps, so the result is 1
    // << 8 = 256; 256 also takes 9 and stays 256, and 1 gives 1.
    for (int v = n; v > 0; v /= 2) ++halvings;
    return 1 << (halvings - 1);
}

// ---- BMP --------------------------------------------------------------------

std::unique_ptr<std::uint8_t[]> Texture::readBmp(const char* path, BitmapInfoHeader* info) {
    std::vector<std::uint8_t> file;
    if (!ByteReader::readFile(path, file, kMaxFileBytes)) return nullptr;
    return readBmp(file.data(), file.size(), info);
}

std::unique_ptr<std::uint8_t[]> Texture::readBmp(const std::uint8_t* data, std::size_t size, BitmapInfoHeader* info) {
    ByteReader r(data, size);
    // The letters "BM" as a little-endian 16-bit value.
    if (r.u16() != 0x4D42) return nullptr;
    // Steps over the file size and two reserved fields, 4 + 2 + 2 bytes.
    r.skip(8);
    std::uint32_t pixelOffset = r.u32();
    BitmapInfoHeader h;
    h.size = r.u32();
    h.width = r.s32();
    h.height = r.s32();
    h.planes = r.u16();
    h.bitCount = r.u16();
    h.compression = r.u32();
    h.imageSize = r.u32();
    h.xPelsPerMeter = r.s32();
    h.yPelsPerMeter = r.s32();
    h.colorsUsed = r.u32();
    h.colorsImportant = r.u32();
    if (!r.ok()) return nullptr;
    // The header is handed out before the format is judged, so info can be filled even when the
    // result is null.
    if (info) *info = h;

    // Only 24-bit uncompressed pictures with a positive size are decoded;
    // their rows are padded to a multiple of 4 bytes in the file.
    if (h.bitCount != 24 || h.compression != 0) return nullptr;
    if (!sizeFits(h.width, h.height)) return nullptr;
    std::uint64_t w = static_cast<std::uint64_t>(h.width);
    std::uint64_t ht = static_cast<std::uint64_t>(h.height);
    std::uint64_t rowBytes = w * 3;
    // Rounds up to a multiple of 4: a width of 5 has 15 colour bytes and a stride of 16, while a
    // width of 4 stays at 12.
    std::uint64_t stride = (rowBytes + 3) & ~std::uint64_t(3);
    std::uint64_t needed = stride * ht;
    // Must come before the subtraction, which is unsigned and would wrap to a huge value.
    if (pixelOffset > size) return nullptr;
    std::uint64_t available = size - pixelOffset;
    // The image-size field may be 0 for uncompressed files; otherwise it must
    // cover the rows and lie inside the file.
    if (h.imageSize != 0 && (h.imageSize < needed || h.imageSize > available)) return nullptr;
    // Covers the case of a zero image-size field, where the test above does not apply.
    if (needed > available) return nullptr;

    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(rowBytes * ht)]);
    for (std::uint64_t y = 0; y < ht; ++y) {
        // The source advances by the padded stride and the target by the bare row, which drops the
        // padding. The inner loop turns the stored B, G, R into R, G, B.
        const std::uint8_t* src = data + pixelOffset + y * stride;
        std::uint8_t* dst = out.get() + y * rowBytes;
        for (std::uint64_t x = 0; x < rowBytes; x += 3) {
            dst[x] = src[x + 2];
            dst[x + 1] = src[x + 1];
            dst[x + 2] = src[x];
        }
    }
    return out;
}

void Texture::loadBmp(const std::uint8_t* data, std::size_t size) {
    clearImage();
    BitmapInfoHeader info;
    std::unique_ptr<std::uint8_t[]> rgb = readBmp(data, size, &info);
    if (!rgb) return;
    // A non-null result means readBmp accepted the size, so both sides are positive and this
    // product cannot go wrong.
    std::size_t count = static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height);
    pixels = new std::uint8_t[count * 4];
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = rgb.get() + i * 3;
        std::uint8_t* d = pixels + i * 4;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        // Pure black is transparent.
        d[3] = (s[0] == 0 && s[1] == 0 && s[2] == 0) ? 0 : 255;
    }
    width = info.width;
    height = info.height;
    // A BMP is not resampled; uploadWidth and uploadHeight take width and height for it.
    scaledWidth = scaledHeight = 0;
    sourceKind = SOURCE_BMP;
}

// ---- TGA --------------------------------------------------------------------

std::unique_ptr<std::uint8_t[]> Texture::readTga(const char* path, std::uint8_t* imageType, int* width, int* height,
                                                 int* bitsPerPixel) {
    std::vector<std::uint8_t> file;
    if (!ByteReader::readFile(path, file, kMaxFileBytes)) return nullptr;
    return readTga(file.data(), file.size(), imageType, width, height, bitsPerPixel);
}

std::unique_ptr<std::uint8_t[]> Texture::readTga(const std::uint8_t* data, std::size_t size, std::uint8_t* imageType,
                                                 int* width, int* height, int* bitsPerPixel) {
    ByteReader r(data, size);
    std::uint8_t idLength = r.u8();
    std::uint8_t colorMapType = r.u8();
    std::uint8_t type = r.u8();
    r.u16();  // colour-map origin
    std::uint16_t colorMapLength = r.u16();
    std::uint8_t colorMapEntryBits = r.u8();
    r.u16();  // x origin
    r.u16();  // y origin
    std::int16_t w = r.s16();
    std::int16_t h = r.s16();
    std::uint8_t bits = r.u8();
    r.u8();  // image descriptor
    if (!r.ok()) return nullptr;
    if (type != 2 && type != 3) return nullptr;
    // The outputs are written before the size and depth are checked, so they can be set even when
    // null is returned. Each pointer may be null.
    if (imageType) *imageType = type;
    if (width) *width = w;
    if (height) *height = h;
    if (bitsPerPixel) *bitsPerPixel = bits;
    if (!sizeFits(w, h)) return nullptr;
    // Leaves depths of 8, 16, 24 and 32 bits, so a pixel is a whole number of bytes from 1 to 4.
    if (bits == 0 || bits % 8 != 0 || bits > 32) return nullptr;
    std::size_t bytesPerPixel = bits / 8;

    // The pixels follow the image ID and the colour map, when the file has them.
    r.skip(idLength);
    // Entry sizes are rounded up to whole bytes: 15-bit entries take 2 bytes, and 256 entries of
    // 24 bits take 768 in all.
    if (colorMapType == 1) r.skip(static_cast<std::size_t>(colorMapLength) * ((colorMapEntryBits + 7u) / 8u));
    std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (!r.hasRecords(count, bytesPerPixel)) return nullptr;

    std::size_t total = count * bytesPerPixel;
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[total]);
    r.bytes(out.get(), total);
    if (bytesPerPixel == 3 || bytesPerPixel == 4) {
        // Exchanges the first and third byte of each pixel; a fourth byte stays in place. 1- and
        // 2-byte pixels are left as stored.
        for (std::size_t i = 0; i < total; i += bytesPerPixel) std::swap(out[i], out[i + 2]);
    }
    return out;
}

void Texture::loadTga(const std::uint8_t* data, std::size_t size) {
    clearImage();
    // readTga can write its outputs and still fail, so they go to locals first and reach the
    // record only on success.
    std::uint8_t type = 0;
    int w = 0, h = 0, bits = 0;
    std::unique_ptr<std::uint8_t[]> decoded = readTga(data, size, &type, &w, &h, &bits);
    if (!decoded) return;
    // Ownership passes to the raw pointer, which freePixels and clearImage release with delete[],
    // matching the reader's new[].
    pixels = decoded.release();
    width = w;
    height = h;
    scaledWidth = scaledHeight = 0;
    tgaImageType = type;
    bitsPerPixel = bits;
    sourceKind = SOURCE_TGA;
}

// ---- PCX --------------------------------------------------------------------

std::unique_ptr<std::uint8_t[]> Texture::readPcx(const char* path, PcxHeader* header) {
    std::vector<std::uint8_t> file;
    if (!ByteReader::readFile(path, file, kMaxFileBytes)) return nullptr;
    return readPcx(file.data(), file.size(), header);
}

std::unique_ptr<std::uint8_t[]> Texture::readPcx(const std::uint8_t* file, std::size_t size, PcxHeader* header) {
    // 128-byte header, at least one byte of pixel data, the marker and the palette.
    const std::size_t kHeader = 128, kPaletteBlock = 769;
    // The smallest accepted file is 128 + 1 + 769 = 898 bytes. This also keeps the subtraction for
    // dataSize from wrapping.
    if (!file || size < kHeader + 1 + kPaletteBlock) return nullptr;
    ByteReader r(file, size);
    std::uint8_t manufacturer = r.u8();
    std::uint8_t version = r.u8();
    if (manufacturer != 10 || version != 5) return nullptr;
    r.skip(2);  // encoding, bits per pixel
    int xMin = r.u16(), yMin = r.u16(), xMax = r.u16(), yMax = r.u16();
    // The window includes both edges: 0 to 319 is 320 pixels. If a maximum lies below its minimum
    // the result is 0 or less, and sizeFits refuses it.
    int w = xMax - xMin + 1;
    int h = yMax - yMin + 1;
    if (!sizeFits(w, h)) return nullptr;

    // Run-length data lies between the header and the palette block; each
    // two of its bytes give at most 63 pixels, so a header that claims more
    // pixels than the data can hold is refused before anything is allocated.
    const std::uint8_t* data = file + kHeader;
    const std::size_t dataSize = size - kHeader - kPaletteBlock;
    std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // 63 pixels from 2 bytes is 31.5 a byte, rounded up to 32: 1000 bytes of data allow at most
    // 32000 pixels.
    if (count > std::uint64_t(dataSize) * 32) return nullptr;

    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[static_cast<std::size_t>(count)]);
    std::size_t produced = 0, in = 0;
    while (produced < count) {
        if (in >= dataSize) return nullptr;  // the data ends before the image does
        std::uint8_t b = data[in++];
        // A byte with both top bits set starts a run, its low six bits being the length: 0xC5 0x07
        // gives five pixels of 7. A run of length 0 writes nothing, but the input still advances,
        // so the loop ends.
        if (b >= 0xC0) {
            if (in >= dataSize) return nullptr;
            std::uint8_t value = data[in++];
            std::size_t run = b & 0x3F;
            // A run that reaches past the image is cut at its end.
            if (run > count - produced) run = static_cast<std::size_t>(count - produced);
            std::memset(out.get() + produced, value, run);
            produced += run;
        } else {
            out[produced++] = b;
        }
    }

    const std::uint8_t* block = file + size - kPaletteBlock;
    // The marker is followed by 256 colours of 3 bytes. The header is filled only after this test,
    // so a failed read leaves it untouched.
    if (block[0] != 12) return nullptr;
    if (header) {
        header->xMin = xMin;
        header->yMin = yMin;
        header->xMax = xMax;
        header->yMax = yMax;
        std::memcpy(header->palette, block + 1, 768);
    }
    return out;
}

void Texture::loadPcx(const std::uint8_t* data, std::size_t size) {
    clearImage();
    // The resampling needs a current context.
    if (!render::Renderer::current().hasContext()) return;
    PcxHeader header;
    std::unique_ptr<std::uint8_t[]> indices = readPcx(data, size, &header);
    if (!indices) return;
    int w = header.xMax - header.xMin + 1;
    int h = header.yMax - header.yMin + 1;
    std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);

    std::unique_ptr<std::uint8_t[]> rgba(new std::uint8_t[count * 4]);
    for (std::size_t i = 0; i < count; ++i) {
        // An index is at most 255, so the last byte read is 255 * 3 + 2 = 767, the end of the
        // palette.
        const std::uint8_t* c = header.palette + indices[i] * 3;
        std::uint8_t* d = rgba.get() + i * 4;
        d[0] = c[0];
        d[1] = c[1];
        d[2] = c[2];
        // Every PCX pixel is opaque; black is not made transparent here as it is for a BMP.
        d[3] = 255;
    }
    // Frees the indices before the scaled copy is allocated, to lower the peak memory use.
    indices.reset();

    // Each side is rounded down on its own, so 640 x 480 becomes 512 x 256 and the proportions may
    // change.
    int sw = powerOfTwoBelow(w);
    int sh = powerOfTwoBelow(h);
    std::unique_ptr<std::uint8_t[]> scaled(new std::uint8_t[static_cast<std::size_t>(sw) * sh * 4]);
    // The record is not filled until scaling has succeeded, so a failure leaves it cleared and the
    // temporary buffers free themselves.
    if (!render::Renderer::current().scalePicture(rgba.get(), w, h, scaled.get(), sw, sh)) return;

    palette = new std::uint8_t[768];
    std::memcpy(palette, header.palette, 768);
    pixels = scaled.release();
    // These keep the picture's original size, while pixels holds the scaled one. Code that walks
    // pixels must use scaledWidth and scaledHeight.
    width = w;
    height = h;
    scaledWidth = sw;
    scaledHeight = sh;
    sourceKind = SOURCE_PCX;
}
