// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed frames the frame diff and the renderer comparison draw of each
// element world: every view with both texture units, the fight with the
// colour map alone, two views lit (the models' normals then show), and in
// the fire world three views under its lava layer.
#pragma once

#include <string>
#include <vector>

#include "support/frame_scene.h"

struct DiffFrame {
    FrameScene::View view;
    bool multitexture;
    bool lit;
    bool lava;

    // world_view[_colour_map_only][_lit][_lava]_WIDTHxHEIGHT
    std::string name(FrameScene::World world, int width, int height) const;
};

std::vector<DiffFrame> diffFrames(FrameScene::World world);
