// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/diff_frames.h"

// Builds a world's fixed frame list and each frame's file name. The order is the same on every
// call, because callers pair pictures by index, and any flag that departs from the plain frame
// shows in the name.
std::string DiffFrame::name(FrameScene::World world, int width, int height) const {
    return std::string(FrameScene::worldName(world)) + "_" + FrameScene::viewName(view) +
           (multitexture ? "" : "_colour_map_only") + (lit ? "_lit" : "") + (lava ? "_lava" : "") + "_" +
           std::to_string(width) + "x" + std::to_string(height);
}

std::vector<DiffFrame> diffFrames(FrameScene::World world) {
    std::vector<DiffFrame> list;
    for (int v = 0; v < FrameScene::VIEW_COUNT; ++v)
        list.push_back({static_cast<FrameScene::View>(v), true, false, false});
    list.push_back({FrameScene::VIEW_FIGHT, false, false, false});
    list.push_back({FrameScene::VIEW_FIGHT, true, true, false});
    list.push_back({FrameScene::VIEW_RIM_BELOW, true, true, false});
    if (world == FrameScene::WORLD_FIRE) {
        // The fire world ends with 13 frames, the others with 10: seven plain views and three
        // variants.
        for (FrameScene::View v : {FrameScene::VIEW_FIGHT, FrameScene::VIEW_OPENING, FrameScene::VIEW_CLOSE})
            list.push_back({v, true, false, true});
    }
    return list;
}
