// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/world_marks.h"

#include <algorithm>
#include <cmath>

#include "landscape/noise.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// How far (x, z) stands outside the nearest way's band, in cells.
float wayClearance(const std::vector<GroundStroke>& ways, float x, float z) {
    float d = 1e9f;
    for (const auto& w : ways) d = std::min(d, w.distance(x, z) - w.radius);
    return d;
}

bool roomFor(const Relief& relief, const std::vector<GroundStroke>& taken, float x, float z, float radius) {
    const float margin = 8.0f + radius;
    if (x < margin || z < margin || x > 127 - margin || z > 127 - margin) return false;
    if (wayClearance(relief.ways, x, z) < radius * 1.3f + 2.0f) return false;
    for (const auto& t : taken)
        if (std::hypot(t.ax - x, t.az - z) < radius + t.radius + 2.0f) return false;
    return true;
}

// A mesa of `radius` cells at (x, z) on a broad walkable foot reaching
// `reach` cells beyond its wall: the foot lifts the top nearer the flight's
// camera while the wall above it stays low to the player.
void raiseDarkMesa(Relief& relief, const Noise& outline, float x, float z, float radius, float reach) {
    HeightField& h = relief.height;
    const float base = h.sample(x, z);
    for (int gz = 0; gz < h.depth(); ++gz)
        for (int gx = 0; gx < h.width(); ++gx) {
            const float r = radius * (1.0f + 0.15f * outline.fbm(gx / 5.0f, gz / 5.0f, 2));
            const float t = r - std::hypot(gx - x, gz - z);
            if (t < -reach) continue;
            const float foot = 110.0f * smooth(-reach, 0.0f, t);
            const float wall = smooth(-0.3f, 1.2f, t);
            const float talus = 6.0f * smooth(-4.0f, 0.0f, t) * (1.0f - wall);
            const float cap = base + 110.0f + 44.0f + 6.0f * outline.fbm(gx / 4.0f + 30, gz / 4.0f, 2);
            float& v = h.at(gx, gz);
            v += foot;
            v = v + talus + (std::max(v, cap) - v - talus) * wall;
            relief.rock.at(gx, gz) = std::max(relief.rock.at(gx, gz), wall);
        }
    relief.landmarks.push_back({Landmark::DarkMesa, x, z, radius * 1.1f});
}

}  // namespace

GroundStroke earthRavineLine(const WorldPlan& plan) {
    const WorldPoint s = plan.start, m = plan.monsters.front();
    const float cx = (s.x + m.x) / 2 / plan.scaleX, cz = (s.z + m.z) / 2 / plan.scaleZ;
    const float dx = m.x - s.x, dz = m.z - s.z, len = std::hypot(dx, dz);
    // Across the line from the start to the monster: short to the east,
    // where the trail goes round, long to the west.
    const float ax = dz / len, az = -dx / len;
    return {cx - ax * 5.0f, cz - az * 5.0f, cx + ax * 3.0f, cz + az * 3.0f, 3.0f};
}

void dropWaysAcross(Relief& relief, const GroundStroke& line, float room) {
    auto crosses = [&](const GroundStroke& w) {
        for (int i = 0; i <= 32; ++i) {
            const float t = i / 32.0f;
            if (line.distance(w.ax + (w.bx - w.ax) * t, w.az + (w.bz - w.az) * t) < room + w.radius) return true;
        }
        return false;
    };
    relief.ways.erase(std::remove_if(relief.ways.begin(), relief.ways.end(), crosses), relief.ways.end());
}

void cutRavine(Relief& relief, const GroundStroke& line, float depth, float walkStep) {
    HeightField& h = relief.height;
    const float lx = line.bx - line.ax, lz = line.bz - line.az, len = std::hypot(lx, lz);
    // Sheer walls that drop the whole depth within a cell and a quarter, far
    // steeper than a walker can climb on any heading, along the whole line
    // and at its east end; a floor between them that follows the ground; and
    // beyond the west end a ramp down at half the walkable step, so that
    // whoever finds himself on the floor can always walk out that way.
    const float wall = 1.25f, ramp = depth / (0.5f * walkStep);
    for (int z = 0; z < h.depth(); ++z)
        for (int x = 0; x < h.width(); ++x) {
            const float u = ((x - line.ax) * lx + (z - line.az) * lz) / len;
            const float v = std::fabs(((x - line.ax) * lz - (z - line.az) * lx) / len);
            if (u <= -ramp || u >= len || v >= line.radius) continue;
            const float across = std::clamp((line.radius - v) / wall, 0.0f, 1.0f);
            const float along = std::clamp((u + ramp) / ramp, 0.0f, 1.0f) * std::clamp((len - u) / wall, 0.0f, 1.0f);
            const float keep =
                smooth(1.0f, 3.0f, wayClearance(relief.ways, static_cast<float>(x), static_cast<float>(z)));
            const float cut = across * along * keep;
            h.at(x, z) -= depth * cut;
            // Stony soil on the floor and the ramp; the walls are bare rock
            // for their steepness.
            relief.rock.at(x, z) = std::max(relief.rock.at(x, z), 0.3f * cut);
        }
}

