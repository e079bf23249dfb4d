// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/marked_trail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

float hash01(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x27D4EB2Du ^ static_cast<std::uint32_t>(y) * 0x165667B1u ^
                      0x5bd1e995u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The points the trail passes, world units. Earth: round the east end of
// the ravine by the start to the first rock monster, then south past three
// more to the boss's ring of stones. Wind: past the first sand storm to the
// boss's spire.
std::vector<WorldPoint> controlPoints(const WorldPlan& plan) {
    const auto& m = plan.monsters;
    switch (plan.kind) {
    case WorldKind::Earth:
        return {plan.start, {315, 190}, {362, 242}, m[0], m[5], m[8], m[7], m.back()};
    case WorldKind::Wind:
        return {plan.start, m[0], m.back()};
    default:
        return {};
    }
}

}  // namespace

std::vector<WorldPoint> trailPath(const WorldPlan& plan) {
    const std::vector<WorldPoint> controls = controlPoints(plan);
    std::vector<WorldPoint> path;
    if (controls.empty()) return path;
    path.push_back(controls[0]);
    for (std::size_t i = 1; i < controls.size(); ++i) {
        const WorldPoint a = controls[i - 1], b = controls[i];
        const float dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / (kTrailLegLength * 0.98f))));
        // A gentle bow, to alternate sides from one stretch to the next.
        const float bow = std::min(0.07f * len, 22.0f) * (i % 2 == 0 ? 1.0f : -1.0f);
        for (int k = 1; k <= pieces; ++k) {
            const float t = static_cast<float>(k) / pieces;
            const float off = k == pieces ? 0.0f : bow * std::sin(kPi * t);
            path.push_back({a.x + dx * t - dz / len * off, a.z + dz * t + dx / len * off});
        }
    }
    return path;
}

TrailColour trailColour(WorldKind kind) {
    switch (kind) {
    case WorldKind::Earth:
        return {236, 228, 206};  // pale chalk trodden bare
    case WorldKind::Wind:
        return {222, 216, 204};  // pale wind-swept gravel
    default:
        return {0, 0, 0};
    }
}

void layTrail(const WorldPlan& plan, Relief& relief) {
    const std::vector<WorldPoint> path = trailPath(plan);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const GroundStroke s{path[i - 1].x / plan.scaleX, path[i - 1].z / plan.scaleZ, path[i].x / plan.scaleX,
                             path[i].z / plan.scaleZ, kTrailHalfWidth + 0.7f};
        relief.trail.push_back(s);
        relief.ways.push_back(s);
    }
}

void carveTrailValley(Relief& relief, float depth, float width) {
    HeightField& h = relief.height;
    for (int z = 0; z < h.depth(); ++z)
        for (int x = 0; x < h.width(); ++x) {
            float d = 1e9f;
            for (const auto& s : relief.trail)
                d = std::min(d, s.distance(static_cast<float>(x), static_cast<float>(z)));
            if (d < width) h.at(x, z) -= depth * smooth(width, kTrailHalfWidth, d);
        }
}

void paintTrailAndLandmarks(const WorldPlan& plan, const Relief& relief, RgbImage& image) {
    if (relief.trail.empty()) return;
    const float cells = static_cast<float>(relief.height.width()) / image.width;
    const TrailColour trail = trailColour(plan.kind);
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const float x = (px + 0.5f) * cells, z = (py + 0.5f) * cells;
            std::uint8_t* p = image.at(px, py);
            for (const auto& l : relief.landmarks) {
                const float d = std::hypot(x - l.x, z - l.z);
                if (d > l.radius * 1.3f) continue;
                switch (l.kind) {
                case Landmark::StoneRing: {
                    // Blue-grey standing stones, paler on their north-west faces.
                    const float lit = 0.8f + 0.25f * ((l.x - x) * 0.55f + (l.z - z) * 0.42f) / std::max(0.3f, d);
                    image.blend(px, py, 128 * lit, 138 * lit, 160 * lit, smooth(l.radius * 1.3f, l.radius * 0.9f, d));
                    break;
                }
                case Landmark::LoneSpire: {
                    // Bands of black basalt and red up the spire: nothing else
                    // in the world is either, and both stand out of the fog.
                    const float h = relief.height.sample(x, z);
                    const bool black = static_cast<int>(std::floor(h / 14.0f)) % 2 == 0;
                    image.blend(px, py, black ? 38 : 168, black ? 30 : 36, black ? 30 : 30,
                                smooth(l.radius * 1.3f, l.radius, d));
                    break;
                }
                case Landmark::DarkMesa: {
                    // Desert varnish: the mesa's stone burnt almost black.
                    const float cover = smooth(l.radius * 1.25f, l.radius * 0.9f, d);
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * (1.0f - 0.72f * cover));
                    break;
                }
                }
            }
            float d = 1e9f;
            for (const auto& s : relief.trail) d = std::min(d, s.distance(x, z));
            // Grit of the trail's own colour, a few hundredths either way, so
            // that the ground's repeating detail does not show on it.
            const float grit = 1.0f + kTrailGrit * (2.0f * hash01(px, py) - 1.0f);
            image.blend(px, py, trail.r * grit, trail.g * grit, trail.b * grit,
                        smooth(kTrailHalfWidth + 0.2f, kTrailHalfWidth - 0.2f, d));
        }
}

}  // namespace gen
