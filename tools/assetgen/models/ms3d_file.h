// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a MilkShape 3D (version 4) model as the game reads them, and
// their packed little-endian encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

class Ms3dFile {
public:
    struct Vertex {
        float position[3] = {0, 0, 0};
        std::int8_t bone = -1;
        std::uint8_t references = 0;
    };
    struct Triangle {
        std::uint16_t vertices[3] = {0, 0, 0};
        float normals[3][3] = {};
        float s[3] = {0, 0, 0};
        float t[3] = {0, 0, 0};  // 0 at the top row of the skin
        std::uint8_t smoothingGroup = 1;
        std::uint8_t group = 0;
    };
    struct Group {
        std::string name;
        std::vector<std::uint16_t> triangles;
        std::int8_t material = -1;
    };
    struct Material {
        std::string name;
        float ambient[4] = {0.2f, 0.2f, 0.2f, 1};
        float diffuse[4] = {0.8f, 0.8f, 0.8f, 1};
        float specular[4] = {0, 0, 0, 1};
        float emissive[4] = {0, 0, 0, 1};
        float shininess = 0;
        float transparency = 1;
        std::string texture;
    };
    struct Key {
        float time = 0;
        float value[3] = {0, 0, 0};
    };
    struct Joint {
        std::string name;
        std::string parent;  // empty for a root
        float rotation[3] = {0, 0, 0};
        float position[3] = {0, 0, 0};
        std::vector<Key> rotations;
        std::vector<Key> translations;
    };

    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
    float fps = 30;
    float currentTime = 0;
    std::int32_t totalFrames = 0;
    std::vector<Joint> joints;

    // Fills in the vertices' reference counts and the triangles' group indices.
    void finish();
    // Empty when a count or a name does not fit the format.
    std::vector<std::uint8_t> encode() const;
};

}  // namespace gen
