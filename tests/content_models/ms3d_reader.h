// SPDX-License-Identifier: GPL-3.0-or-later
// An MS3D reader of the tests' own, written from the file layout the game
// reads, to check what the generator wrote without using its code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

struct Ms3dModel {
    struct Vertex {
        std::array<float, 3> position;
        int bone;
    };
    struct Triangle {
        std::array<int, 3> vertices;
        std::array<std::array<float, 3>, 3> normals;
        std::array<float, 3> s, t;
        int group;
    };
    struct Group {
        std::string name;
        std::vector<int> triangles;
        int material;
    };
    struct Material {
        std::string name;
        std::array<float, 4> emissive;
        std::string texture;
    };
    struct Key {
        float time;
        std::array<float, 3> value;
    };
    struct Joint {
        std::string name, parent;
        std::array<float, 3> rotation, position;
        std::vector<Key> rotations, translations;
    };
    int version = 0;
    std::vector<Vertex> vertices;
    std::vector<Triangle> triangles;
    std::vector<Group> groups;
    std::vector<Material> materials;
    float fps = 0;
    int totalFrames = 0;
    std::vector<Joint> joints;
    std::size_t trailingBytes = 0;
};

// False (with a reason) when the file is not a well-formed MS3D file.
bool readMs3d(const std::string& path, Ms3dModel& out, std::string& error);

}  // namespace vxtest
