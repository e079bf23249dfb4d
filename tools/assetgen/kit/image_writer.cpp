// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/image_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

namespace gen {

// Holds RGB pixels, reduces them to a palette and encodes images as BMP, TGA or ICO bytes, which
// writeFile() stores. quantize() produces the kind of indexed image that the 8-bit BMP and icon
// encoders take. Images keep their top row first, while the encoders write the bottom row first,
// building the whole file in memory with multi-byte numbers in little-endian order.
RgbImage::RgbImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
}

void RgbImage::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Pixels outside the image are dropped, so a shape may run over the edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = at(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// Mixes a colour given on the 0..255 scale over the pixel; coverage above 1 counts as 1, and zero
// or less changes nothing.
void RgbImage::blend(int x, int y, float r, float g, float b, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) return;
    coverage = std::min(coverage, 1.0f);
    std::uint8_t* p = at(x, y);
    const float c[3] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        float v = p[i] + (c[i] - p[i]) * coverage;
        // The added 0.5 rounds to nearest: 100 blended halfway to 201 is 150.5 and is stored as
        // 151. The clamp must come before the cast, which is undefined for values out of range.
        p[i] = static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
    }
}

namespace {

void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Appends the 40-byte header shared by BMP files and icon images. A positive height declares rows
// stored bottom up, which is the order the callers write.
void infoHeader(std::vector<std::uint8_t>& b, int w, int h, int bpp, std::uint32_t imageBytes, unsigned colours) {
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    put32(b, static_cast<std::uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<unsigned>(bpp));
    put32(b, 0);  // no compression
    put32(b, imageBytes);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, colours);
    put32(b, 0);
}

// A group of distinct colours that will share one palette entry.
struct Box {
    std::vector<std::uint32_t> colours;
};

}  // namespace

std::vector<std::uint8_t> encodeBmp24(const RgbImage& image) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    std::size_t stride = (static_cast<std::size_t>(image.width) * 3 + 3) & ~std::size_t(3);
    std::uint32_t imageBytes = static_cast<std::uint32_t>(stride * image.height);
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // The 54 bytes are the 14-byte file header plus the 40-byte info header.
    put32(b, 54 + imageBytes);
    put32(b, 0);
    put32(b, 54);
    infoHeader(b, image.width, image.height, 24, imageBytes, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        std::size_t start = b.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            // BMP stores blue first, then green and red.
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
        }
        while (b.size() - start < stride) b.push_back(0);
    }
    return b;
}

std::vector<std::uint8_t> encodeBmp8(const IndexedImage& image) {
    std::size_t stride = (static_cast<std::size_t>(image.width) + 3) & ~std::size_t(3);
    std::uint32_t imageBytes = static_cast<std::uint32_t>(stride * image.height);
    // The table is written with all 256 entries of four bytes, so the pixels start at 1078
    // whatever the palette's size.
    std::uint32_t offset = 54 + 256 * 4;
    std::vector<std::uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, offset + imageBytes);
    put32(b, 0);
    put32(b, offset);
    infoHeader(b, image.width, image.height, 8, imageBytes, 256);
    for (int i = 0; i < 256; ++i) {
        std::size_t n = image.palette.size() / 3;
        // Entries past the palette's end read colour 0 only to stay in range; they are then
        // overwritten with black.
        std::size_t k = static_cast<std::size_t>(i) < n ? static_cast<std::size_t>(i) : 0;
        std::uint8_t r = n ? image.palette[k * 3] : 0, g = n ? image.palette[k * 3 + 1] : 0,
                     bl = n ? image.palette[k * 3 + 2] : 0;
        if (static_cast<std::size_t>(i) >= n) r = g = bl = 0;
        b.push_back(bl);
        b.push_back(g);
        b.push_back(r);
        b.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::size_t start = b.size();
        for (int x = 0; x < image.width; ++x) b.push_back(image.indices[static_cast<std::size_t>(y) * image.width + x]);
        while (b.size() - start < stride) b.push_back(0);
    }
    return b;
}

