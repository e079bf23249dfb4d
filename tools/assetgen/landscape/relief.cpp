// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/rng.h"
#include "landscape/marked_trail.h"
#include "landscape/noise.h"
#include "landscape/water_fire_relief.h"
#include "landscape/world_marks.h"

namespace gen {

namespace {

constexpr int kGrid = 128;
constexpr float kPi = 3.14159265f;

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Spot {
    float x, z;
};

float edgeDistance(float x, float z) { return std::min(std::min(x, z), std::min(kGrid - 1 - x, kGrid - 1 - z)); }

template <typename F>
void forEachSample(HeightField& h, F f) {
    for (int z = 0; z < h.depth(); ++z)
        for (int x = 0; x < h.width(); ++x) f(x, z, h.at(x, z));
}

// Runs f over the samples within `reach` of (cx, cz).
template <typename F>
void forEachNear(HeightField& h, float cx, float cz, float reach, F f) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int x1 = std::min(h.width() - 1, static_cast<int>(std::ceil(cx + reach)));
    const int z0 = std::max(0, static_cast<int>(std::floor(cz - reach)));
    const int z1 = std::min(h.depth() - 1, static_cast<int>(std::ceil(cz + reach)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) f(x, z, h.at(x, z));
}

Spot toGrid(const WorldPlan& plan, const WorldPoint& p) { return {p.x / plan.scaleX, p.z / plan.scaleZ}; }

// A way from a to b with a bend, so that trails do not run ruler-straight.
void addBentWay(std::vector<GroundStroke>& ways, Spot a, Spot b, float radius, float bend) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const Spot mid{(a.x + b.x) / 2 - dz * bend, (a.z + b.z) / 2 + dx * bend};
    ways.push_back({a.x, a.z, mid.x, mid.z, radius});
    ways.push_back({mid.x, mid.z, b.x, b.z, radius});
}

// Joins every point to the network, nearest first (a spanning tree from the start).
std::vector<GroundStroke> linkPoints(const std::vector<Spot>& points, float radius, Rng& rng) {
    std::vector<GroundStroke> ways;
    std::vector<char> joined(points.size(), 0);
    joined[0] = 1;
    for (std::size_t round = 1; round < points.size(); ++round) {
        float best = 1e9f;
        std::size_t from = 0, to = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!joined[i]) continue;
            for (std::size_t j = 0; j < points.size(); ++j) {
                if (joined[j]) continue;
                const float d = std::hypot(points[i].x - points[j].x, points[i].z - points[j].z);
                if (d < best) best = d, from = i, to = j;
            }
        }
        joined[to] = 1;
        addBentWay(ways, points[from], points[to], radius, rng.range(-0.18f, 0.18f));
    }
    return ways;
}

bool clearOfWays(const std::vector<GroundStroke>& ways, float x, float z, float room) {
    for (const auto& w : ways)
        if (w.distance(x, z) < room + w.radius) return false;
    return true;
}

bool segmentClearOfWays(const std::vector<GroundStroke>& ways, Spot a, Spot b, float room) {
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, static_cast<int>(len));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        if (!clearOfWays(ways, lerp(a.x, b.x, t), lerp(a.z, b.z, t), room)) return false;
    }
    return true;
}

bool inside(float x, float z, float margin) { return edgeDistance(x, z) >= margin; }

// How far v lies outside the span lo..hi (0 inside).
float outsideSpan(float v, int lo, int hi) { return std::max({lo - v, v - hi, 0.0f}); }

// Mountains along the map's edge, where the ground is out of bounds anyway.
void raiseRim(HeightField& h, const Noise& n, float width, float rise) {
    forEachSample(h, [&](int x, int z, float& v) {
        const float e = edgeDistance(static_cast<float>(x), static_cast<float>(z)) + 3.0f * n.at(x / 7.0f, z / 7.0f);
        v += smooth(width, 0.0f, e) * rise * (0.8f + 0.3f * n.at(x / 11.0f + 40.0f, z / 11.0f));
    });
}

// A steep cone of rock.
void raiseSpire(Relief& relief, const Noise& n, Spot c, float radius, float rise) {
    forEachNear(relief.height, c.x, c.z, radius * 1.4f, [&](int x, int z, float& v) {
        const float d = std::hypot(x - c.x, z - c.z);
        const float r = radius * (1.0f + 0.25f * n.at(x / 2.5f, z / 2.5f));
        const float t = 1.0f - d / r;
        if (t <= 0) return;
        v += rise * std::pow(t, 1.15f) * (0.9f + 0.15f * n.at(x / 1.3f + 17.0f, z / 1.3f));
        relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.2f, t));
    });
}

