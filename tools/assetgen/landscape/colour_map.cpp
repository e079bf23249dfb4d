// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/colour_map.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "landscape/marked_trail.h"
#include "landscape/noise.h"
#include "landscape/water_fire_paint.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour scale(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x27D4EB2Du ^ static_cast<std::uint32_t>(y) * 0x165667B1u ^
                      seed * 0x9E3779B9u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// What the painter knows about one pixel's ground.
struct Ground {
    float x, z;    // grid coordinates
    float height;  // heightmap levels
    float steep;   // rise per grid step as a share of the walkable limit (1 = limit)
    float cavity;  // height above the neighbourhood's mean (negative in hollows)
    float rock;    // share of bare rock: steep ground or a rock shape
    int px, py;    // pixel
};

// Per-sample fields the painter interpolates.
struct Fields {
    HeightField height;
    HeightField steep;
    HeightField cavity;
    HeightField rock;
    Fields(const HeightField& h, const HeightField& rockShare, float walkStep)
        : height(h), steep(h.width(), h.depth()), cavity(h.width(), h.depth()), rock(rockShare) {
        const int w = h.width(), d = h.depth();
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x) {
                steep.at(x, z) = h.steepness(x, z) / walkStep;
                float sum = 0;
                int n = 0;
                for (int dz = -4; dz <= 4; ++dz)
                    for (int dx = -4; dx <= 4; ++dx) {
                        const int nx = std::clamp(x + dx, 0, w - 1), nz = std::clamp(z + dz, 0, d - 1);
                        sum += h.at(nx, nz);
                        ++n;
                    }
                cavity.at(x, z) = h.at(x, z) - sum / n;
            }
    }
};

// ---- town

// The elements' colours, as bright as the map holds them, in the symbols'
// order: earth gold, wind turquoise, water blue, fire red. They appear
// nowhere else in the town.
const Colour kSymbolColours[4] = {{1.0f, 0.76f, 0.08f},
                                  {0.22f, 0.90f, 0.92f},
                                  {0.10f, 0.30f, 1.0f},
                                  {1.0f, 0.22f, 0.05f}};

// Where a stop on a pad enters its world, world units from the pad's middle:
// the wizard's sphere (radius 3.5, standing that far above the ground) meets
// the symbol's trigger (radius 2 on the ground) this far out, less the unit
// short of a clicked point at which a walk ends.
const float kPadDisc = std::sqrt(5.5f * 5.5f - 3.5f * 3.5f) - 1.0f;
const float kPadRim = 1.0f;

// How far a pixel lies outside a rectangle of samples, per axis.
float outside(float v, int lo, int hi) { return std::max({lo - v, v - hi, 0.0f}); }