std::vector<std::uint8_t> encodeTga24(const RgbImage& image) {
    std::vector<std::uint8_t> b(18, 0);
    b[2] = 2;  // uncompressed true colour
    b[12] = image.width & 0xFF;
    b[13] = (image.width >> 8) & 0xFF;
    b[14] = image.height & 0xFF;
    b[15] = (image.height >> 8) & 0xFF;
    b[16] = 24;
    b[17] = 0;  // bottom-left origin
    // Rows run bottom up to match the origin set above and, unlike BMP rows, are not padded.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
        }
    }
    return b;
}

// Median cut: starts with one box of all distinct colours and keeps splitting until there are
// enough boxes, then averages each into a palette entry. Pixel counts weigh in the averages but
// not in the choice of splits. An image with fewer distinct colours than asked for gets a smaller
// palette.
IndexedImage quantize(const RgbImage& image, int colours) {
    colours = std::clamp(colours, 1, 256);
    // Histogram of distinct colours, in a deterministic order.
    std::map<std::uint32_t, std::uint32_t> histogram;
    for (std::size_t i = 0; i < image.pixels.size(); i += 3)
        ++histogram[(image.pixels[i] << 16) | (image.pixels[i + 1] << 8) | image.pixels[i + 2]];
    std::vector<Box> boxes(1);
    for (auto& h : histogram) boxes[0].colours.push_back(h.first);
    // Channel 0 is red, 1 green and 2 blue, matching the packing of the histogram keys.
    auto channel = [](std::uint32_t c, int ch) { return static_cast<int>((c >> (16 - 8 * ch)) & 0xFF); };
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the box with the widest channel range.
        int best = -1, bestRange = 0, bestChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].colours.size() < 2) continue;
            for (int ch = 0; ch < 3; ++ch) {
                int lo = 255, hi = 0;
                for (auto c : boxes[i].colours) {
                    lo = std::min(lo, channel(c, ch));
                    hi = std::max(hi, channel(c, ch));
                }
                // Ties keep the earlier box and channel, so the same image gives the same palette.
                if (hi - lo > bestRange) {
                    bestRange = hi - lo;
                    best = static_cast<int>(i);
                    bestChannel = ch;
                }
            }
        }
        // No box has two colours left to separate.
        if (best < 0) break;
        auto& cs = boxes[static_cast<std::size_t>(best)].colours;
        std::stable_sort(cs.begin(), cs.end(), [&](std::uint32_t a, std::uint32_t b) {
            return channel(a, bestChannel) < channel(b, bestChannel);
        });
        Box upper;
        // Splits by number of colours: five become two below and three above. With at least two in
        // the box, neither half is empty.
        upper.colours.assign(cs.begin() + static_cast<long>(cs.size() / 2), cs.end());
        cs.resize(cs.size() / 2);
        // This may reallocate `boxes` and leave `cs` dangling, so `cs` must not be used after it.
        boxes.push_back(std::move(upper));
    }
    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    std::map<std::uint32_t, std::uint8_t> lookup;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t sum[3] = {0, 0, 0}, count = 0;
        for (auto c : boxes[i].colours) {
            // Weighted by pixels: a value of 10 on three pixels and 20 on one gives 50 / 4, stored
            // as 12.
            std::uint64_t n = histogram[c];
            for (int ch = 0; ch < 3; ++ch) sum[ch] += channel(c, ch) * n;
            count += n;
            lookup[c] = static_cast<std::uint8_t>(i);
        }
        // The count is zero only for an image without pixels, which gets a single black entry.
        for (int ch = 0; ch < 3; ++ch) out.palette.push_back(static_cast<std::uint8_t>(count ? sum[ch] / count : 0));
    }
    out.indices.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < out.indices.size(); ++i) {
        const std::uint8_t* p = &image.pixels[i * 3];
        // The boxes together hold every colour of the histogram, so the lookup finds each pixel's
        // colour as long as the key is packed the same way.
        out.indices[i] = lookup[(p[0] << 16) | (p[1] << 8) | p[2]];
    }
    return out;
}