// A sharp-crested wall of rock from a to b, highest in its middle.
void raiseRidge(Relief& relief, const Noise& n, Spot a, Spot b, float width, float rise) {
    HeightField& h = relief.height;
    const float lx = b.x - a.x, lz = b.z - a.z, len2 = lx * lx + lz * lz;
    const float reach = width * 1.3f;
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x) - reach));
    const int x1 = std::min(kGrid - 1, static_cast<int>(std::max(a.x, b.x) + reach + 1));
    const int z0 = std::max(0, static_cast<int>(std::min(a.z, b.z) - reach));
    const int z1 = std::min(kGrid - 1, static_cast<int>(std::max(a.z, b.z) + reach + 1));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const float u = std::clamp(((x - a.x) * lx + (z - a.z) * lz) / len2, 0.0f, 1.0f);
            const float d = std::hypot(x - (a.x + u * lx), z - (a.z + u * lz));
            const float w = width * (1.0f + 0.2f * n.at(x / 3.0f, z / 3.0f));
            const float t = 1.0f - d / w;
            if (t <= 0) continue;
            const float crest = rise * (0.55f + 0.45f * std::sqrt(std::max(0.0f, std::sin(kPi * u)))) *
                                (0.85f + 0.25f * n.at(x / 2.2f + 9.0f, z / 2.2f));
            h.at(x, z) += crest * t;
            relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.25f, t));
        }
}

// Tries up to `attempts` places for a feature of `room` radius clear of the ways.
// With `near`, only places within `nearRange` of it are tried.
bool findPlace(Rng& rng, const std::vector<GroundStroke>& ways, const std::vector<Spot>& taken, float room,
               float spacing, Spot& out, float margin = 6.0f, const Spot* near = nullptr, float nearRange = 0.0f) {
    for (int attempt = 0; attempt < 300; ++attempt) {
        Spot s{rng.range(margin, kGrid - 1 - margin), rng.range(margin, kGrid - 1 - margin)};
        if (near) {
            s = {near->x + rng.range(-nearRange, nearRange), near->z + rng.range(-nearRange, nearRange)};
            if (!inside(s.x, s.z, margin) || std::hypot(s.x - near->x, s.z - near->z) > nearRange) continue;
        }
        if (!clearOfWays(ways, s.x, s.z, room)) continue;
        bool apart = true;
        for (const auto& t : taken)
            if (std::hypot(t.x - s.x, t.z - s.z) < spacing) apart = false;
        if (!apart) continue;
        out = s;
        return true;
    }
    return false;
}

// Ridges and spires, placed where no way runs.
void scatterRock(Relief& relief, const Noise& n, Rng& rng, const std::vector<GroundStroke>& ways, int ridges,
                 int spires, float ridgeRise, float spireRise, std::vector<Spot>& taken, const Spot* near = nullptr) {
    std::vector<GroundStroke> walls;  // ridges keep their distance from each other
    for (int i = 0, placed = 0; i < 400 && placed < ridges; ++i) {
        const float len = rng.range(10.0f, 24.0f), angle = rng.range(0.0f, 2 * kPi), width = rng.range(1.9f, 2.6f);
        Spot c{rng.range(10.0f, 118.0f), rng.range(10.0f, 118.0f)};
        Spot a{c.x - std::cos(angle) * len / 2, c.z - std::sin(angle) * len / 2};
        Spot b{c.x + std::cos(angle) * len / 2, c.z + std::sin(angle) * len / 2};
        if (!inside(a.x, a.z, 5) || !inside(b.x, b.z, 5)) continue;
        if (!segmentClearOfWays(ways, a, b, width * 1.3f + 1.5f) || !segmentClearOfWays(walls, a, b, width + 6.0f))
            continue;
        raiseRidge(relief, n, a, b, width, ridgeRise * rng.range(0.8f, 1.2f));
        walls.push_back({a.x, a.z, b.x, b.z, width});
        taken.push_back(c);
        ++placed;
    }
    for (int placed = 0; placed < spires; ++placed) {
        // The first group stands close to the start, where the opening flight shows it.
        const float radius = placed == 0 && near ? 3.8f : rng.range(2.2f, 3.8f);
        Spot s;
        if (!findPlace(rng, ways, taken, radius * 1.4f + 1.5f, 4.0f, s, 6.0f, placed == 0 ? near : nullptr, 16.0f) &&
            !findPlace(rng, ways, taken, radius * 1.4f + 1.5f, 4.0f, s))
            break;
        raiseSpire(relief, n, s, radius, spireRise * rng.range(0.75f, 1.15f));
        taken.push_back(s);
        // Spires stand in small groups: a smaller one or two beside it.
        for (int k = 0; k < 2; ++k) {
            const float a = rng.range(0.0f, 2 * kPi), r2 = radius * rng.range(0.5f, 0.75f);
            Spot t{s.x + std::cos(a) * (radius + r2 + 0.5f), s.z + std::sin(a) * (radius + r2 + 0.5f)};
            if (rng.uniform() < 0.6f && inside(t.x, t.z, 4) && clearOfWays(ways, t.x, t.z, r2 * 1.4f + 1.5f))
                raiseSpire(relief, n, t, r2, spireRise * rng.range(0.5f, 0.8f));
        }
    }
}