// Roofs and walls of the town's terraces, and the shadows they cast to the
// south-east. The walls climb over the two cells round a terrace's roof, in
// level courses, so that nothing on them runs straight up a steep cell.
Colour paintBuildings(const Relief& relief, const Ground& g, Colour c) {
    static const Colour roofs[3] = {{0.52f, 0.33f, 0.26f}, {0.46f, 0.29f, 0.24f}, {0.36f, 0.38f, 0.44f}};
    static const Colour walls[3] = {{0.82f, 0.78f, 0.68f}, {0.72f, 0.64f, 0.52f}, {0.77f, 0.72f, 0.60f}};
    const Building* house = nullptr;  // the house of the terrace nearest along it
    float wall = 0.0f, shadow = 1e9f;
    for (const auto& b : relief.buildings) {
        const float ox = outside(g.x, b.tx0, b.tx1), oz = outside(g.z, b.tz0, b.tz1);
        const float along = b.ridgeX ? g.x : g.z;
        const int lo = b.ridgeX ? b.x0 : b.z0, hi = b.ridgeX ? b.x1 : b.z1;
        const int first = b.ridgeX ? b.tx0 : b.tz0, last = b.ridgeX ? b.tx1 : b.tz1;
        const bool mine = (lo == first || along >= lo - 0.5f) && (hi == last || along <= hi + 0.5f);
        if (std::max(ox, oz) < 2.0f && mine) {
            house = &b;
            wall = std::max(ox, oz);
            break;
        }
        // Shadow: the terrace stands between this ground and the light from the north-west.
        const float reach = (b.eave + b.ridge * 0.5f) * 0.12f;
        const float sx = outside(g.x - 0.55f * reach, b.tx0, b.tx1), sz = outside(g.z - 0.42f * reach, b.tz0, b.tz1);
        if (g.x > b.tx1 + 2 || g.z > b.tz1 + 2) shadow = std::min(shadow, std::max(sx, sz));
    }
    if (!house) return shadow < 2.0f ? scale(c, 0.62f + 0.1f * shadow) : c;
    const Building& b = *house;
    if (wall > 0.0f) {
        // Limewash over a stone plinth, a dark beam under the eaves.
        const float up = 1.0f - wall / 2.0f;
        Colour w = scale(walls[b.tone], 0.95f + 0.05f * std::sin(up * 2.0f * kPi * 3.0f));
        w = mix(w, {0.50f, 0.47f, 0.42f}, smooth(0.3f, 0.2f, up));
        return mix(w, {0.30f, 0.24f, 0.20f}, smooth(0.88f, 0.95f, up));
    }
    // Roofs: tile courses parallel to the ridge, a dark ridge cap and eaves.
    const float mx = (b.x0 + b.x1) / 2.0f, mz = (b.z0 + b.z1) / 2.0f;
    const float hx = std::max(0.5f, (b.x1 - b.x0) / 2.0f), hz = std::max(0.5f, (b.z1 - b.z0) / 2.0f);
    const float across = b.ridgeX ? std::fabs(g.z - mz) : std::fabs(g.x - mx), half = b.ridgeX ? hz : hx;
    const float along = b.ridgeX ? g.x : g.z;
    Colour roof = scale(roofs[b.tone], 0.92f + 0.1f * std::sin(across * 2.0f * kPi / 1.5f));
    roof = scale(roof, 0.95f + 0.08f * hash01(static_cast<int>(std::floor(along * 2.0f)),
                                              static_cast<int>(std::floor(across / 0.75f)), 23 + b.tone));
    if (across < 0.3f) roof = scale(roof, 0.75f);
    if (across > half - 0.2f) roof = scale(roof, 0.8f);
    return roof;
}

// A symbol's pad: a solid disc in the element's colour out to where a stop
// enters the world, a dark rim, then pale paving with a fine ring in the
// element's colour that fades into the road. `d` in world units.
Colour paintPad(Colour c, float d, float reach, Colour element, float grain) {
    if (d < kPadDisc) return scale(element, 0.96f + 0.04f * grain);
    if (d < kPadDisc + kPadRim) return mix({0.08f, 0.07f, 0.07f}, element, 0.12f);
    Colour stone = mix({0.76f, 0.74f, 0.68f}, {0.84f, 0.82f, 0.76f}, grain);
    if (d > 7.0f && d < 8.0f) stone = mix(stone, element, 0.6f);
    return mix(c, stone, smooth(reach, kPadDisc + kPadRim + 1.0f, d));
}

// A standing stone in the element's colour, over the four cells its faces
// span, a little darker towards the foot. `dx`, `dz` from its sample, grid units.
Colour paintStone(Colour c, float dx, float dz, Colour element, float grain) {
    const float d = std::max(std::fabs(dx), std::fabs(dz));
    if (d >= 1.1f) return c;
    const Colour stone = scale(element, (0.92f + 0.08f * grain) * (1.0f - 0.15f * smooth(0.5f, 1.0f, d)));
    return mix(c, stone, smooth(1.1f, 1.0f, d));
}

