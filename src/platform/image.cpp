// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/image.h"

#include <cstring>
#include <map>
#include <memory>

#include "resources/resources.h"

namespace platform {

namespace {

// Turns BMP and ICO bytes into top-down RGBA pictures and keeps those loaded from the program's
// resources in a cache. decodeBmp and decodeIco check their own file headers, then both hand the
// bitmap inside to decodeDib, which checks sizes before it reads palette or pixels. loadResource
// looks in the cache first and decodes on a miss; deleteImage removes the entry, which frees the
// picture. The cache has no lock, so loads and deletes must not overlap between threads.
std::uint32_t u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A device-independent bitmap: info header, palette, pixels; an icon image
// also has a 1-bit transparency mask after the pixels and a doubled height.
bool decodeDib(const std::uint8_t* dib, std::size_t size, const std::uint8_t* pixels, std::size_t pixelBytes,
               bool isIcon, Image& out) {
    // The fields read below all lie within the first 40 bytes; a longer header is accepted and its
    // extra bytes are skipped by way of headerSize.
    if (size < 40) return false;
    std::uint32_t headerSize = u32(dib);
    if (headerSize < 40 || headerSize > size) return false;
    std::int32_t w = static_cast<std::int32_t>(u32(dib + 4));
    std::int32_t h = static_cast<std::int32_t>(u32(dib + 8));
    int bpp = u16(dib + 14);
    std::uint32_t compression = u32(dib + 16);
    std::uint32_t colorsUsed = u32(dib + 32);
    if (compression != 0) return false;
    if (bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // A negative height marks rows stored top first; otherwise the bottom row comes first.
    bool topDown = h < 0;
    if (topDown) h = -h;
    // The stored height covers picture and mask together: an icon of 32 by 32 says 64 here.
    if (isIcon) h /= 2;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
    // Zero colours used means a full palette, 16 entries at 4 bits and 256 at 8. Deeper pictures
    // get no palette here.
    std::size_t paletteCount = bpp <= 8 ? (colorsUsed ? colorsUsed : (1u << bpp)) : 0;
    if (paletteCount > 256) return false;
    const std::uint8_t* palette = dib + headerSize;
    if (headerSize + paletteCount * 4 > size) return false;
    // Icons pass no pixel pointer, as their pixels follow the palette directly; a BMP file names
    // the place in its own header.
    if (!pixels) {
        pixels = palette + paletteCount * 4;
        pixelBytes = size - headerSize - paletteCount * 4;
    }
    // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, so (120 + 31) / 32
    // = 4 units, or 16 bytes.
    std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    std::size_t maskStride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    std::size_t need = stride * h + (isIcon ? maskStride * h : 0);
    // The loop below reads without further bounds checks and relies on this one. The output is not
    // touched until it has passed.
    if (need > pixelBytes) return false;

    out.width = w;
    out.height = h;
    out.bitsPerPixel = bpp;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    for (int row = 0; row < h; ++row) {
        // Output row 0 is the top one, so for a bottom-up picture of height 32 it comes from
        // stored row 31.
        const std::uint8_t* src = pixels + stride * (topDown ? row : h - 1 - row);
        const std::uint8_t* mask = pixels + stride * h + maskStride * (topDown ? row : h - 1 - row);
        std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(row) * w * 4];
        for (int x = 0; x < w; ++x) {
            std::uint8_t b, g, r, a = 255;
            if (bpp <= 8) {
                // At 4 bits the high half of a byte is the left pixel: for x = 5 the index is the
                // low half of byte 2.
                unsigned index = bpp == 8 ? src[x] : ((x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4));
                // A short palette may not cover every index the pixels can hold; the first colour
                // replaces those beyond it.
                if (index >= paletteCount) index = 0;
                b = palette[index * 4];
                g = palette[index * 4 + 1];
                r = palette[index * 4 + 2];
            } else {
                int n = bpp / 8;
                b = src[x * n];
                g = src[x * n + 1];
                r = src[x * n + 2];
                // Only a 32-bit icon supplies its own alpha. The fourth byte of a 32-bit BMP is
                // ignored and the picture stays opaque.
                if (bpp == 32 && isIcon) a = src[x * n + 3];
            }
            // A set mask bit means transparent, with the leftmost pixel in the highest bit: x = 10
            // tests 0x20 of byte 1.
            if (isIcon && bpp != 32 && (mask[x / 8] & (0x80 >> (x % 8)))) a = 0;
            dst[x * 4] = r;
            dst[x * 4 + 1] = g;
            dst[x * 4 + 2] = b;
            dst[x * 4 + 3] = a;
        }
    }
    return true;
}

}  // namespace

bool decodeBmp(const std::uint8_t* data, std::size_t size, Image& out) {
    if (!data || size < 14 + 40 || data[0] != 'B' || data[1] != 'M') return false;
    std::uint32_t offset = u32(data + 10);
    if (offset < 14 + 40 || offset > size) return false;
    // The 14-byte file header is cut off, and the header part ends where the pixels begin, so a
    // palette running into the pixels is refused.
    return decodeDib(data + 14, offset - 14, data + offset, size - offset, false, out);
}

// The count is stored as soon as the file header is accepted, so the caller may receive it even
// when decoding then fails.
bool decodeIco(const std::uint8_t* data, std::size_t size, Image& out, int* imageCount) {
    if (!data || size < 6 || u16(data) != 0 || u16(data + 2) != 1) return false;
    int count = u16(data + 4);
    if (imageCount) *imageCount = count;
    if (count == 0 || 6 + static_cast<std::size_t>(count) * 16 > size) return false;
    int best = -1, bestArea = -1;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = data + 6 + i * 16;
        // The directory keeps each side in one byte, where 0 stands for 256.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        // Only a strictly larger area wins, so of equally large pictures the first in the
        // directory is taken.
        if (w * h > bestArea) {
            bestArea = w * h;
            best = i;
        }
    }
    const std::uint8_t* e = data + 6 + best * 16;
    std::uint32_t bytes = u32(e + 8), offset = u32(e + 12);
    // Comparing with size - offset, after offset itself is checked, avoids a sum that could wrap
    // around.
    if (offset > size || bytes > size - offset) return false;
    return decodeDib(data + offset, bytes, nullptr, 0, true, out);
}