// Keeps the ground open under an opening flight that skims in low from the
// direction `yawDegrees` (as the camera measures it), out to `reach` grid units.
void keepFlightClear(std::vector<GroundStroke>& ways, Spot start, float yawDegrees, float reach) {
    const float yaw = yawDegrees * kPi / 180.0f;
    float len = reach;
    const float dx = std::sin(yaw), dz = std::cos(yaw);
    while (len > 0 && !inside(start.x + dx * len, start.z + dz * len, 2.0f)) len -= 1.0f;
    ways.push_back({start.x, start.z, start.x + dx * len, start.z + dz * len, 2.5f});
}

std::vector<Spot> planSpots(const WorldPlan& plan) {
    std::vector<Spot> spots{toGrid(plan, plan.start)};
    for (const auto& m : plan.monsters) spots.push_back(toGrid(plan, m));
    return spots;
}

// ---- the town: a paved plaza, roads to the four symbols, fields, hills around

// Whether a terrace's roof, its two cells of wall and a ring of ground round
// them keep clear of the ways, the open places, the knolls, the sight lines
// from the plaza to the pads and the other buildings.
bool buildingFits(const Relief& relief, const Building& b, const std::vector<GroundStroke>& knolls,
                  const std::vector<GroundStroke>& sight) {
    for (const auto& o : relief.buildings)
        if (b.x0 <= o.x1 + 4 && o.x0 <= b.x1 + 4 && b.z0 <= o.z1 + 4 && o.z0 <= b.z1 + 4) return false;
    const HeightField& h = relief.height;
    float low = 1e9f, high = -1e9f;
    for (int z = b.z0 - 2; z <= b.z1 + 2; ++z)
        for (int x = b.x0 - 2; x <= b.x1 + 2; ++x) {
            if (x < 1 || z < 1 || x >= kGrid - 1 || z >= kGrid - 1) return false;
            if (!clearOfWays(relief.ways, x, z, 1.6f) || !clearOfWays(sight, x, z, 0.0f)) return false;
            for (const auto& p : relief.places)
                if (p.distance(x, z) < p.radius + 2.5f) return false;
            for (const auto& k : knolls)
                if (k.distance(x, z) < k.radius + 1.0f) return false;
            for (const auto& s : relief.stones)
                if (s.distance(x, z) < s.radius + 1.5f) return false;
            low = std::min(low, h.at(x, z));
            high = std::max(high, h.at(x, z));
        }
    return high - low < 12.0f;  // on level ground, not up a hillside
}

// Raises a terrace of houses side by side on the mean level of its ground:
// walls that climb over two cells (half the eave in the first), so that a
// wall never stands on a single steep cell, then each house's gabled roof,
// the ridges along the terrace, eaves and ridges stepping from house to house.
void raiseTerrace(HeightField& h, const std::vector<Building>& houses) {
    Building all = houses.front();
    for (const auto& b : houses)
        all.x0 = std::min(all.x0, b.x0), all.x1 = std::max(all.x1, b.x1), all.z0 = std::min(all.z0, b.z0),
        all.z1 = std::max(all.z1, b.z1);
    float sum = 0, eave = 0;
    for (int z = all.z0; z <= all.z1; ++z)
        for (int x = all.x0; x <= all.x1; ++x) sum += h.at(x, z);
    const float base = sum / static_cast<float>((all.x1 - all.x0 + 1) * (all.z1 - all.z0 + 1));
    for (const auto& b : houses) eave += b.eave / static_cast<float>(houses.size());
    for (int z = all.z0 - 1; z <= all.z1 + 1; ++z)
        for (int x = all.x0 - 1; x <= all.x1 + 1; ++x) {
            const bool roof = x >= all.x0 && x <= all.x1 && z >= all.z0 && z <= all.z1;
            if (!roof) h.at(x, z) = base + 0.5f * eave;
        }
    for (const auto& b : houses) {
        const float mx = (b.x0 + b.x1) / 2.0f, mz = (b.z0 + b.z1) / 2.0f;
        const float hx = std::max(0.5f, (b.x1 - b.x0) / 2.0f), hz = std::max(0.5f, (b.z1 - b.z0) / 2.0f);
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) {
                const float across = b.ridgeX ? std::fabs(z - mz) / hz : std::fabs(x - mx) / hx;
                h.at(x, z) = base + b.eave + b.ridge * (1.0f - across);
            }
    }
}