Colour paintTown(const WorldPlan& plan, const Relief& relief, const Ground& g) {
    static const Noise n(61, 1024), m(62, 1024), fields(63, 1024), trees(64, 1024);
    const float cx = plan.start.x / plan.scaleX, cz = plan.start.z / plan.scaleZ;
    const float r = std::hypot(g.x - cx, g.z - cz);

    // Meadow: soft sage greens, greener in hollows, paler on the rises, speckled with flowers.
    const float lush = 0.5f + 0.5f * n.fbm(g.x / 7.0f, g.z / 7.0f, 4);
    Colour c = mix({0.40f, 0.54f, 0.29f}, {0.53f, 0.63f, 0.36f}, lush);
    c = mix(c, {0.33f, 0.47f, 0.25f}, smooth(0.0f, -6.0f, g.cavity) * 0.6f);
    const float hill = smooth(70.0f, 200.0f, g.height);
    c = mix(c, {0.50f, 0.53f, 0.36f}, hill * 0.8f);  // heath on the hill tops
    const float fleck = hash01(g.px, g.py, 7);
    if (fleck > 0.985f) c = mix(c, fleck > 0.993f ? Colour{0.92f, 0.88f, 0.62f} : Colour{0.86f, 0.62f, 0.70f}, 0.7f);

    float road = 1e9f, trail = 1e9f;
    for (const auto& w : relief.ways) {
        const float d = w.distance(g.x, g.z) - w.radius;
        float& nearest = w.radius > 2.0f ? road : trail;  // roads are the wide ways
        nearest = std::min(nearest, d);
    }
    const float paved = std::min(road, r - 10.0f);

    // Fields in a ring around the town, each a patch of one crop with hedges between.
    if (r > 13.0f && r < 30.0f && paved > 2.5f && trail > 1.5f && g.steep < 0.6f) {
        float second = 0;
        std::uint32_t id = 0;
        const float first = fields.cellular(g.x / 7.0f, g.z / 7.0f, &second, &id);
        const int crop = static_cast<int>(id % 5);
        const float angle = static_cast<float>((id >> 8) % 180) * kPi / 180.0f;
        const float furrow = 0.5f +
                             0.5f * std::sin((g.x * std::cos(angle) + g.z * std::sin(angle)) * 2.0f * kPi / 0.9f);
        const Colour cropColour[5] = {
            {0.74f, 0.67f, 0.38f}, {0.47f, 0.60f, 0.28f}, {0.52f, 0.42f, 0.31f}, c, {0.62f, 0.64f, 0.33f}};
        const float inField = smooth(26.0f, 23.0f, r) * smooth(13.0f, 15.0f, r);
        Colour f = scale(cropColour[crop], 0.93f + 0.1f * furrow);
        c = mix(c, f, inField * (crop == 3 ? 0.0f : 1.0f));
        if (second - first < 0.07f && inField > 0.3f) c = mix(c, {0.22f, 0.36f, 0.18f}, 0.85f);  // hedges
    }
    // Trees: lone ones in the meadows, woods on the lower hills.
    {
        float second = 0;
        std::uint32_t id = 0;
        const float d = trees.cellular(g.x / 2.2f, g.z / 2.2f, &second, &id);
        const float density = std::clamp(0.08f + 0.7f * smooth(22.0f, 40.0f, r) * (1.0f - hill * 0.8f), 0.0f, 1.0f);
        const bool open = paved > 1.5f && trail > 1.0f && g.steep < 0.8f && (r < 13.0f || r > 26.0f);
        if (open && static_cast<float>(id % 1000) / 1000.0f < density && d < 0.42f) {
            const float shade = 1.0f - d / 0.42f;
            c = mix(c, {0.17f + 0.1f * shade, 0.31f + 0.12f * shade, 0.16f + 0.05f * shade},
                    smooth(0.0f, 0.15f, shade) * 0.95f);
        }
    }
    // Rock on the steep hill faces, in level strata: its shades change with
    // height, so a face stretched up a steep cell shows bands, not streaks.
    {
        const float strata = g.height / 9.0f + 0.6f * m.at(g.x / 6.0f, g.z / 6.0f);
        const float band = 0.5f + 0.5f * std::sin(strata * 2.0f * kPi);
        c = mix(c, mix({0.52f, 0.53f, 0.49f}, {0.64f, 0.64f, 0.60f}, band), smooth(0.95f, 1.35f, g.steep));
    }

    // Trails: trodden earth.
    c = mix(c, mix({0.60f, 0.53f, 0.40f}, {0.68f, 0.61f, 0.47f}, hash01(g.px, g.py, 9)), smooth(0.3f, -0.3f, trail));
    // Roads: gravel with a darker verge.
    {
        const Colour gravel =
            mix({0.63f, 0.58f, 0.48f}, {0.72f, 0.67f, 0.56f}, 0.5f + 0.5f * m.at(g.x * 1.5f, g.z * 1.5f));
        c = mix(c, {0.36f, 0.42f, 0.26f}, smooth(0.8f, 0.0f, road) * 0.5f);
        c = mix(c, scale(gravel, 0.92f + 0.12f * hash01(g.px, g.py, 11)), smooth(0.25f, -0.25f, road));
    }
    // Hedges along both sides of the roads between the plaza and the pads.
    {
        float pad = 1e9f;
        for (std::size_t i = 1; i < relief.places.size(); ++i)
            pad = std::min(pad,
                           std::hypot(g.x - relief.places[i].ax, g.z - relief.places[i].az) - relief.places[i].radius);
        const float hedge = smooth(0.3f, 0.45f, road) * smooth(0.95f, 0.8f, road) * smooth(10.5f, 12.0f, r) *
                            smooth(0.5f, 1.5f, pad);
        const Colour leaves = mix({0.16f, 0.30f, 0.14f}, {0.26f, 0.42f, 0.20f},
                                  smooth(0.8f, 0.55f, road) * 0.7f + 0.3f * hash01(g.px, g.py, 12));
        c = mix(c, leaves, hedge);
    }
    // Symbol pads, and the standing stone beside each.
    for (std::size_t i = 1; i < relief.places.size() && i <= 4; ++i) {
        const auto& p = relief.places[i];
        const float d = std::hypot(g.x - p.ax, g.z - p.az) * plan.scaleX;
        if (d < (p.radius + 0.2f) * plan.scaleX)
            c = paintPad(c, d, (p.radius + 0.2f) * plan.scaleX, kSymbolColours[i - 1], hash01(g.px, g.py, 13));
    }
    for (std::size_t i = 0; i < relief.stones.size() && i < 4; ++i)
        c = paintStone(c, g.x - relief.stones[i].ax, g.z - relief.stones[i].az, kSymbolColours[i],
                       hash01(g.px, g.py, 14));
    // The ring wall: grey stone in level courses, a paler walk along its top.
    {
        const float wall = relief.townWall.sample(g.x, g.z);
        const float course = std::floor(g.height / 3.0f);
        Colour stone = scale(mix({0.56f, 0.54f, 0.50f}, {0.66f, 0.63f, 0.58f}, hash01(static_cast<int>(course), 0, 29)),
                             0.96f + 0.05f * m.at(g.x * 2.0f, g.z * 2.0f));
        if (g.steep < 0.8f) stone = scale(stone, 1.1f);
        c = mix(c, stone, smooth(0.05f, 0.3f, wall));
    }
    c = paintBuildings(relief, g, c);
    // The plaza: rings of large flagstones with soft worn joints, a dark kerb,
    // and a star inlaid where the wizard starts.
    if (r < 10.3f) {
        const float width = 3.0f, length = 3.8f;  // heightmap cells
        const float ring = std::floor(r / width);
        const float angle = std::atan2(g.z - cz, g.x - cx) + kPi;
        const float perStone = std::max(1.0f, std::floor(2.0f * kPi * (ring + 0.5f) * width / length));
        const float seg = angle / (2.0f * kPi) * perStone + ring * 0.37f;
        const float fr = r / width - ring, fs = seg - std::floor(seg);
        const float tone = hash01(static_cast<int>(ring), static_cast<int>(std::floor(seg)), 17);
        Colour stone = mix({0.68f, 0.65f, 0.59f}, {0.78f, 0.75f, 0.68f}, tone);
        stone = scale(stone, 0.96f + 0.06f * m.at(g.x * 1.2f, g.z * 1.2f));
        const float joint =
            std::min(std::min(fr, 1.0f - fr) * width, std::min(fs, 1.0f - fs) * 2.0f * kPi * r / perStone);
        stone = mix(scale(stone, 0.86f), stone, smooth(0.05f, 0.5f, joint));
        // The star: eight points around the centre.
        const float star = 2.8f * (0.55f + 0.45f * std::pow(std::fabs(std::cos(angle * 4.0f)), 6.0f));
        if (r < star)
            stone = mix({0.84f, 0.80f, 0.66f}, {0.78f, 0.71f, 0.54f},
                        std::fmod(angle * 4.0f / kPi, 1.0f) < 0.5f ? 0.0f : 1.0f);
        if (r > 3.0f && r < 3.4f) stone = mix(stone, {0.46f, 0.47f, 0.48f}, 0.6f);
        if (r > 9.5f) stone = {0.50f, 0.49f, 0.46f};
        c = mix(c, stone, smooth(10.3f, 10.0f, r));
    }
    return c;
}

