// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct corners of a model's triangles, so that a draw can send each
// once and name it by index: corners of the same vertex with the same
// texture coordinates (and, when asked, the same stored normal) are one.
// Triangles are numbered in draw order (mesh by mesh, each mesh's triangles
// in turn); corners in the order they first appear.
#pragma once

#include <cstdint>
#include <vector>

struct ModelMesh;
struct ModelTriangle;

class SharedCorners {
public:
    // A distinct corner: where it comes from.
    struct Corner {
        int vertex;    // vertex index
        int triangle;  // an index into the model's triangles that has it
        int corner;    // which of that triangle's corners
    };

    void build(const ModelMesh* meshes, int numMeshes, const ModelTriangle* triangles, bool byNormal);
    void clear();

    int size() const { return static_cast<int>(corners_.size()); }
    const Corner& corner(int i) const { return corners_[static_cast<std::size_t>(i)]; }
    // Texture coordinates, 2 floats a corner.
    const float* coordinates() const { return coordinates_.data(); }
    // The three corner indices of triangle k in draw order.
    const std::uint32_t* triangle(int k) const { return &indices_[static_cast<std::size_t>(k) * 3]; }

private:
    std::vector<Corner> corners_;
    std::vector<float> coordinates_;
    std::vector<std::uint32_t> indices_;
};
