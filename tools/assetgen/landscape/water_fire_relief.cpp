// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/water_fire_relief.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

constexpr float kClearing = 10.5f;   // cells round the boss kept free of the world's rock
constexpr float kRingReach = 16.0f;  // cells round the boss that the world's ways leave to the ring

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

template <typename F>
void forEachSample(HeightField& h, F f) {
    for (int z = 0; z < h.depth(); ++z)
        for (int x = 0; x < h.width(); ++x) f(x, z, h.at(x, z));
}

// reserveTrail's strokes along the trail itself.
bool isTrailStroke(const MarkedTrail& route, const GroundStroke& w) {
    for (std::size_t i = 1; i < route.points.size(); ++i) {
        const WorldPoint a = route.points[i - 1], b = route.points[i];
        if (w.ax == a.x && w.az == a.z && w.bx == b.x && w.bz == b.z) return true;
    }
    return false;
}

// The clearing that reserveTrail added: a stroke of no length at the boss.
void dropClearing(const MarkedTrail& route, Relief& relief) {
    auto& ways = relief.ways;
    ways.erase(std::remove_if(ways.begin(), ways.end(),
                              [&](const GroundStroke& w) {
                                  return w.ax == route.boss.x && w.bx == route.boss.x && w.az == route.boss.z &&
                                         w.bz == route.boss.z && w.radius == kClearing;
                              }),
               ways.end());
}

// Takes the parts of the world's ways (not the trail's) that run within
// `reach` of the boss out of them: the ring of stones stands there, and the
// walk check's smoothing would level any stone a way crosses. The boss stays
// reachable between the stones; the generator's walk check proves it.
void clearRingOfWays(const MarkedTrail& route, Relief& relief, float reach) {
    std::vector<GroundStroke> kept;
    const float cx = route.boss.x, cz = route.boss.z;
    for (const auto& w : relief.ways) {
        const float lx = w.bx - w.ax, lz = w.bz - w.az, a = lx * lx + lz * lz;
        const float fx = w.ax - cx, fz = w.az - cz;
        const float b = 2 * (fx * lx + fz * lz), c = fx * fx + fz * fz - reach * reach;
        const float disc = b * b - 4 * a * c;
        if (isTrailStroke(route, w) || a <= 0 || disc <= 0) {
            kept.push_back(w);
            continue;
        }
        const float u0 = (-b - std::sqrt(disc)) / (2 * a), u1 = (-b + std::sqrt(disc)) / (2 * a);
        if (u0 >= 1 || u1 <= 0) {
            kept.push_back(w);
            continue;
        }
        if (u0 > 0) kept.push_back({w.ax, w.az, w.ax + lx * u0, w.az + lz * u0, w.radius});
        if (u1 < 1) kept.push_back({w.ax + lx * u1, w.az + lz * u1, w.bx, w.bz, w.radius});
    }
    relief.ways = kept;
}

// A stone that a walkable way crosses would be levelled again by the walk
// check's smoothing, so such stones are left out.
bool offTheWays(const Relief& relief, const LandmarkStone& s) {
    for (const auto& w : relief.ways)
        if (w.distance(s.x, s.z) < w.radius + 1.2f + s.radius * 1.3f) return false;
    return true;
}

// A column with steep sides and a flat top at `top` levels.
void raiseColumn(Relief& relief, const LandmarkStone& s, float top) {
    forEachSample(relief.height, [&](int x, int z, float& v) {
        const float t = 1.0f - std::hypot(x - s.x, z - s.z) / (s.radius * 1.3f);
        if (t <= 0) return;
        v = std::max(v, lerp(v, top, smooth(0.0f, 0.3f, t)));
        relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.2f, t));
    });
}

// A slim cone of rock `rise` levels over the ground.
void raiseNeedle(Relief& relief, const LandmarkStone& s) {
    forEachSample(relief.height, [&](int x, int z, float& v) {
        const float t = 1.0f - std::hypot(x - s.x, z - s.z) / s.radius;
        if (t <= 0) return;
        v += s.rise * std::pow(t, 0.7f);
        relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.15f, t));
    });
}

HeightField blurred(const HeightField& h, int reach) {
    HeightField out = h;
    forEachSample(out, [&](int x, int z, float& v) {
        float sum = 0;
        int n = 0;
        for (int dz = -reach; dz <= reach; ++dz)
            for (int dx = -reach; dx <= reach; ++dx) {
                sum += h.at(std::clamp(x + dx, 0, h.width() - 1), std::clamp(z + dz, 0, h.depth() - 1));
                ++n;
            }
        v = sum / n;
    });
    return out;
}

float nearestMonster(const WorldPlan& plan, float x, float z) {
    float best = 1e9f;
    for (const auto& m : plan.monsters) best = std::min(best, std::hypot(x - m.x / plan.scaleX, z - m.z / plan.scaleZ));
    return best;
}

