// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests and review programs measure in a drawn world frame: the
// pixels and depths read back, the luminance spread between the cinematic
// bars, the world point under a pixel, and the play camera set behind a
// spot looking along a direction. Needs the current GL context.
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector3.h"

class Camera;

namespace vxtest {

struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;     // top row first
    std::vector<float> depth;          // window depth, top row first
    double model[16], projection[16];  // the matrices it was drawn with
    int viewport[4];
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    float depthAt(int x, int y) const { return depth[static_cast<std::size_t>(y) * width + x]; }
};

// The colour and depth buffers of the viewport as they stand, and the
// matrices now current (those the frame's world was drawn with).
Frame readFrame(int width, int height);
// Standard deviation of the luminance (0..255) of the rows the bars leave
// open: the middle two thirds, as the bars stand once they have slid in.
float luminanceDeviation(const Frame& frame);
// The world point drawn at pixel (x, y), y from the top; false where
// nothing was drawn.
bool worldPointAt(const Frame& frame, int x, int y, Vector3& out);
// The camera `distance` from target at `pitch` degrees, behind it as seen
// along the horizontal direction (dx, dz), updated.
void aimAlong(Camera& camera, const Vector3& target, float dx, float dz, float distance = 35.0f, float pitch = 30.0f);

}  // namespace vxtest
