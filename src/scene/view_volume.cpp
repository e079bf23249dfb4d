/*
 * Finds which planes of the view a point lies beyond. The projection and model-view matrices are
 * multiplied into one, and each point's clip coordinates are compared with its w. The matrices are
 * read once, when the volume is made, so it has to be made anew after either changes, with a GL
 * context current.
 */
#include "scene/view_volume.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Distances this small against the size of the terms are GL's rounding,
// not a point beyond the plane.
constexpr double kMargin = 1e-5;

// The margin grows with the terms: for c[0] = -100.0005 and w = 100 the distance is -0.0005,
// within the 0.002 allowed, so the point counts as inside.
bool beyond(double distance, double a, double b) { return distance < -kMargin * (std::fabs(a) + std::fabs(b)); }

}  // namespace

ViewVolume ViewVolume::fromCurrentMatrices() {
    float projection[16], modelView[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    return ViewVolume(projection, modelView);
}

ViewVolume::ViewVolume(const float projection[16], const float modelView[16]) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            // Both matrices are stored column by column, so element (row, column) is at column * 4
            // + row.
            for (int k = 0; k < 4; ++k) sum += double(projection[k * 4 + row]) * double(modelView[column * 4 + k]);
            clip_[column * 4 + row] = sum;
        }
    }
}

unsigned ViewVolume::outcode(float x, float y, float z) const {
    double c[4];
    for (int row = 0; row < 4; ++row) c[row] = clip_[row] * x + clip_[4 + row] * y + clip_[8 + row] * z + clip_[12 + row];
    const double w = c[3];
    unsigned code = 0;
    if (beyond(c[0] + w, c[0], w)) code |= BEYOND_LEFT;
    if (beyond(w - c[0], c[0], w)) code |= BEYOND_RIGHT;
    if (beyond(c[1] + w, c[1], w)) code |= BEYOND_BOTTOM;
    if (beyond(w - c[1], c[1], w)) code |= BEYOND_TOP;
    if (beyond(c[2] + w, c[2], w)) code |= BEYOND_NEAR;
    if (beyond(w - c[2], c[2], w)) code |= BEYOND_FAR;
    return code;
}