// Encodes the images first, because the directory in front of them needs their sizes and offsets.
std::vector<std::uint8_t> encodeIco(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> dibs;
    for (const auto& icon : images) {
        const IndexedImage& im = icon.image;
        // The directory loop below repeats this choice of depth; the two must agree.
        int bpp = im.palette.size() / 3 <= 16 ? 4 : 8;
        int paletteCount = 1 << bpp;
        // Rows are padded to 32 bits: 20 pixels at 4 bits are 80 bits and take 12 bytes.
        std::size_t stride = ((static_cast<std::size_t>(im.width) * bpp + 31) / 32) * 4;
        std::size_t maskStride = ((static_cast<std::size_t>(im.width) + 31) / 32) * 4;
        std::vector<std::uint8_t> d;
        // The height is doubled because the header covers the colour rows and the mask rows that
        // follow them.
        infoHeader(d, im.width, im.height * 2, bpp, static_cast<std::uint32_t>((stride + maskStride) * im.height), 0);
        for (int i = 0; i < paletteCount; ++i) {
            std::size_t n = im.palette.size() / 3;
            bool has = static_cast<std::size_t>(i) < n;
            d.push_back(has ? im.palette[i * 3 + 2] : 0);
            d.push_back(has ? im.palette[i * 3 + 1] : 0);
            d.push_back(has ? im.palette[i * 3] : 0);
            d.push_back(0);
        }
        for (int y = im.height - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(stride, 0);
            for (int x = 0; x < im.width; ++x) {
                std::uint8_t v = im.indices[static_cast<std::size_t>(y) * im.width + x];
                // At 4 bits the left pixel of a pair takes the high half of the byte: indices 3
                // and 5 give 0x35.
                if (bpp == 8)
                    row[x] = v;
                else
                    row[x / 2] |= (x & 1) ? (v & 0x0F) : static_cast<std::uint8_t>(v << 4);
            }
            d.insert(d.end(), row.begin(), row.end());
        }
        // The mask has one bit per pixel, set where the icon is transparent, with the leftmost
        // pixel in the top bit: x = 10 sets 0x20 in byte 1. An empty `transparent` list makes the
        // icon opaque.
        for (int y = im.height - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(maskStride, 0);
            for (int x = 0; x < im.width; ++x)
                if (!icon.transparent.empty() && icon.transparent[static_cast<std::size_t>(y) * im.width + x])
                    row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            d.insert(d.end(), row.begin(), row.end());
        }
        dibs.push_back(std::move(d));
    }
    std::vector<std::uint8_t> b;
    put16(b, 0);
    put16(b, 1);
    put16(b, static_cast<unsigned>(images.size()));
    // The first image follows the 6-byte header and the 16-byte entries; with three images it
    // starts at byte 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IndexedImage& im = images[i].image;
        int bpp = im.palette.size() / 3 <= 16 ? 4 : 8;
        // The field is a single byte, and the format uses 0 to mean 256.
        b.push_back(static_cast<std::uint8_t>(im.width >= 256 ? 0 : im.width));
        b.push_back(static_cast<std::uint8_t>(im.height >= 256 ? 0 : im.height));
        b.push_back(static_cast<std::uint8_t>(bpp == 4 ? 16 : 0));
        b.push_back(0);
        put16(b, 1);
        put16(b, static_cast<unsigned>(bpp));
        put32(b, static_cast<std::uint32_t>(dibs[i].size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    // The images must follow in directory order, since the offsets were added up that way.
    for (auto& d : dibs) b.insert(b.end(), d.begin(), d.end());
    return b;
}

bool makeDirs(const std::string& path) {
    std::string partial;
    // Runs one step past the end so that the last folder is made without a trailing slash: "a/b"
    // creates "a", then "a/b". A leading slash leaves `partial` empty and is skipped, and an
    // existing path is no error.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    auto slash = path.rfind('/');
    if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is called first, so the file is closed even after a short write; it can also report
    // data that failed to reach the disk when flushed.
    return std::fclose(f) == 0 && ok;
}

bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace gen
