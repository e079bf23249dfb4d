// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/view_volume.h"

#include <cmath>

#include "render/renderer.h"

namespace {

// Distances this small against the size of the terms are rounding (GL's
// or ours: a hundred times a float's), not a point beyond the plane.
constexpr float kMargin = 1e-5f;

// The margin grows with the terms. With a = -100.001 and b = 100, the distance -0.001 is within
// the margin of about 0.002 and counts as inside; a = -101 gives -1 and returns the plane's bit.
unsigned beyond(float distance, float a, float b, unsigned plane) {
    return distance < -kMargin * (std::fabs(a) + std::fabs(b)) ? plane : 0u;
}

}  // namespace

ViewVolume ViewVolume::fromCurrentMatrices() {
    float projection[16], modelView[16];
    const render::Renderer& renderer = render::Renderer::current();
    renderer.projection(projection);
    renderer.modelView(modelView);
    return ViewVolume(projection, modelView);
}

ViewVolume::ViewVolume(const float projection[16], const float modelView[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Summed in double so that nearly all the rounding comes from the one conversion back
            // to float.
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + row]) * double(modelView[column * 4 + k]);
            clip_[column * 4 + row] = static_cast<float>(sum);
        }
    }
}

unsigned ViewVolume::outcode(float x, float y, float z) const {
    const float* m = clip_;
    const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const float cz = m[2] * x + m[6] * y + m[10] * z + m[14];
    const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
    // A point is inside when each clip coordinate lies between -w and w. Comparing without
    // dividing by w keeps the test valid at w = 0 and behind the eye, where a negative w would
    // flip the signs.
    return beyond(cx + w, cx, w, BEYOND_LEFT) | beyond(w - cx, cx, w, BEYOND_RIGHT) |
           beyond(cy + w, cy, w, BEYOND_BOTTOM) | beyond(w - cy, cy, w, BEYOND_TOP) |
           beyond(cz + w, cz, w, BEYOND_NEAR) | beyond(w - cz, cz, w, BEYOND_FAR);
}