void raiseStoneRing(const WorldPlan& plan, Relief& relief) {
    const WorldPoint b = plan.monsters.back();
    const float cx = b.x / plan.scaleX, cz = b.z / plan.scaleZ;
    const int stones = 11;
    for (int i = 0; i < stones; ++i) {
        const float a = 2 * kPi * i / stones + 0.2f;
        const int x = static_cast<int>(std::lround(cx + std::cos(a) * 5.5f));
        const int z = static_cast<int>(std::lround(cz + std::sin(a) * 5.5f));
        // Gaps where the ways come in.
        if (wayClearance(relief.ways, static_cast<float>(x), static_cast<float>(z)) < 1.5f) continue;
        relief.height.at(x, z) += 78.0f + 10.0f * ((i * 7) % 3);
        relief.rock.at(x, z) = 1.0f;
        relief.landmarks.push_back({Landmark::StoneRing, static_cast<float>(x), static_cast<float>(z), 0.9f});
    }
}

void raiseFlightMesas(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken) {
    const Noise outline(45, 1024);
    const float sx = plan.start.x / plan.scaleX;
    // Every 7 cells along the flight's line, the largest mesa that finds
    // room, first to one side and then the other.
    const float px = 0.7071f, pz = -0.7071f;
    int side = 1;
    for (float d = sx + 12.0f; d <= 88.0f; d += 7.0f, side = -side) {
        bool placed = false;
        for (float radius : {7.5f, 6.0f, 4.5f}) {
            // The flight's camera looks at a point at the wizard's height
            // straight over the diagonal: the mesa's foot keeps off it.
            const float least = radius * 1.15f + (d < sx + 30.0f ? 10.0f : 8.0f);
            for (float off = least; off <= 20.0f && !placed; off += 1.0f)
                for (int s : {side, -side}) {
                    const float x = d + px * off * s, z = d + pz * off * s;
                    if (!roomFor(relief, taken, x, z, radius)) continue;
                    raiseDarkMesa(relief, outline, x, z, radius, std::min(10.0f, off - radius * 1.15f - 2.0f));
                    taken.push_back({x, z, x, z, radius});
                    placed = true;
                    break;
                }
            if (placed) break;
        }
    }
}

void raiseLoneSpire(const WorldPlan& plan, Relief& relief, std::vector<GroundStroke>& taken) {
    const WorldPoint b = plan.monsters.back();
    // Beyond the boss as the trail comes in, so that the trail points at it,
    // or as near that as the ways that meet at the boss leave room.
    const float cx = b.x / plan.scaleX, cz = b.z / plan.scaleZ, radius = 2.2f;
    float ahead = 0.0f;
    if (!relief.trail.empty()) {
        const GroundStroke& last = relief.trail.back();
        ahead = std::atan2(last.bz - last.az, last.bx - last.ax);
    }
    for (int k = 0; k < 48; ++k) {
        const int turn = (k % 16 + 1) / 2 * (k % 2 == 0 ? 1 : -1);  // 0, -1, 1, -2, 2, ...
        const float a = ahead + 2 * kPi * turn / 16, out = 6.0f + 1.5f * (k / 16);
        const float x = cx + std::cos(a) * out, z = cz + std::sin(a) * out;
        if (wayClearance(relief.ways, x, z) < radius * 1.3f + 0.5f) continue;
        HeightField& h = relief.height;
        for (int gz = static_cast<int>(z - 4); gz <= static_cast<int>(z + 4); ++gz)
            for (int gx = static_cast<int>(x - 4); gx <= static_cast<int>(x + 4); ++gx) {
                const float t = 1.0f - std::hypot(gx - x, gz - z) / radius;
                if (t <= 0) continue;
                float& v = h.at(gx, gz);
                v = std::min(255.0f, v + (254.0f - v) * std::pow(t, 0.45f));
                relief.rock.at(gx, gz) = 1.0f;
            }
        relief.landmarks.push_back({Landmark::LoneSpire, x, z, radius});
        taken.push_back({x, z, x, z, radius});
        return;
    }
}

}  // namespace gen