// Moves a stone across the opening flight's line (yaw 40), out to the side
// `side` first, until it stands clear of every way, of the trail and of the
// monsters' points; false when no place within 16 cells is clear.
bool placeBeside(const WorldPlan& plan, const MarkedTrail& route, const Relief& relief, LandmarkStone& s, int side) {
    const float across[2] = {0.766f, -0.643f};
    const LandmarkStone centre = s;
    for (float off = 5.0f; off <= 16.0f; off += 1.0f)
        for (int k : {side, -side}) {
            s.x = centre.x + across[0] * off * k, s.z = centre.z + across[1] * off * k;
            if (s.x < 8 || s.z < 8 || s.x > 119 || s.z > 119) continue;
            if (!offTheWays(relief, s) || route.ringDistance(s.x, s.z) < s.radius + 4.0f) continue;
            if (nearestMonster(plan, s.x, s.z) > 7.0f) return true;
        }
    return false;
}

}  // namespace

void reserveTrail(const MarkedTrail& route, Relief& relief) {
    for (std::size_t i = 1; i < route.points.size(); ++i) {
        const WorldPoint a = route.points[i - 1], b = route.points[i];
        relief.ways.push_back({a.x, a.z, b.x, b.z, route.halfWidth + 1.0f});
    }
    relief.ways.push_back({route.boss.x, route.boss.z, route.boss.x, route.boss.z, kClearing});
}

void shapeWaterTrail(const WorldPlan& plan, const MarkedTrail& route, Relief& relief) {
    dropClearing(route, relief);
    HeightField& h = relief.height;
    const WorldPoint start{plan.start.x / plan.scaleX, plan.start.z / plan.scaleZ};
    const WorldPoint next = route.at(6.0f);
    const float len = std::hypot(next.x - start.x, next.z - start.z);
    const WorldPoint ahead{(next.x - start.x) / len, (next.z - start.z) / len};
    const float core = route.halfWidth + 0.8f;
    forEachSample(h, [&](int x, int z, float& v) {
        // The start's island ends at the start: beach behind the wizard, the
        // lagoon in front, so the first view from above shows its shore.
        const float fx = x - start.x, fz = z - start.z, r = std::hypot(fx, fz);
        const float forward = fx * ahead.x + fz * ahead.z;
        // (The ways that leave the start keep their wading depth.)
        float way = 1e9f;
        for (const auto& w : relief.ways)
            if (!isTrailStroke(route, w)) way = std::min(way, w.distance(x, z) - w.radius);
        const float near = smooth(12.0f, 8.0f, r) * smooth(0.5f, 3.0f, way);
        v = lerp(v, std::min(v, 74.0f), smooth(1.5f, 5.0f, forward) * near);
        v = lerp(v, 106.0f, smooth(-0.8f, -1.8f, forward) * smooth(8.0f, 5.0f, r));  // a low beach
        // The bar itself: one level all along, beside the rippers' pools.
        const float d = route.distance(static_cast<float>(x), static_cast<float>(z));
        const float onBar = smooth(core + 2.5f, core, d) * smooth(3.0f, 4.5f, nearestMonster(plan, x, z));
        v = lerp(v, kSandBarLevel, onBar);
    });
    // Pillars of red coral round the boss, standing well out of the water.
    clearRingOfWays(route, relief, kRingReach);
    for (const auto& s : route.bossRing)
        if (offTheWays(relief, s)) raiseColumn(relief, s, 165.0f);
}

void shapeFireTrail(const WorldPlan& plan, const MarkedTrail& route, Relief& relief) {
    dropClearing(route, relief);
    HeightField& h = relief.height;
    const HeightField ground = blurred(h, 4);
    const float core = route.halfWidth + 0.6f;
    forEachSample(h, [&](int x, int z, float& v) {
        // The road runs in a shallow valley between low cinder banks, high
        // over the lava (the layer lies at level 100).
        const float d = route.distance(static_cast<float>(x), static_cast<float>(z));
        const float onRoad = smooth(core + 2.0f, core, d);
        const float floorLevel = std::max(ground.at(x, z) - 7.0f, 112.0f);
        const float bank = std::max(0.0f, 1.0f - std::fabs(d - (core + 3.0f)) / 1.8f);
        v = lerp(v, floorLevel, onRoad) + 12.0f * bank * (1.0f - onRoad);
    });
    int side = 1;
    for (LandmarkStone n : route.wayMarks)
        if (placeBeside(plan, route, relief, n, side = -side)) raiseNeedle(relief, n);
    clearRingOfWays(route, relief, kRingReach);
    for (const auto& s : route.bossRing)
        if (offTheWays(relief, s)) raiseColumn(relief, s, ground.sample(s.x, s.z) + s.rise);
}

}  // namespace gen