// Low, wide terraces of two or three houses round the plaza, off the roads
// and the sight lines, their long side turned to the plaza.
void raiseBuildings(Relief& relief, Rng& rng, Spot centre, const std::vector<GroundStroke>& knolls,
                    const std::vector<GroundStroke>& sight) {
    for (int attempt = 0; attempt < 2000 && relief.buildings.size() < 16; ++attempt) {
        const float angle = rng.range(0.0f, 2 * kPi), r = rng.range(15.0f, 24.0f);
        const int cx = static_cast<int>(std::lround(centre.x + std::cos(angle) * r));
        const int cz = static_cast<int>(std::lround(centre.z + std::sin(angle) * r));
        const int houses = 2 + rng.below(2), across = 3 + rng.below(2), each = 3 + rng.below(2);
        const int length = houses * each - 1;
        const bool alongX = std::fabs(std::sin(angle)) > std::fabs(std::cos(angle));
        Building all;
        const int sx = alongX ? length : across, sz = alongX ? across : length;
        all.x0 = cx - sx / 2, all.x1 = all.x0 + sx, all.z0 = cz - sz / 2, all.z1 = all.z0 + sz;
        if (!buildingFits(relief, all, knolls, sight)) continue;
        std::vector<Building> row;
        for (int i = 0; i < houses; ++i) {
            Building b = all;
            const int from = (alongX ? all.x0 : all.z0) + i * each;
            const int to = i + 1 == houses ? (alongX ? all.x1 : all.z1) : from + each - 1;
            (alongX ? b.x0 : b.z0) = from;
            (alongX ? b.x1 : b.z1) = to;
            b.eave = rng.range(19.0f, 23.0f);
            b.ridge = rng.range(8.0f, 10.0f);
            b.tone = rng.below(3);
            b.ridgeX = alongX;
            b.tx0 = all.x0, b.tz0 = all.z0, b.tx1 = all.x1, b.tz1 = all.z1;
            row.push_back(b);
        }
        raiseTerrace(relief.height, row);
        for (const auto& b : row) relief.buildings.push_back(b);
    }
}

// A standing stone beside each symbol's pad: one sample raised 36 levels
// (18 units) over the pad, three cells out and turned about 66 degrees off
// the way on from the plaza, on whichever side leaves the ways more room, so
// that it shows over the meadows from the plaza without closing a way.
void raiseStones(const WorldPlan& plan, Relief& relief, Spot c) {
    HeightField& h = relief.height;
    for (const auto& symbol : plan.symbols) {
        const Spot g = toGrid(plan, symbol);
        const float out = std::atan2(g.z - c.z, g.x - c.x);
        int bestX = 0, bestZ = 0;
        float bestRoom = -1e9f;
        for (float turn : {1.15f, -1.15f}) {
            const int x = static_cast<int>(std::lround(g.x + std::cos(out + turn) * 3.2f));
            const int z = static_cast<int>(std::lround(g.z + std::sin(out + turn) * 3.2f));
            float room = 1e9f;
            for (const auto& w : relief.ways) room = std::min(room, w.distance(x, z) - w.radius);
            if (room > bestRoom) bestRoom = room, bestX = x, bestZ = z;
        }
        h.at(bestX, bestZ) = h.sample(g.x, g.z) + 36.0f;
        relief.stones.push_back({static_cast<float>(bestX), static_cast<float>(bestZ), static_cast<float>(bestX),
                                 static_cast<float>(bestZ), 1.0f});
    }
}

// A ring wall round the town with a walk along its top, its faces and its
// ends where the ways pass through it (or a house stands close) sloping over
// two cells, so that no face stands on a single steep cell. `townWall` keeps
// each sample's share of the wall's full height.
void raiseTownWall(Relief& relief, Spot centre, float radius, float rise) {
    HeightField& h = relief.height;
    const HeightField ground = h;
    forEachNear(h, centre.x, centre.z, radius + 3.0f, [&](int x, int z, float& v) {
        const float across = std::fabs(std::hypot(x - centre.x, z - centre.z) - radius);
        float open = 1e9f;
        for (const auto& w : relief.ways) open = std::min(open, w.distance(x, z) - w.radius);
        for (const auto& b : relief.buildings)
            open = std::min(open, std::max({outsideSpan(x, b.tx0, b.tx1), outsideSpan(z, b.tz0, b.tz1)}) - 1.0f);
        const float share = smooth(2.5f, 0.5f, across) * smooth(1.5f, 3.5f, open);
        if (share <= 0.0f) return;
        // The top follows the lie of the land, not each bump in it.
        float sum = 0;
        for (int dz = -2; dz <= 2; ++dz)
            for (int dx = -2; dx <= 2; ++dx)
                sum += ground.at(std::clamp(x + dx, 0, kGrid - 1), std::clamp(z + dz, 0, kGrid - 1));
        v = std::max(v, sum / 25.0f + rise * share);
        relief.townWall.at(x, z) = share;
    });
}

