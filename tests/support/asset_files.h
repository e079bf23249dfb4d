// SPDX-License-Identifier: GPL-3.0-or-later
// Small hand-made picture and model files for the asset tests: each builder
// writes a well-formed file by default, and its fields can be set to make
// the file lie (sizes, counts, offsets, indices).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fx {

using Bytes = std::vector<std::uint8_t>;

void put8(Bytes& b, unsigned v);
void put16(Bytes& b, unsigned v);
void put32(Bytes& b, std::uint32_t v);
void putFloat(Bytes& b, float v);
void putText(Bytes& b, const std::string& text, std::size_t field);  // zero-padded

// A folder below the working directory for test files, with no dot in its
// path (so a file's first dot is its extension's): testenv/assets, and below
// it a folder named by scratchName when that is set.
std::string scratchDir();
extern std::string (*scratchName)();
// Writes bytes to scratchDir()/name and returns the path.
std::string writeScratch(const std::string& name, const Bytes& bytes);

// 24-bit BMP. rgb holds width x height pixels R, G, B in file row order
// (bottom row first); rows are padded to 4 bytes as in a real file.
struct Bmp {
    int width = 2;
    int height = 2;
    unsigned bitCount = 24;
    std::uint32_t compression = 0;
    std::int64_t imageSize = -1;    // -1: the padded size
    std::int64_t pixelOffset = -1;  // -1: straight after the headers
    Bytes rgb;                      // empty: a gradient
    Bytes bytes() const;
};

// Uncompressed TGA; data is written as it stands after the header.
struct Tga {
    unsigned imageType = 2;
    int width = 1;
    int height = 1;
    unsigned bits = 24;
    Bytes id;  // image ID field
    unsigned colorMapType = 0;
    unsigned colorMapLength = 0;
    unsigned colorMapEntryBits = 0;
    Bytes data;
    Bytes bytes() const;
};

// PCX version 5; data is the run-length stream as it stands.
struct Pcx {
    unsigned manufacturer = 10;
    unsigned version = 5;
    unsigned xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    Bytes data;
    unsigned marker = 12;
    Bytes palette;  // 768 bytes; empty: index i is (i, 255 - i, i / 2)
    Bytes bytes() const;
    // Run-length encodes indices as a PCX writer does (runs of up to 63).
    static Bytes encode(const Bytes& indices);
};

// MS3D model.
struct Ms3d {
    struct Vertex {
        float x = 0, y = 0, z = 0;
        int bone = -1;
    };
    struct Triangle {
        unsigned v[3] = {0, 0, 0};
        float normals[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        float s[3] = {0, 0, 0};
        float t[3] = {0, 0, 0};
    };
    struct Group {
        std::vector<unsigned> triangles;
        int material = -1;
    };
    struct Material {
        float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
        float specular[4] = {0, 0, 0, 1};
        float emissive[4] = {0, 0, 0, 1};
        float shininess = 0;
        std::string texture;
    };
    struct Key {
        float time = 0;
        float x = 0, y = 0, z = 0;
    };
    struct Joint {
        std::string name;
        std::string parent;
        float rotation[3] = {0, 0, 0};
        float position[3] = {0, 0, 0};
        std::vector<Key> rotationKeys;
        std::vector<Key> translationKeys;
    };
    std::string identifier = "MS3D000000";
    int version = 4;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
    std::vector<Joint> joints;
    Bytes bytes() const;

    // One triangle bound to one root joint with keys at the given times
    // (rotation keys all zero, translation keys x = 1, 2, 3, ...).
    static Ms3d simple(const std::vector<float>& keyTimes);
};

}  // namespace fx
