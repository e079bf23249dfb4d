// SPDX-License-Identifier: GPL-3.0-or-later
// The MS3D reader (versions 3 and 4): a whole file held in memory becomes a
// model, every count, size and offset checked against the file before it is
// used and every index against what it points into.
//
// What it does not do: load the skins the materials name (ModelObject
// does), or keep anything of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/model_object.h"

// A model as read from a file: built aside, and taken by the object only
// when the whole file is good.
struct Ms3dModel {
    int numVertices = 0, numTriangles = 0, numMeshes = 0, numMaterials = 0, numJoints = 0, numKeyframes = 0;
    std::unique_ptr<ModelVertex[]> vertices;
    std::unique_ptr<ModelTriangle[]> triangles;
    std::unique_ptr<ModelMesh[]> meshes;
    std::unique_ptr<ModelMaterial[]> materials;
    std::unique_ptr<ModelJoint[]> joints;
    std::unique_ptr<float[]> durations;
};

class Ms3dReader {
public:
    // Reads the file's bytes into out: true when the whole file was taken.
    // directory is the folder a material's ".\name" texture lies in. The
    // model comes in its bind pose, each bound vertex and normal in its
    // joint's space, and duration j the time from keyframe j to j + 1;
    // bindPositions gets the vertices as the file gives them (model space,
    // 3 floats a vertex). A file with the wrong identifier or version, that
    // runs past its end, holds an index out of range, names a parent that
    // is not an earlier joint, or has joints with differing key counts gives
    // false.
    static bool read(const std::uint8_t* data, std::size_t size, const std::string& directory, Ms3dModel& out,
                     std::vector<float>& bindPositions);
};
