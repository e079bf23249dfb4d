// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the generator knows about one model: its mesh, skeleton and
// keys, skin and materials, and how the game places it.
#pragma once

#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "models/mesh_builder.h"
#include "models/ms3d_file.h"
#include "models/rig.h"

namespace gen {

struct ModelDesign {
    std::string name;
    std::string modelFile;  // below the data folder
    std::string skinFile;   // below the data folder
    // The model of lower detail drawn far away (same skeleton, keys and
    // skin), below the data folder; empty when the kind has none.
    std::string farModelFile;
    MeshBuilder mesh;
    Rig rig;
    RgbImage skin;
    std::vector<Ms3dFile::Material> materials;

    // How the game draws it: origin `radius` above the ground, then scaled
    // and shifted by the offset (model units).
    float radius = 1;
    // World units the kind floats above that (the sand storm rises 5 after
    // every think, so its origin stands radius + 5 above the ground).
    float hover = 0;
    V3 renderScale{1, 1, 1};
    V3 renderOffset;

    struct Clip {
        std::string name;
        int start;
        int end;
        bool loops;
    };
    std::vector<Clip> clips;

    // Height of the origin above the ground in play.
    float originHeight() const { return radius + hover; }
    // The lowest model y, where the model meets the ground:
    // -(radius + hover) / scale.y - offset.y.
    float groundY() const { return -originHeight() / renderScale.y - renderOffset.y; }
    // Scales mesh and skeleton, then moves them so the lowest point of the
    // first key's pose lands on groundY and the design's z = 0 at the middle
    // of the collision sphere.
    void placeOnGround(float scale);
    // Lowest y of the first key's pose.
    float restLowest() const;
    // Lowest y of key k's pose.
    float lowestAtKey(int k) const;
    // Death keys: lifts the roots of each key whose pose reaches below the
    // ground back onto it, and sets the last key's pose down exactly on it,
    // so a body falls onto the ground and comes to rest there.
    void settleOnGround(const std::vector<int>& keys);

    Ms3dFile toFile() const;
};

// A material for a model skin: lit colours, no shine unless asked.
Ms3dFile::Material skinMaterial(const std::string& name, const std::string& texture, float emissive = 0,
                                float shininess = 0);

}  // namespace gen
