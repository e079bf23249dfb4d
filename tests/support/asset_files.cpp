// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/asset_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fx {

// Builds picture and model files in memory, byte by byte, and saves them for tests to load. The
// small put functions append little-endian values to a byte vector, and each bytes() method uses
// them to lay out header, records and payload in file order. Field values go out unchecked, so a
// false size or index reaches the file unchanged. writeScratch then stores such a vector below
// scratchDir().
void put8(Bytes& b, unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
// Splits by shifting, so the order is low byte first on any host. Bits above 16 are dropped:
// 0x12345 gives 45 23.
void put16(Bytes& b, unsigned v) {
    put8(b, v & 0xFF);
    put8(b, (v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putFloat(Bytes& b, float v) {
    std::uint32_t bits;
    // Copies the bit pattern; a cast to an integer would convert the value instead.
    std::memcpy(&bits, &v, 4);
    put32(b, bits);
}
// Appends exactly field bytes. Longer text is cut, and text that fills the field gets no closing
// zero, as with the 10 characters of "MS3D000000".
void putText(Bytes& b, const std::string& text, std::size_t field) {
    for (std::size_t i = 0; i < field; ++i) put8(b, i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
}

// Called anew by each scratchDir(), so it must keep returning the same name while a test expects
// to find its files again.
std::string (*scratchName)() = nullptr;

std::string scratchDir() {
    std::string dir = "testenv/assets";
    if (scratchName) dir += "/" + scratchName();
    std::filesystem::create_directories(dir);
    return dir;
}

std::string writeScratch(const std::string& name, const Bytes& bytes) {
    std::string path = scratchDir() + "/" + name;
    // The name may itself contain folders, so the parent is created as well as the scratch folder.
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

Bytes Bmp::bytes() const {
    Bytes pixels = rgb;
    // The product is taken in 64 bits so that huge claimed sizes don't overflow. From 4096 pixels
    // up no gradient is made, and the file holds only its headers.
    if (pixels.empty() && static_cast<long long>(width) * height < 4096) {
        for (int i = 0; i < width * height; ++i) {
            put8(pixels, (i * 40 + 10) & 0xFF);
            put8(pixels, (i * 20 + 5) & 0xFF);
            put8(pixels, (i * 7 + 1) & 0xFF);
        }
    }
    // Whole rows, padded to 4 bytes, while there are pixels for them; what is
    // left over (a picture that claims more than it holds) is written unpadded.
    std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::size_t h = height > 0 ? static_cast<std::size_t>(height) : 0;
    // Rounds the row up to a multiple of 4: width 2 has 6 pixel bytes, (6 + 3) & ~3 = 8, so two
    // zeros follow.
    std::size_t stride = (w * 3 + 3) & ~std::size_t(3);
    Bytes data;
    std::size_t used = 0;
    // Stops at the claimed height or when no whole row is left. Without the w > 0 test, a zero
    // width would loop through every claimed row and consume nothing.
    for (std::size_t y = 0; y < h && w > 0 && used + w * 3 <= pixels.size(); ++y, used += w * 3) {
        std::size_t start = data.size();
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t i = used + x * 3;
            // BMP stores blue first, so each R, G, B triple is reversed.
            put8(data, pixels[i + 2]);
            put8(data, pixels[i + 1]);
            put8(data, pixels[i]);
        }
        while (data.size() - start < stride) put8(data, 0);
    }
    // These leftover bytes also keep their R, G, B order.
    data.insert(data.end(), pixels.begin() + static_cast<std::ptrdiff_t>(used), pixels.end());
    std::uint32_t offset = pixelOffset >= 0 ? static_cast<std::uint32_t>(pixelOffset) : 54;
    Bytes b;
    put8(b, 'B');
    put8(b, 'M');
    // Always the real size, 54 header bytes plus data, whatever offset or image size the fields
    // claim.
    put32(b, static_cast<std::uint32_t>(54 + data.size()));
    put32(b, 0);
    put32(b, offset);
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, bitCount);
    put32(b, compression);
    put32(b, imageSize >= 0 ? static_cast<std::uint32_t>(imageSize) : static_cast<std::uint32_t>(data.size()));
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes Tga::bytes() const {
    Bytes b;
    // The length field is one byte, so an ID over 255 bytes is written whole but its stated length
    // wraps.
    put8(b, static_cast<unsigned>(id.size()));
    put8(b, colorMapType);
    put8(b, imageType);
    put16(b, 0);
    put16(b, colorMapLength);
    put8(b, colorMapEntryBits);
    put16(b, 0);
    put16(b, 0);
    put16(b, static_cast<unsigned>(width) & 0xFFFF);
    put16(b, static_cast<unsigned>(height) & 0xFFFF);
    put8(b, bits);
    put8(b, 0);
    b.insert(b.end(), id.begin(), id.end());
    // Filler entries, with bits rounded up to whole bytes: 15 bits take (15 + 7) / 8 = 2. For any
    // other map type the header can state a length while no map bytes follow.
    if (colorMapType == 1) b.insert(b.end(), colorMapLength * ((colorMapEntryBits + 7) / 8), 0xEE);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes Pcx::bytes() const {
    Bytes b;
    put8(b, manufacturer);
    put8(b, version);
    put8(b, 1);
    put8(b, 8);
    put16(b, xMin);
    put16(b, yMin);
    put16(b, xMax);
    put16(b, yMax);
    while (b.size() < 128) put8(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    // The marker and 768 palette bytes close the file, since readers look for them 769 bytes from
    // its end.
    put8(b, marker);
    if (palette.empty()) {
        for (unsigned i = 0; i < 256; ++i) {
            put8(b, i);
            put8(b, 255 - i);
            put8(b, i / 2);
        }
    } else {
        b.insert(b.end(), palette.begin(), palette.end());
    }
    return b;
}

Bytes Pcx::encode(const Bytes& indices) {
    Bytes out;
    std::size_t i = 0;
    while (i < indices.size()) {
        // A run stops at 63 because its count shares a byte with the two top bits: 0xC0 | 63 is
        // 0xFF.
        std::size_t run = 1;
        while (i + run < indices.size() && indices[i + run] == indices[i] && run < 63) ++run;
        // A lone value of 0xC0 or more would read as a run count, so it becomes a run of one: 5,
        // 5, 5, 200 encodes as C3 05 C1 C8.
        if (run > 1 || indices[i] >= 0xC0) {
            put8(out, 0xC0 | static_cast<unsigned>(run));
            put8(out, indices[i]);
        } else {
            put8(out, indices[i]);
        }
        i += run;
    }
    return out;
}

Bytes Ms3d::bytes() const {
    Bytes b;
    putText(b, identifier, 10);
    put32(b, static_cast<std::uint32_t>(version));
    // This and the later counts come from the vectors and match the records up to 65535; beyond
    // that they wrap.
    put16(b, static_cast<unsigned>(vertices.size()));
    for (const Vertex& v : vertices) {
        put8(b, 0);
        putFloat(b, v.x);
        putFloat(b, v.y);
        putFloat(b, v.z);
        // A bone of -1 becomes 255, the format's mark for a vertex without a joint.
        put8(b, static_cast<unsigned>(v.bone) & 0xFF);
        put8(b, 1);
    }
    put16(b, static_cast<unsigned>(triangles.size()));
    for (const Triangle& t : triangles) {
        put16(b, 0);
        for (unsigned v : t.v) put16(b, v);
        for (const auto& n : t.normals)
            for (float f : n) putFloat(b, f);
        // All three s values come before the three t values, not in pairs per corner.
        for (float f : t.s) putFloat(b, f);
        for (float f : t.t) putFloat(b, f);
        put8(b, 1);
        put8(b, 0);
    }
    put16(b, static_cast<unsigned>(groups.size()));
    for (const Group& g : groups) {
        put8(b, 0);
        putText(b, "group", 32);
        put16(b, static_cast<unsigned>(g.triangles.size()));
        for (unsigned t : g.triangles) put16(b, t);
        put8(b, static_cast<unsigned>(g.material) & 0xFF);
    }
    put16(b, static_cast<unsigned>(materials.size()));
    for (const Material& m : materials) {
        putText(b, "material", 32);
        for (float f : m.ambient) putFloat(b, f);
        for (float f : m.diffuse) putFloat(b, f);
        for (float f : m.specular) putFloat(b, f);
        for (float f : m.emissive) putFloat(b, f);
        putFloat(b, m.shininess);
        putFloat(b, 0);
        put8(b, 0);
        putText(b, m.texture, 128);
        putText(b, "", 128);
    }
    putFloat(b, 24);
    putFloat(b, 0);
    put32(b, 30);
    put16(b, static_cast<unsigned>(joints.size()));
    for (const Joint& j : joints) {
        put8(b, 0);
        putText(b, j.name, 32);
        putText(b, j.parent, 32);
        for (float f : j.rotation) putFloat(b, f);
        for (float f : j.position) putFloat(b, f);
        // Both counts precede the keys, and the rotation keys must come first.
        put16(b, static_cast<unsigned>(j.rotationKeys.size()));
        put16(b, static_cast<unsigned>(j.translationKeys.size()));
        for (const Key& k : j.rotationKeys) {
            putFloat(b, k.time);
            putFloat(b, k.x);
            putFloat(b, k.y);
            putFloat(b, k.z);
        }
        for (const Key& k : j.translationKeys) {
            putFloat(b, k.time);
            putFloat(b, k.x);
            putFloat(b, k.y);
            putFloat(b, k.z);
        }
    }
    return b;
}

Ms3d Ms3d::simple(const std::vector<float>& keyTimes) {
    Ms3d m;
    // The last number binds each vertex to joint 0, the root added below.
    m.vertices = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
    Triangle t;
    t.v[0] = 0;
    t.v[1] = 1;
    t.v[2] = 2;
    m.triangles = {t};
    m.groups = {{{0}, -1}};
    Joint root;
    root.name = "root";
    for (std::size_t i = 0; i < keyTimes.size(); ++i) {
        root.rotationKeys.push_back({keyTimes[i], 0, 0, 0});
        // Counting from 1 keeps the first key apart from the joint's zero rest position.
        root.translationKeys.push_back({keyTimes[i], static_cast<float>(i + 1), 0, 0});
    }
    m.joints = {root};
    return m;
}

}  // namespace fx
