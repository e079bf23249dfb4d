// SPDX-License-Identifier: GPL-3.0-or-later
// One world drawn the way its level draws it: the game's terrain with
// whatever is attached below it, the world's fog and, in water and fire, the
// translucent layer at height 30 drawn by the level's own FlatLayer, into
// the current offscreen GL context.
#pragma once

#include <string>

#include "kit/image_writer.h"
#include "landscape/world_plan.h"
#include "math/camera.h"
#include "scene/terrain.h"

namespace gen {

class WorldView {
public:
    // Loads the world's heightmap, colour map, detail map and layer image
    // from `data` (a folder holding the generated files), with the level's
    // scale, fog colour and view distance.
    WorldView(const std::string& data, const WorldPlan& plan);
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // Empty when every file of the world was there and read as a picture;
    // else which one was not.
    const std::string& fault() const { return fault_; }

    // The root of the world's object tree.
    Terrain& terrain() { return terrain_; }
    // Clears to the fog colour and draws the tree and the layer through the
    // game's projection from `camera` (already updated) into width x height.
    RgbImage draw(Camera& camera, int width, int height);

private:
    Terrain terrain_;
    Texture* layer_ = nullptr;
    std::string fault_;
};

}  // namespace gen