// ---- earth

// Boulders scattered round a monster's point, 2.5 to 9 cells out: how much
// of this pixel a boulder covers (0..1) and its shading.
float boulderField(const WorldPlan& plan, const Ground& g, const Noise& stones, float* shade) {
    float near = 1e9f;
    for (const auto& m : plan.monsters)
        near = std::min(near, std::hypot(g.x - m.x / plan.scaleX, g.z - m.z / plan.scaleZ));
    const float density = smooth(2.0f, 3.0f, near) * smooth(10.0f, 6.0f, near);
    if (density <= 0.0f) return 0.0f;
    float second = 0;
    std::uint32_t id = 0;
    const float d = stones.cellular(g.x / 1.4f, g.z / 1.4f, &second, &id);
    const float size = 0.25f + 0.2f * static_cast<float>((id >> 8) % 100) / 100.0f;
    if (static_cast<float>(id % 1000) / 1000.0f > 0.4f * density || d > size) return 0.0f;
    *shade = 1.0f - d / size;
    return smooth(0.0f, 0.06f, size - d);
}

Colour paintEarth(const WorldPlan& plan, const Ground& g) {
    static const Noise n(71, 1024), m(72, 1024), s(73, 1024), stones(74, 1024);
    // Sun-baked ochre soil with patches of darker brown earth and dry grass.
    const float soil = 0.5f + 0.5f * n.fbm(g.x / 9.0f, g.z / 9.0f, 4);
    const float up = smooth(60.0f, 150.0f, g.height);
    Colour c = mix({0.80f, 0.60f, 0.32f}, {0.86f, 0.70f, 0.40f}, soil);
    c = mix(c, {0.56f, 0.38f, 0.22f}, smooth(0.1f, 0.5f, m.fbm(g.x / 5.0f, g.z / 5.0f, 3)) * 0.7f);
    c = mix(c, {0.74f, 0.70f, 0.40f}, up * 0.5f);
    c = mix(c, {0.60f, 0.44f, 0.26f}, smooth(0.0f, -8.0f, g.cavity) * 0.6f);
    // Soil mixed from one texel to the next and in patches a little larger,
    // and wide cracks where it dried: no stretch of ground like the next, so
    // the detail map's repeat does not show.
    c = scale(c, 0.8f + 0.28f * hash01(g.px, g.py, 24) + 0.12f * (0.5f + 0.5f * s.at(g.x / 0.8f + 50.0f, g.z / 0.8f)));
    if (g.steep < 0.5f) c = scale(c, 1.0f - 0.22f * smooth(0.93f, 0.98f, n.ridged(g.x / 2.5f + 20.0f, g.z / 2.5f, 2)));
    // Tufts of dry grass and scrub, in clumps and scattered blades.
    float second = 0;
    std::uint32_t id = 0;
    const float d = s.cellular(g.x / 1.1f, g.z / 1.1f, &second, &id);
    if (id % 5 == 0 && d < 0.3f && g.steep < 0.55f) c = mix(c, {0.52f, 0.50f, 0.24f}, 0.7f * smooth(0.3f, 0.12f, d));
    if (hash01(g.px, g.py, 25) > 0.93f && g.steep < 0.55f) c = mix(c, {0.58f, 0.55f, 0.28f}, 0.6f);
    // Bare red-brown earth where it steepens, then warm rock in tilted strata.
    c = mix(c, mix({0.62f, 0.40f, 0.26f}, {0.70f, 0.47f, 0.30f}, hash01(g.px, g.py, 22)),
            smooth(0.45f, 0.75f, g.steep) * 0.8f);
    const float layer = g.height * 0.12f + g.x * 0.05f - g.z * 0.03f + 1.5f * m.fbm(g.x / 6.0f, g.z / 6.0f, 2);
    const Colour bands[4] = {{0.70f, 0.48f, 0.32f},
                             {0.56f, 0.38f, 0.28f},
                             {0.80f, 0.62f, 0.44f},
                             {0.48f, 0.33f, 0.25f}};
    const int band = static_cast<int>(std::floor(layer)) & 3;
    const Colour rock = scale(mix(bands[band], bands[(band + 1) & 3], smooth(0.75f, 1.0f, layer - std::floor(layer))),
                              0.9f + 0.2f * hash01(g.px, g.py, 23));
    c = mix(c, rock, g.rock);
    // Fields of dark boulders round the monsters' places.
    float shade = 0;
    const float boulder = boulderField(plan, g, stones, &shade);
    if (boulder > 0) c = mix(c, mix({0.46f, 0.40f, 0.34f}, {0.78f, 0.70f, 0.60f}, shade), boulder);
    return c;
}

