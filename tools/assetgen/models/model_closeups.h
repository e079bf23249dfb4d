// SPDX-License-Identifier: GPL-3.0-or-later
// Close-ups of the generated models from the generator's own meshes and
// keys: four sides at rest, the middle of walk, attack and death, the
// attack's keys from the side and its striking key from the front quarter.
#pragma once

#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "models/model_design.h"
#include "models/preview_renderer.h"

namespace gen {

class ModelCloseups {
public:
    explicit ModelCloseups(const std::vector<ModelDesign>& models);
    // Larger views of each model from four sides in a few poses, for detail.
    RgbImage render() const;
    // One model in one pose, drawn the way the game places it (origin
    // `radius` above the ground, scaled, shifted by the offset).
    static void drawPose(PreviewRenderer& r, const ModelDesign& d, const Rig::Pose& pose);

private:
    const std::vector<ModelDesign>& models_;
};

}  // namespace gen