namespace {
// The map holds pointers to the pictures, so the addresses handed out stay the same while entries
// are added or removed around them.
std::map<std::pair<int, int>, std::unique_ptr<Image>>& cache() {
    static std::map<std::pair<int, int>, std::unique_ptr<Image>> c;
    return c;
}

// Kind is part of the key because a bitmap and an icon may share a number. A failure is not
// cached, so the next call searches and decodes again.
const Image* loadResource(int kind, int id) {
    auto key = std::make_pair(kind, id);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    const resources::Resource* r = resources::find(kind, id);
    if (!r) return nullptr;
    auto image = std::make_unique<Image>();
    bool ok = kind == resources::KIND_ICON ? decodeIco(r->data, r->size, *image) : decodeBmp(r->data, r->size, *image);
    if (!ok) return nullptr;
    image->resourceId = id;
    return (cache()[key] = std::move(image)).get();
}
}  // namespace

const Image* loadBitmapResource(int id) { return loadResource(resources::KIND_BITMAP, id); }
const Image* loadIconResource(int id) { return loadResource(resources::KIND_ICON, id); }

// Found by address, so the pointer must be the one a load returned; null matches no entry. After
// the erase every copy of that pointer dangles.
void deleteImage(const Image* image) {
    for (auto it = cache().begin(); it != cache().end(); ++it) {
        if (it->second.get() == image) {
            cache().erase(it);
            return;
        }
    }
}

}  // namespace platform
