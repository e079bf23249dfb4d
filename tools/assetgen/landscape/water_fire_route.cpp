// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/water_fire_route.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

WorldPoint toGrid(const WorldPlan& plan, const WorldPoint& p) { return {p.x / plan.scaleX, p.z / plan.scaleZ}; }

float segmentDistance(const WorldPoint& a, const WorldPoint& b, float x, float z, float* u) {
    const float lx = b.x - a.x, lz = b.z - a.z, len2 = lx * lx + lz * lz;
    *u = len2 > 0 ? std::clamp(((x - a.x) * lx + (z - a.z) * lz) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (a.x + *u * lx), z - (a.z + *u * lz));
}

WorldPoint unit(WorldPoint d) {
    const float len = std::hypot(d.x, d.z);
    return len > 0 ? WorldPoint{d.x / len, d.z / len} : WorldPoint{1, 0};
}

// The corners of the line, with a gentle bend between each pair, so that
// the trail does not run ruler-straight.
std::vector<WorldPoint> bend(const std::vector<WorldPoint>& corners) {
    std::vector<WorldPoint> out{corners.front()};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const WorldPoint a = corners[i - 1], b = corners[i];
        const float side = (i % 2 == 0 ? 0.07f : -0.07f);
        out.push_back({(a.x + b.x) / 2 - (b.z - a.z) * side, (a.z + b.z) / 2 + (b.x - a.x) * side});
        out.push_back(b);
    }
    return out;
}

// Stones round the boss on a circle, leaving a gap where the trail comes in.
std::vector<LandmarkStone> ringOfStones(WorldPoint boss, WorldPoint towardsTrail, float ring, int count, float radius,
                                        float rise) {
    std::vector<LandmarkStone> stones;
    const float gap = std::atan2(towardsTrail.z, towardsTrail.x);
    for (int i = 0; i < count; ++i) {
        // Evenly round the circle; the empty place faces the trail.
        const float a = gap + 2 * kPi * (i + 1) / (count + 1);
        stones.push_back({boss.x + std::cos(a) * ring, boss.z + std::sin(a) * ring, radius, rise});
    }
    return stones;
}

// Ends the line `reach` cells short of the boss, on the side it comes
// from; returns the direction from the boss towards the trail.
WorldPoint endShortOf(std::vector<WorldPoint>& corners, WorldPoint boss, float reach) {
    const WorldPoint in = unit({corners.back().x - boss.x, corners.back().z - boss.z});
    corners.push_back({boss.x + in.x * reach, boss.z + in.z * reach});
    return in;
}

// The point `cells` behind the line's first point, against its first leg.
WorldPoint behindStart(const std::vector<WorldPoint>& corners, float cells) {
    const WorldPoint first = unit({corners[1].x - corners[0].x, corners[1].z - corners[0].z});
    return {corners[0].x - first.x * cells, corners[0].z - first.z * cells};
}

// Water: a sand bar from the start's beach past the first rippers of the
// north and east, then back west to the boss in the middle of the lagoon.
// It runs beside each ripper's pool, not through it.
MarkedTrail waterRoute(const WorldPlan& plan) {
    MarkedTrail r;
    r.halfWidth = 2.0f;
    const WorldPoint start = toGrid(plan, plan.start);
    r.boss = toGrid(plan, plan.monsters.back());
    const int passed[] = {0, 1, 3};
    std::vector<WorldPoint> corners{start};
    const WorldPoint centre{64, 64};
    for (std::size_t k = 0; k < 3; ++k) {
        const WorldPoint m = toGrid(plan, plan.monsters[passed[k]]);
        const WorldPoint next = k + 1 < 3 ? toGrid(plan, plan.monsters[passed[k + 1]]) : r.boss;
        const WorldPoint d = unit({next.x - corners.back().x, next.z - corners.back().z});
        WorldPoint side{-d.z, d.x};
        if (side.x * (centre.x - m.x) + side.z * (centre.z - m.z) < 0) side = {-side.x, -side.z};
        corners.push_back({m.x + side.x * 7.5f, m.z + side.z * 7.5f});
    }
    const WorldPoint in = endShortOf(corners, r.boss, 6.5f);
    // The bar starts square just behind the wizard, at the beach's edge.
    corners.front() = behindStart(corners, 1.0f);
    r.points = bend(corners);
    r.squareStart = true;
    r.bossRing = ringOfStones(r.boss, in, 8.5f, 7, 1.3f, 0.0f);
    return r;
}

