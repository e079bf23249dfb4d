// SPDX-License-Identifier: GPL-3.0-or-later
// Signed distance to the edge of a coverage mask (negative inside), for
// outlines, bevels and shadows around text drawn from a large mask.
#pragma once

#include <vector>

#include "kit/text_renderer.h"

namespace gen {

class DistanceField {
public:
    explicit DistanceField(const Mask& mask);

    int width() const { return width_; }
    int height() const { return height_; }
    // Distance in mask pixels at a point in mask pixel coordinates (pixel
    // centres at i + 0.5), bilinear between pixels; far outside is positive.
    float sample(float x, float y) const;

private:
    float at(int i, int j) const;

    int width_, height_;
    std::vector<float> distance_;
};

}  // namespace gen