void sculptTown(const WorldPlan& plan, Relief& relief) {
    HeightField& h = relief.height;
    Rng rng(101);
    const Noise warp(11, 1024), meadow(12, 1024), hills(13, 1024), crags(14, 1024);
    const Spot c = toGrid(plan, plan.start);
    const float plazaLevel = 60.0f, plazaRadius = 10.0f;

    forEachSample(h, [&](int x, int z, float& v) {
        const float r = std::hypot(x - c.x, z - c.z) + 14.0f * warp.fbm(x / 24.0f, z / 24.0f, 3);
        const float rise = smooth(26.0f, 62.0f, r);
        v = plazaLevel + 7.0f * meadow.fbm(x / 16.0f, z / 16.0f, 3) +
            rise * (95.0f + 45.0f * hills.fbm(x / 18.0f, z / 18.0f, 4)) +
            rise * rise * 35.0f * crags.ridged(x / 9.0f, z / 9.0f, 3);
    });

    // Roads from the plaza to every symbol, and trails on from each symbol into the hills.
    relief.places.push_back({c.x, c.z, c.x, c.z, plazaRadius});
    for (const auto& s : plan.symbols) {
        const Spot g = toGrid(plan, s);
        const float dx = g.x - c.x, dz = g.z - c.z, len = std::hypot(dx, dz);
        const Spot from{c.x + dx / len * (plazaRadius - 1), c.z + dz / len * (plazaRadius - 1)};
        addBentWay(relief.ways, from, g, 2.2f, rng.range(-0.12f, 0.12f));
        const Spot out{g.x + dx / len * 16.0f, g.z + dz / len * 16.0f};
        addBentWay(relief.ways, g, out, 1.5f, rng.range(-0.25f, 0.25f));
        relief.places.push_back({g.x, g.z, g.x, g.z, 3.6f});
    }

    // Level the plaza and the symbol pads, and smooth the ground under the roads.
    HeightField blurred = h;
    forEachSample(blurred, [&](int x, int z, float& v) {
        float sum = 0;
        int count = 0;
        for (int dz = -3; dz <= 3; ++dz)
            for (int dx = -3; dx <= 3; ++dx) {
                const int nx = std::clamp(x + dx, 0, kGrid - 1), nz = std::clamp(z + dz, 0, kGrid - 1);
                sum += h.at(nx, nz);
                ++count;
            }
        v = sum / count;
    });
    forEachSample(h, [&](int x, int z, float& v) {
        float road = 1e9f;
        for (const auto& w : relief.ways) road = std::min(road, w.distance(x, z) - w.radius);
        v = lerp(v, blurred.at(x, z), smooth(2.0f, 0.0f, road));
        for (std::size_t i = 1; i < relief.places.size(); ++i) {
            const auto& p = relief.places[i];
            const float d = std::hypot(x - p.ax, z - p.az);
            v = lerp(v, blurred.sample(p.ax, p.az), smooth(p.radius + 3.0f, p.radius, d));
        }
        const float d = std::hypot(x - c.x, z - c.z);
        v = lerp(v, plazaLevel, smooth(plazaRadius + 3.0f, plazaRadius, d));
    });

    // Sight lines from behind the wizard's start over each pad to its stone,
    // which neither knolls nor houses may stand on.
    raiseStones(plan, relief, c);
    std::vector<GroundStroke> sight;
    for (std::size_t i = 0; i < plan.symbols.size(); ++i) {
        const Spot g = toGrid(plan, plan.symbols[i]);
        const float dx = g.x - c.x, dz = g.z - c.z, len = std::hypot(dx, dz);
        sight.push_back({c.x - dx / len * 4.0f, c.z - dz / len * 4.0f, g.x, g.z, 3.0f});
        sight.push_back({g.x, g.z, relief.stones[i].ax, relief.stones[i].az, 3.0f});
    }
    std::vector<GroundStroke> keepOff = relief.ways;
    keepOff.insert(keepOff.end(), sight.begin(), sight.end());

    // A few knolls in the meadows, off the roads and the sight lines.
    std::vector<Spot> taken{c};
    std::vector<GroundStroke> knolls;
    for (int i = 0; i < 4; ++i) {
        Spot s;
        const float radius = rng.range(3.5f, 5.0f);
        if (!findPlace(rng, keepOff, taken, radius + 1.0f, 8.0f, s, 30.0f)) break;
        if (std::hypot(s.x - c.x, s.z - c.z) > 26.0f || std::hypot(s.x - c.x, s.z - c.z) < plazaRadius + radius + 2)
            continue;
        forEachNear(h, s.x, s.z, radius,
                    [&](int x, int z, float& v) { v += 11.0f * smooth(radius, 0.0f, std::hypot(x - s.x, z - s.z)); });
        taken.push_back(s);
        knolls.push_back({s.x, s.z, s.x, s.z, radius});
    }
    raiseBuildings(relief, rng, c, knolls, sight);
    raiseTownWall(relief, c, 27.5f, 20.0f);
}

// ---- earth: green hills with rock spires and ridges