// ---- water

Colour paintWater(const WorldPlan& plan, const Ground& g) {
    static const Noise n(81, 1024), m(82, 1024), weed(83, 1024);
    const float layer = plan.layerLevel;
    const float depth = layer - g.height;
    // The sea floor: pale sand in the shallows, teal and then deep blue-green below.
    Colour bed = mix({0.50f, 0.60f, 0.56f}, {0.16f, 0.34f, 0.42f}, smooth(2.0f, 24.0f, depth));
    bed = mix(bed, {0.10f, 0.24f, 0.34f}, smooth(20.0f, 34.0f, depth));
    bed = scale(bed, 0.92f + 0.1f * (0.5f +
                                     0.5f * std::sin((g.x + 0.8f * g.z) * 3.1f + 3.0f * n.at(g.x / 4.0f, g.z / 4.0f))));
    const float kelp = weed.fbm(g.x / 5.0f, g.z / 5.0f, 4);
    bed = mix(bed, {0.12f, 0.32f, 0.22f}, smooth(0.15f, 0.45f, kelp) * smooth(4.0f, 12.0f, depth) * 0.8f);
    // Land: wet sand, dry beach, blue-green turf, rocky heads.
    Colour land = mix({0.80f, 0.76f, 0.60f}, {0.90f, 0.84f, 0.66f}, hash01(g.px, g.py, 31));
    const float turf = smooth(layer + 5.0f, layer + 12.0f, g.height + 4.0f * m.at(g.x / 3.0f, g.z / 3.0f));
    land = mix(land, mix({0.28f, 0.50f, 0.30f}, {0.40f, 0.60f, 0.35f}, 0.5f + 0.5f * n.fbm(g.x / 6.0f, g.z / 6.0f, 3)),
               turf);
    float second = 0;
    std::uint32_t id = 0;
    const float d = weed.cellular(g.x / 1.1f, g.z / 1.1f, &second, &id);
    if (id % 5 == 0 && d < 0.28f && turf > 0.8f && g.steep < 0.6f)
        land = mix(land, {0.16f, 0.36f, 0.20f}, 0.6f * smooth(0.28f, 0.12f, d));
    Colour c = mix(bed, land, smooth(-1.5f, 1.5f, -depth));
    if (std::fabs(depth) < 1.2f) c = mix(c, {0.90f, 0.95f, 0.98f}, 0.55f * (1.0f - std::fabs(depth) / 1.2f));  // surf
    const Colour rock = mix({0.40f, 0.44f, 0.52f}, {0.58f, 0.61f, 0.66f},
                            0.5f + 0.5f * std::sin(g.height * 0.3f + 2.0f * m.at(g.x / 2.0f, g.z / 2.0f)));
    c = mix(c, rock, g.rock);
    static const MarkedTrail trail = markedTrail(plan);
    float rgb[3] = {c.r, c.g, c.b};
    paintWaterTrail(trail, g.x, g.z, g.rock, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// ---- wind

Colour paintWind(const Ground& g) {
    static const Noise n(91, 1024), m(92, 1024), scrub(93, 1024);
    const float dirX = std::cos(0.45f), dirZ = std::sin(0.45f);
    Colour sand = mix({0.84f, 0.63f, 0.42f}, {0.94f, 0.76f, 0.54f}, 0.5f + 0.5f * n.fbm(g.x / 10.0f, g.z / 10.0f, 3));
    sand = mix(sand, {0.76f, 0.54f, 0.37f}, smooth(0.0f, -6.0f, g.cavity) * 0.5f);
    // Ripples across the wind.
    const float along = (g.x * dirX + g.z * dirZ) + 0.6f * m.at(g.x / 2.0f, g.z / 2.0f);
    sand = scale(sand, 0.96f + 0.04f * std::sin(along * 2.0f * kPi / 1.3f));
    // Grains of other colours drifted together, texel by texel.
    sand = scale(sand,
                 0.76f + 0.34f * hash01(g.px, g.py, 42) + 0.2f * (0.5f + 0.5f * m.at(g.x / 0.8f + 70.0f, g.z / 0.8f)));
    float second = 0;
    std::uint32_t id = 0;
    const float d = scrub.cellular(g.x / 1.3f, g.z / 1.3f, &second, &id);
    if (id % 9 == 0 && d < 0.2f && g.steep < 0.4f)
        sand = mix(sand, {0.50f, 0.45f, 0.29f}, 0.6f * smooth(0.2f, 0.08f, d));
    // Sandstone in bands where the mesas rise.
    const float band = g.height * 0.16f + 0.8f * m.fbm(g.x / 6.0f, g.z / 6.0f, 2);
    const Colour bands[4] = {{0.78f, 0.42f, 0.26f},
                             {0.88f, 0.58f, 0.36f},
                             {0.68f, 0.35f, 0.23f},
                             {0.91f, 0.68f, 0.46f}};
    const int bi = ((static_cast<int>(std::floor(band)) % 4) + 4) % 4;
    Colour stone = mix(bands[bi], bands[(bi + 1) % 4], smooth(0.7f, 1.0f, band - std::floor(band)));
    stone =
        mix(stone, {0.44f, 0.25f, 0.17f}, smooth(0.3f, 0.8f, n.ridged(g.x / 1.5f, g.z / 6.0f, 2)) * 0.4f);  // streaks
    Colour c = mix(sand, stone, std::max(smooth(0.55f, 0.9f, g.steep), g.rock));
    // Mesa tops: a paler crust.
    const float top = smooth(0.5f, 0.9f, g.rock) * (1.0f - smooth(0.3f, 0.6f, g.steep));
    Colour cap = mix({0.70f, 0.38f, 0.24f}, {0.80f, 0.50f, 0.32f}, 0.5f + 0.5f * n.fbm(g.x / 2.0f, g.z / 2.0f, 3));
    cap = scale(cap, 0.94f + 0.1f * hash01(g.px, g.py, 41));
    if (id % 5 == 1 && d < 0.25f) cap = mix(cap, {0.42f, 0.40f, 0.25f}, 0.7f);  // scrub on the tops
    c = mix(c, cap, top);
    return c;
}

// ---- fire

// A network of thin glowing cracks across the plains, and scattered embers: 0..1 of glow.
float plainGlow(const Noise& n, const Noise& m, const Ground& g) {
    const float crack = smooth(0.9f, 0.96f, n.ridged(g.x / 3.0f + 3.0f, g.z / 3.0f, 2)) *
                        smooth(-0.3f, 0.2f, m.fbm(g.x / 10.0f, g.z / 10.0f, 2));
    const float ember = hash01(g.px, g.py, 53) > 0.985f ? 0.6f + 0.4f * hash01(g.px, g.py, 54) : 0.0f;
    return std::max(crack, ember * smooth(0.0f, 0.4f, m.fbm(g.x / 4.0f + 9.0f, g.z / 4.0f, 2)));
}

Colour paintFire(const WorldPlan& plan, const Relief& relief, const Ground& g, float* glow) {
    static const Noise n(101, 1024), m(102, 1024), crust(103, 1024);
    const float layer = plan.layerLevel;
    // Plains of dark basalt and cinders, a little warmer where old ash lies.
    Colour plain = mix({0.11f, 0.10f, 0.10f}, {0.24f, 0.20f, 0.18f}, 0.5f + 0.5f * n.fbm(g.x / 8.0f, g.z / 8.0f, 4));
    plain = scale(plain, 0.85f + 0.3f * hash01(g.px, g.py, 51));
    const float ash = smooth(0.3f, 0.7f, m.fbm(g.x / 14.0f + 5.0f, g.z / 14.0f, 4));
    plain = mix(plain, {0.34f, 0.29f, 0.25f}, ash * 0.5f * (1.0f - smooth(0.3f, 0.6f, g.steep)));
    // Black basalt on the ridges, split by glowing seams.
    Colour basalt = mix({0.06f, 0.05f, 0.05f}, {0.16f, 0.14f, 0.13f},
                        hash01(g.px, g.py, 52) * 0.5f + 0.5f * (0.5f + 0.5f * n.at(g.x, g.z)));
    const float seam = smooth(0.93f, 0.985f, n.ridged(g.x / 4.0f, g.z / 4.0f, 2));
    basalt = mix(basalt, {0.95f, 0.36f, 0.08f}, seam * 0.8f);
    Colour c = mix(plain, basalt, smooth(0.45f, 0.8f, g.steep) * 0.7f + smooth(150.0f, 190.0f, g.height) * 0.3f);
    c = mix(c, basalt, std::max(smooth(0.7f, 0.95f, g.steep), g.rock));
    const float cracks = plainGlow(n, m, g) * (1.0f - smooth(0.5f, 0.9f, g.steep));
    c = mix(c, {1.0f, 0.45f, 0.10f}, cracks * 0.75f);
    // Lava below the layer, in the volcano's crater too: a dark cooling crust
    // split by bright seams, so a phoenix over it still stands out.
    float lavaShare = smooth(layer + 2.0f, layer - 1.0f, g.height);
    for (const auto& p : relief.places)
        lavaShare = std::max(lavaShare, smooth(p.radius, p.radius - 0.8f, std::hypot(g.x - p.ax, g.z - p.az)));
    float second = 0;
    const float first = crust.cellular(g.x / 2.5f, g.z / 2.5f, &second);
    const float crack = smooth(0.16f, 0.02f, second - first);
    Colour lava = mix({0.16f, 0.06f, 0.04f}, {0.30f, 0.10f, 0.05f}, 0.5f + 0.5f * n.at(g.x / 2.0f, g.z / 2.0f));
    lava = mix(lava, {1.0f, 0.62f, 0.16f}, crack);
    // A red glow along the lava's shore.
    const float shore = smooth(layer + 8.0f, layer + 1.0f, g.height) * (1.0f - lavaShare);
    c = mix(c, {0.45f, 0.14f, 0.06f}, shore * 0.5f);
    c = mix(c, lava, lavaShare);
    *glow = std::max(lavaShare * crack, cracks);
    static const MarkedTrail trail = markedTrail(plan);
    float rgb[3] = {c.r, c.g, c.b};
    paintFireTrail(trail, g.x, g.z, g.rock, rgb, glow);
    return {rgb[0], rgb[1], rgb[2]};
}

}  // namespace

RgbImage paintColourMap(const WorldPlan& plan, const Relief& relief, int size) {
    const Fields fields(relief.height, relief.rock, plan.walkableStep());
    RgbImage image(size, size);
    const float cells = static_cast<float>(relief.height.width()) / size;
    // Light from the north-west, a little above the horizon's middle.
    const float lx = -0.55f, ly = 0.72f, lz = -0.42f;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Ground g;
            g.x = (px + 0.5f) * cells;
            g.z = (py + 0.5f) * cells;
            g.px = px;
            g.py = py;
            g.height = fields.height.sample(g.x, g.z);
            g.steep = fields.steep.sample(g.x, g.z);
            g.cavity = fields.cavity.sample(g.x, g.z);
            g.rock = std::max(smooth(0.7f, 1.0f, g.steep), fields.rock.sample(g.x, g.z));
            float glow = 0;
            Colour c{0, 0, 0};
            switch (plan.kind) {
            case WorldKind::Town:
                c = paintTown(plan, relief, g);
                break;
            case WorldKind::Earth:
                c = paintEarth(plan, g);
                break;
            case WorldKind::Water:
                c = paintWater(plan, g);
                break;
            case WorldKind::Wind:
                c = paintWind(g);
                break;
            case WorldKind::Fire:
                c = paintFire(plan, relief, g, &glow);
                break;
            }
            // Baked light from the slope, in world units.
            const float dx = (fields.height.sample(g.x + 0.5f, g.z) - fields.height.sample(g.x - 0.5f, g.z)) *
                             plan.scaleY / plan.scaleX;
            const float dz = (fields.height.sample(g.x, g.z + 0.5f) - fields.height.sample(g.x, g.z - 0.5f)) *
                             plan.scaleY / plan.scaleZ;
            const float len = std::sqrt(dx * dx + 1.0f + dz * dz);
            const float lit = std::max(0.0f, (-dx * lx + ly - dz * lz) / len);
            float shade = 0.5f + 0.5f * lit / ly;
            shade = shade + (1.0f - shade) * glow * 0.85f;
            c = scale(c, shade);
            image.set(px, py, static_cast<std::uint8_t>(std::clamp(c.r * 255.0f + 0.5f, 0.0f, 255.0f)),
                      static_cast<std::uint8_t>(std::clamp(c.g * 255.0f + 0.5f, 0.0f, 255.0f)),
                      static_cast<std::uint8_t>(std::clamp(c.b * 255.0f + 0.5f, 0.0f, 255.0f)));
        }
    paintTrailAndLandmarks(plan, relief, image);
    return image;
}

}  // namespace gen
