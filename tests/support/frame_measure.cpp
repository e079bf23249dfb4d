// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/frame_measure.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "math/camera.h"

namespace vxtest {

// Copies a drawn frame out of GL together with the matrices and viewport that place it, so that
// the later measurements work on the Frame alone. Rows are stored top first, and worldPointAt
// turns y back to GL's bottom-up count before it unprojects. aimAlong reads no frame; it only sets
// the camera.
Frame readFrame(int width, int height) {
    Frame f;
    f.width = width, f.height = height;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::vector<float> depth(static_cast<std::size_t>(width) * height);
    glFinish();
    // Packs rows without padding: at GL's default alignment of 4, a row 5 pixels wide would take
    // 16 bytes, not 15, and the rows would run past rgb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glGetDoublev(GL_MODELVIEW_MATRIX, f.model);
    glGetDoublev(GL_PROJECTION_MATRIX, f.projection);
    glGetIntegerv(GL_VIEWPORT, f.viewport);
    f.rgb.resize(rgb.size());
    f.depth.resize(depth.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first: at height 4, row 0 is filled from row 3.
        const std::size_t from = static_cast<std::size_t>(height - 1 - y) * width,
                          to = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k) f.rgb[(to + x) * 3 + k] = rgb[(from + x) * 3 + k];
            f.depth[to + x] = depth[from + x];
        }
    }
    return f;
}

float luminanceDeviation(const Frame& frame) {
    double sum = 0, squares = 0;
    int n = 0;
    for (int y = frame.height / 6; y < frame.height * 5 / 6; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* p = frame.at(x, y);
            const double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l, squares += l * l, ++n;
        }
    const double mean = sum / n;
    // On an evenly coloured frame rounding can push the variance just below zero, where sqrt would
    // give NaN.
    return static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
}

bool worldPointAt(const Frame& frame, int x, int y, Vector3& out) {
    const float d = frame.depthAt(x, y);
    if (d >= 1.0f) return false;
    GLdouble wx, wy, wz;
    // The halves aim at the pixel's centre: y 0 at height 480 becomes window y 479.5.
    if (gluUnProject(x + 0.5, frame.height - 1 - y + 0.5, d, frame.model, frame.projection, frame.viewport, &wx, &wy,
                     &wz) != GL_TRUE)
        return false;
    out = Vector3(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(wz));
    return true;
}

// For dx 1, dz 0 the yaw comes out as -90 degrees; the length of (dx, dz) has no effect.
void aimAlong(Camera& camera, const Vector3& target, float dx, float dz, float distance, float pitch) {
    // The eye sits on the side the camera's yaw points to, so it looks along -(sin yaw, cos yaw).
    camera.yaw = static_cast<float>(std::atan2(-dx, -dz) * 180.0 / 3.14159265358979);
    camera.pitch = pitch;
    camera.distance = distance;
    camera.target = target;
    camera.update();
}

}  // namespace vxtest
