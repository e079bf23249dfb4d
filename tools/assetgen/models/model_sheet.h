// The review sheet of the models: every model at its game scale in each of
// its animation ranges at three moments, beside the wizard's size.
#pragma once

#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "models/model_design.h"
#include "models/preview_renderer.h"

namespace gen {

class ModelSheet {
public:
    explicit ModelSheet(const std::vector<ModelDesign>& models);
    RgbImage render() const;
    // Larger views of each model from four sides in a few poses, for detail.
    RgbImage renderCloseups() const;
    // One model in one pose, drawn the way the game places it (origin
    // `radius` above the ground, scaled, shifted by the offset).
    static void drawPose(PreviewRenderer& r, const ModelDesign& d, const Rig::Pose& pose);

private:
    const std::vector<ModelDesign>& models_;
};

}  // namespace gen