// Fire: an ash road from the start through the phoenixes' points, weaving
// across the line of the opening flight, to the boss in the far corner.
MarkedTrail fireRoute(const WorldPlan& plan) {
    MarkedTrail r;
    r.halfWidth = 2.0f;
    const WorldPoint start = toGrid(plan, plan.start);
    r.boss = toGrid(plan, plan.monsters.back());
    const int passed[] = {0, 4, 3, 1, 2, 8};
    std::vector<WorldPoint> corners{start};
    for (int i : passed) corners.push_back(toGrid(plan, plan.monsters[i]));
    const WorldPoint in = endShortOf(corners, r.boss, 7.0f);
    // A short stub behind the start, in front of the first view of play.
    corners.insert(corners.begin(), behindStart(corners, 4.0f));
    r.points = bend(corners);
    r.points.erase(r.points.begin() + 1);
    r.bossRing = ringOfStones(r.boss, in, 9.5f, 8, 1.3f, 80.0f);

    // Spots on the opening flight's line for needles of black rock beside
    // it (the relief finds each one a place clear of the ways), so that the
    // long approach passes something.
    const float yaw = 40.0f * kPi / 180.0f;
    for (float t = 20.0f; t < 126.0f; t += 17.0f)
        r.wayMarks.push_back({start.x + std::sin(yaw) * t, start.z + std::cos(yaw) * t, 2.4f, 165.0f});
    return r;
}

}  // namespace

float MarkedTrail::distance(float x, float z) const {
    float best = 1e9f, u = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        best = std::min(best, segmentDistance(points[i - 1], points[i], x, z, &u));
    if (squareStart && points.size() > 1) {
        // Behind the first point the distance grows fast: a sharp square end.
        const WorldPoint d = unit({points[1].x - points[0].x, points[1].z - points[0].z});
        const float behind = -((x - points[0].x) * d.x + (z - points[0].z) * d.z);
        if (behind > 0) best = std::max(best, halfWidth + 6.0f * behind);
    }
    return best;
}

float MarkedTrail::along(float x, float z) const {
    float best = 1e9f, at = 0, walked = 0, u = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float d = segmentDistance(points[i - 1], points[i], x, z, &u);
        const float len = std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
        if (d < best) best = d, at = walked + u * len;
        walked += len;
    }
    return at;
}

float MarkedTrail::length() const {
    float walked = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        walked += std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
    return walked;
}

WorldPoint MarkedTrail::at(float s) const {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float len = std::hypot(points[i].x - points[i - 1].x, points[i].z - points[i - 1].z);
        if (s <= len || i + 1 == points.size()) {
            const float u = len > 0 ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
            return {points[i - 1].x + (points[i].x - points[i - 1].x) * u,
                    points[i - 1].z + (points[i].z - points[i - 1].z) * u};
        }
        s -= len;
    }
    return points.empty() ? WorldPoint{} : points.front();
}

float MarkedTrail::ringDistance(float x, float z) const {
    float best = 1e9f;
    for (const auto& s : bossRing) best = std::min(best, std::hypot(x - s.x, z - s.z) - s.radius);
    return best;
}

MarkedTrail markedTrail(const WorldPlan& plan) {
    switch (plan.kind) {
    case WorldKind::Water:
        return waterRoute(plan);
    case WorldKind::Fire:
        return fireRoute(plan);
    default:
        return {};
    }
}

}  // namespace gen