void sculptEarth(const WorldPlan& plan, Relief& relief) {
    HeightField& h = relief.height;
    Rng rng(202);
    const Noise broad(21, 1024), fine(22, 1024), rock(23, 1024);
    forEachSample(h, [&](int x, int z, float& v) {
        v = 90.0f + 62.0f * broad.fbm(x / 34.0f, z / 34.0f, 4) + 12.0f * fine.fbm(x / 9.0f, z / 9.0f, 3);
    });
    raiseRim(h, rock, 11.0f, 85.0f);
    relief.ways = linkPoints(planSpots(plan), 3.0f, rng);
    // The trail goes round a ravine between the start and the first rock
    // monster, which has to walk round it too.
    const GroundStroke ravine = earthRavineLine(plan);
    dropWaysAcross(relief, ravine, 1.0f);
    layTrail(plan, relief);
    std::vector<Spot> taken;
    const Spot start = toGrid(plan, plan.start);
    // Rock keeps off the flight's way in and off the ring round the boss;
    // the ground there is not flattened like a way's.
    std::vector<GroundStroke> clear = relief.ways;
    keepFlightClear(clear, start, 35.0f, 30.0f);
    const Spot boss = toGrid(plan, plan.monsters.back());
    clear.push_back({boss.x, boss.z, boss.x, boss.z, 8.0f});
    // Open ground straight across to the nearest points from each one, the
    // way a player heads for the next monster in sight.
    const std::vector<Spot> spots = planSpots(plan);
    for (const Spot& a : spots) {
        std::vector<Spot> others(spots);
        std::sort(others.begin(), others.end(), [&](const Spot& p, const Spot& q) {
            return std::hypot(p.x - a.x, p.z - a.z) < std::hypot(q.x - a.x, q.z - a.z);
        });
        for (std::size_t k = 1; k < others.size() && k <= 3; ++k)
            clear.push_back({a.x, a.z, others[k].x, others[k].z, 1.5f});
    }
    clear.push_back(ravine);
    scatterRock(relief, rock, rng, clear, 9, 20, 95.0f, 135.0f, taken, &start);
    cutRavine(relief, ravine, 80.0f, plan.walkableStep());
    carveTrailValley(relief, 16.0f, 7.0f);
    raiseStoneRing(plan, relief);
}

// ---- water: islands in a lagoon whose basins lie under the water layer

// Heightmap levels under the water layer (level 100): the banks a wizard
// wades along and the pools where the rippers lie.
constexpr float kWadeLevel = 93.0f;
constexpr float kRipperPool = 86.0f;

void sculptWater(const WorldPlan& plan, Relief& relief) {
    HeightField& h = relief.height;
    Rng rng(303);
    const Noise bed(31, 1024), shore(32, 1024), land(33, 1024), rock(34, 1024);
    const std::vector<Spot> spots = planSpots(plan);

    struct Island {
        Spot c;
        float radius;
    };
    std::vector<Island> islands{{spots[0], 9.0f}};
    for (int attempt = 0; attempt < 400 && islands.size() < 9; ++attempt) {
        Island is{{rng.range(10.0f, 118.0f), rng.range(10.0f, 118.0f)}, rng.range(3.5f, 8.5f)};
        bool ok = true;
        for (std::size_t i = 1; i < spots.size(); ++i)
            if (std::hypot(spots[i].x - is.c.x, spots[i].z - is.c.z) < is.radius * 1.3f + 5.0f) ok = false;
        for (const auto& o : islands)
            if (std::hypot(o.c.x - is.c.x, o.c.z - is.c.z) < (o.radius + is.radius) * 0.9f) ok = false;
        if (ok) islands.push_back(is);
    }
    forEachSample(h, [&](int x, int z, float& v) {
        float landness = 0;
        for (const auto& is : islands) {
            const float d = std::hypot(x - is.c.x, z - is.c.z) /
                            (is.radius * (1.0f + 0.3f * shore.at(x / 6.0f, z / 6.0f)));
            landness = std::max(landness, smooth(1.2f, 0.45f, d));
        }
        v = 72.0f + 9.0f * bed.fbm(x / 18.0f, z / 18.0f, 4) + 4.0f * bed.fbm(x / 5.0f + 50, z / 5.0f, 2) +
            landness * (60.0f + 28.0f * land.fbm(x / 12.0f, z / 12.0f, 3));
    });
    raiseRim(h, rock, 10.0f, 80.0f);
    relief.ways = linkPoints(spots, 3.0f, rng);
    const MarkedTrail trail = markedTrail(plan);
    reserveTrail(trail, relief);
    // Sand banks along the ways between the islands, shallow enough to wade.
    forEachSample(h, [&](int x, int z, float& v) {
        float d = 1e9f;
        for (const auto& w : relief.ways) d = std::min(d, w.distance(x + 0.0f, z + 0.0f) - w.radius);
        v = std::max(v, lerp(v, kWadeLevel, smooth(4.0f, 0.0f, d)));
    });
    // Every ripper lies in a pool just deep enough that its back and fin
    // break the surface while its middle stays under it.
    for (std::size_t i = 1; i < spots.size(); ++i) {
        const Spot s = spots[i];
        forEachNear(h, s.x, s.z, 5.0f, [&](int x, int z, float& v) {
            v = lerp(v, kRipperPool, smooth(5.0f, 2.5f, std::hypot(x - s.x, z - s.z)));
        });
    }
    // Sea stacks: pillars of rock standing out of the water and on the shores.
    std::vector<Spot> taken;
    for (int placed = 0; placed < 22; ++placed) {
        const float radius = rng.range(1.6f, 2.8f);
        Spot s;
        if (!findPlace(rng, relief.ways, taken, radius * 1.4f + 1.5f, 5.0f, s)) break;
        raiseSpire(relief, rock, s, radius, rng.range(95.0f, 130.0f));
        taken.push_back(s);
    }
    scatterRock(relief, rock, rng, relief.ways, 3, 0, 80.0f, 0.0f, taken);
    shapeWaterTrail(plan, trail, relief);
}

