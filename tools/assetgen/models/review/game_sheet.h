// SPDX-License-Identifier: GPL-3.0-or-later
// The model sheet drawn the way the game draws: each generated model file is
// loaded by the game's own ModelObject, posed by its keyframe clock and drawn
// with its drawModel into an offscreen GL context (built only into the
// review program).
#pragma once

#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "models/model_design.h"

namespace gen {

class GameSheet {
public:
    // `models` gives the files (below data/ in the working directory), the
    // kinds' placement and the ranges to show.
    explicit GameSheet(const std::vector<ModelDesign>& models);
    // False when no GL context can be made or a model does not load.
    bool render(RgbImage& out, std::string& error) const;
    // Frames through the game's projection at a pitch of 30 degrees, the five
    // kinds side by side in mid-stride: all of them from 35 units, then each
    // from 15 units: how they read at play distance.
    bool renderGameView(RgbImage& out, std::string& error) const;

private:
    const std::vector<ModelDesign>& models_;
};

}  // namespace gen
