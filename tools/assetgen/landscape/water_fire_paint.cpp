// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/water_fire_paint.h"

#include <algorithm>

namespace gen {

namespace {

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void mixInto(float rgb[3], const float* to, float t) {
    for (int k = 0; k < 3; ++k) rgb[k] += (to[k] - rgb[k]) * t;
}

// The trail's own colour inside its half width, a dark band along its edge.
// Returns how much of the pixel the trail and its edge cover.
float paintBand(const MarkedTrail& route, float x, float z, const float* colour, const float* edge, float rgb[3]) {
    const float d = route.distance(x, z);
    const float w = route.halfWidth;
    const float edged = smooth(w + 0.9f, w + 0.6f, d);
    mixInto(rgb, edge, edged);
    mixInto(rgb, colour, smooth(w + 0.1f, w - 0.1f, d));
    return edged;
}

float stoneShare(const MarkedTrail& route, float x, float z, float rock) {
    return smooth(0.6f, 0.2f, route.ringDistance(x, z)) * smooth(0.2f, 0.5f, rock);
}

}  // namespace

void paintWaterTrail(const MarkedTrail& route, float x, float z, float rock, float rgb[3]) {
    if (route.empty()) return;
    static const float weed[3] = {0.10f, 0.20f, 0.21f};
    paintBand(route, x, z, kSandBarColour, weed, rgb);
    // Pillars of red coral round the boss; the lagoon's other rock is blue-grey.
    static const float coral[3] = {0.92f, 0.42f, 0.40f};
    mixInto(rgb, coral, stoneShare(route, x, z, rock));
}

void paintFireTrail(const MarkedTrail& route, float x, float z, float rock, float rgb[3], float* glow) {
    if (route.empty()) return;
    // Cooled ash between black kerbs: no crack glows on it.
    static const float kerb[3] = {0.04f, 0.035f, 0.03f};
    const float band = paintBand(route, x, z, kAshRoadColour, kerb, rgb);
    *glow *= 1.0f - band;
    // The boss's ring of blood-red stones, lit by their own heat.
    static const float ember[3] = {0.80f, 0.10f, 0.14f};
    const float stone = stoneShare(route, x, z, rock);
    mixInto(rgb, ember, stone);
    *glow = std::max(*glow, stone);
}

}  // namespace gen