// ---- wind: long dunes and flat-topped sandstone mesas

void sculptWind(const WorldPlan& plan, Relief& relief) {
    HeightField& h = relief.height;
    Rng rng(404);
    const Noise swell(41, 1024), drift(42, 1024), height(43, 1024), outline(44, 1024);
    const float dirX = std::cos(0.45f), dirZ = std::sin(0.45f);
    forEachSample(h, [&](int x, int z, float& v) {
        const float t = (x * dirX + z * dirZ) / 9.5f + 1.1f * drift.fbm(x / 26.0f, z / 26.0f, 3);
        const float phase = t - std::floor(t);
        const float profile = phase < 0.72f ? smooth(0.0f, 0.72f, phase) : smooth(1.0f, 0.72f, phase);
        const float amp = 26.0f * (0.6f + 0.4f * height.fbm(x / 30.0f, z / 30.0f, 2));
        v = 98.0f + 22.0f * swell.fbm(x / 40.0f, z / 40.0f, 3) + amp * profile;
    });
    raiseRim(h, swell, 10.0f, 60.0f);
    relief.ways = linkPoints(planSpots(plan), 3.0f, rng);
    layTrail(plan, relief);

    std::vector<Spot> taken;
    {
        std::vector<GroundStroke> marks;
        raiseFlightMesas(plan, relief, marks);
        raiseLoneSpire(plan, relief, marks);
        for (const auto& m : marks) taken.push_back({m.ax, m.az});
    }
    auto mesa = [&](Spot c, float radius, float top) {
        forEachNear(h, c.x, c.z, radius * 1.4f + 4.0f, [&](int x, int z, float& v) {
            const float r = radius * (1.0f + 0.2f * outline.fbm(x / 5.0f, z / 5.0f, 2));
            const float t = r - std::hypot(x - c.x, z - c.z);
            const float wall = smooth(-0.3f, 1.2f, t);
            const float talus = 10.0f * smooth(-3.5f, 0.0f, t) * (1.0f - wall);
            const float cap = top + 5.0f * outline.fbm(x / 4.0f + 30, z / 4.0f, 2);
            v = lerp(v + talus, std::max(v, cap), wall);
            relief.rock.at(x, z) = std::max(relief.rock.at(x, z), std::max(wall, 0.35f * talus / 10.0f));
        });
    };
    const Spot start = toGrid(plan, plan.start);
    for (int placed = 0; placed < 9; ++placed) {
        const float radius = placed == 0 ? 7.0f : rng.range(4.5f, 9.0f);
        Spot s;
        // The first mesa rises near the start, in sight of the opening flight.
        if (!(placed == 0 && findPlace(rng, relief.ways, taken, radius * 1.3f + 2.0f, 0.0f, s, 8.0f, &start, 22.0f)) &&
            !findPlace(rng, relief.ways, taken, radius * 1.3f + 2.0f, radius + 8.0f, s, 8.0f))
            break;
        const float top = std::min(h.sample(s.x, s.z) + rng.range(75.0f, 105.0f), 212.0f);
        mesa(s, radius, top);
        if (radius > 6.0f && rng.uniform() < 0.6f)
            mesa({s.x + rng.range(-1.5f, 1.5f), s.z + rng.range(-1.5f, 1.5f)}, radius * 0.5f, top + 28.0f);
        taken.push_back(s);
    }
    // Hoodoos: slim pillars left standing by the wind.
    for (int placed = 0; placed < 14; ++placed) {
        const float radius = rng.range(1.2f, 1.9f);
        Spot s;
        if (!findPlace(rng, relief.ways, taken, radius * 1.4f + 1.5f, 3.0f, s)) break;
        forEachNear(h, s.x, s.z, radius * 1.3f, [&](int x, int z, float& v) {
            const float t = 1.0f - std::hypot(x - s.x, z - s.z) / radius;
            if (t <= 0) return;
            v += 70.0f * std::pow(t, 0.6f);
            relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.2f, t));
        });
        taken.push_back(s);
    }
    carveTrailValley(relief, 14.0f, 7.0f);
}

// ---- fire: black volcanic ridges around lava basins, and a volcano

void sculptFire(const WorldPlan& plan, Relief& relief) {
    HeightField& h = relief.height;
    Rng rng(505);
    const Noise ash(51, 1024), basin(52, 1024), rim(53, 1024), rock(54, 1024);
    forEachSample(h, [&](int x, int z, float& v) {
        v = 128.0f + 14.0f * ash.fbm(x / 26.0f, z / 26.0f, 4) + 5.0f * ash.fbm(x / 6.0f + 70, z / 6.0f, 3);
    });
    raiseRim(h, rock, 11.0f, 100.0f);
    relief.ways = linkPoints(planSpots(plan), 3.0f, rng);
    keepFlightClear(relief.ways, toGrid(plan, plan.start), 40.0f, 200.0f);
    const MarkedTrail trail = markedTrail(plan);
    reserveTrail(trail, relief);
    std::vector<Spot> taken;

    // The volcano: a wide cone with a lava crater, in the emptiest corner it finds.
    {
        const float radius = 15.0f;
        Spot s;
        if (findPlace(rng, relief.ways, taken, radius + 1.0f, 0.0f, s, 14.0f)) {
            forEachNear(h, s.x, s.z, radius + 2.0f, [&](int x, int z, float& v) {
                const float d = std::hypot(x - s.x, z - s.z) * (1.0f + 0.12f * rim.at(x / 4.0f, z / 4.0f));
                const float cone = smooth(radius, 3.5f, d);
                const float crater = smooth(3.0f, 4.5f, d);
                v += 115.0f * cone * (0.55f + 0.45f * crater) + 6.0f * cone * rock.fbm(x / 2.0f, z / 2.0f, 2);
                relief.rock.at(x, z) = std::max(relief.rock.at(x, z), 0.8f * smooth(0.1f, 0.6f, cone));
            });
            relief.places.push_back({s.x, s.z, s.x, s.z, 3.6f});
            taken.push_back(s);
        }
    }
    // Lava basins, each ringed by a low broken rim of black rock that the play
    // camera sees over.
    const Spot start = toGrid(plan, plan.start);
    for (int placed = 0; placed < 10; ++placed) {
        const float radius = placed == 0 ? 6.0f : rng.range(5.5f, 10.0f);
        Spot s;
        // The first basin glows near the start.
        if (!(placed == 0 && findPlace(rng, relief.ways, taken, radius * 1.7f + 1.0f, 0.0f, s, 10.0f, &start, 24.0f)) &&
            !findPlace(rng, relief.ways, taken, radius * 1.7f + 1.0f, radius * 1.6f + 6.0f, s, 10.0f))
            break;
        const float wallRise = rng.range(28.0f, 44.0f);
        forEachNear(h, s.x, s.z, radius * 1.8f, [&](int x, int z, float& v) {
            const float d = std::hypot(x - s.x, z - s.z) / (radius * (1.0f + 0.2f * basin.at(x / 4.0f, z / 4.0f)));
            const float floorLevel = 72.0f + 6.0f * basin.fbm(x / 5.0f, z / 5.0f, 2);
            v = lerp(v, floorLevel, smooth(1.0f, 0.6f, d));
            const float angle = std::atan2(z - s.z, x - s.x);
            const float arc = smooth(0.0f, 0.3f, rim.at(std::cos(angle) * 2.2f + s.x, std::sin(angle) * 2.2f + s.z));
            const float bump = std::max(0.0f, 1.0f - std::fabs(d - 1.28f) / 0.28f);
            v += bump * arc * wallRise * (0.8f + 0.3f * rock.at(x / 2.0f, z / 2.0f));
            relief.rock.at(x, z) = std::max(relief.rock.at(x, z), smooth(0.0f, 0.3f, bump * arc));
        });
        taken.push_back(s);
    }
    scatterRock(relief, rock, rng, relief.ways, 7, 6, 100.0f, 110.0f, taken);
    shapeFireTrail(plan, trail, relief);
}

}  // namespace

float GroundStroke::distance(float x, float z) const {
    const float lx = bx - ax, lz = bz - az, len2 = lx * lx + lz * lz;
    const float u = len2 > 0 ? std::clamp(((x - ax) * lx + (z - az) * lz) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (ax + u * lx), z - (az + u * lz));
}

Relief sculptRelief(const WorldPlan& plan) {
    Relief relief;
    switch (plan.kind) {
    case WorldKind::Town:
        sculptTown(plan, relief);
        break;
    case WorldKind::Earth:
        sculptEarth(plan, relief);
        break;
    case WorldKind::Water:
        sculptWater(plan, relief);
        break;
    case WorldKind::Wind:
        sculptWind(plan, relief);
        break;
    case WorldKind::Fire:
        sculptFire(plan, relief);
        break;
    }
    HeightField& h = relief.height;
    h.quantize();

    // Keep every way and open place walkable: no step along them is steeper than
    // the creatures climb (whole levels, so the picture holds exactly this).
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(h.width()) * h.depth(), 0);
    const Spot centre = toGrid(plan, plan.start);
    for (int z = 0; z < h.depth(); ++z)
        for (int x = 0; x < h.width(); ++x) {
            bool keep = plan.kind == WorldKind::Town && std::hypot(x - centre.x, z - centre.z) < 27.0f;
            for (const auto& w : relief.ways) keep = keep || w.distance(x, z) <= w.radius + 1.0f;
            for (const auto& p : relief.places)
                keep = keep || (plan.kind == WorldKind::Town && p.distance(x, z) <= p.radius + 1.0f);
            for (const auto& b : relief.buildings) keep = keep && !b.covers(x, z);
            for (const auto& s : relief.stones) keep = keep && (x != s.ax || z != s.az);
            keep = keep && relief.townWall.at(x, z) == 0.0f;
            mask[static_cast<std::size_t>(z) * h.width() + x] = keep ? 1 : 0;
        }
    h.limitSteps(mask, std::floor(plan.walkableStep()) - 1.0f);
    return relief;
}

}  // namespace gen
