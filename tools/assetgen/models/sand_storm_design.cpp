// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/sand_storm_design.h"

#include <algorithm>
#include <cmath>

#include "kit/rng.h"
#include "models/skin_painter.h"
#include "models/strike_burst.h"

namespace gen {

namespace {

const int kSkin = 256;
const float kTurn = 6.2831853f;
UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

const int BAND[4] = {0, 0, 256, 128};
const int CORE[4] = {0, 128, 128, 192};
const int DUST[4] = {128, 128, 256, 192};
const int ROCK[4] = {0, 192, 64, 256};
const int WOOD[4] = {64, 192, 128, 256};
const int BRUSH[4] = {128, 192, 256, 256};

UvRect uv(const int r[4]) { return px(r[0], r[1], r[2], r[3]); }

// The storm's shape: height, how far its axis bends off the vertical and
// how wide it opens at a height fraction t.
const float kHeight = 96;
const int kBands = 5;
const int kLevels = 4;  // joints along each band
V3 axisAt(float t) { return V3(16.0f * t * t, kHeight * t, 5.0f * std::sin(t * 3.1415927f)); }
float openingAt(float t) { return 4.5f + 30.0f * std::pow(t, 1.35f); }
// Angle of band b's middle at height t: each band winds once and a quarter.
float bandAngle(int b, float t) { return kTurn * (static_cast<float>(b) / kBands + 1.25f * t); }

void paintSkin(SkinPainter& p) {
    // Bands of dust (u across, v up to down): soft billowing clouds of
    // ochre-brown sand with a pale rim at both edges of the band, heavier at
    // the foot. A band is about ten times longer than it is wide but its
    // region is only half as tall as it is wide, so the clouds vary about
    // six times faster along v than across u to come out round on the
    // model instead of drawn out into planks.
    p.fill(BAND[0], BAND[1], BAND[2], BAND[3], [&](float u, float v, int x, int y) {
        const float wu = p.noise(u * 1.2f + 7.0f, v * 6.0f, 3) - 0.5f,
                    wv = p.noise(u * 1.2f, v * 6.0f + 11.0f, 3) - 0.5f;
        const float puff = p.noise(u * 1.6f + wu * 1.2f, v * 10.0f + wv * 4.0f, 5);
        const float drift = p.noise(u * 1.0f + wv, v * 16.0f, 3);
        // Darker than the wind world's sand, so the storm stands out on it.
        V3 dark = rgb(72, 50, 32), mid = rgb(104, 74, 46), light = rgb(132, 98, 64);
        V3 c = mix(dark, mid, smoothstep(0.2f, 0.7f, puff));
        c = mix(c, light, smoothstep(0.55f, 0.85f, puff) * 0.6f);
        c = c * (0.94f + 0.1f * drift);
        const float edge = std::fabs(u - 0.5f) * 2.0f;
        c = mix(c, rgb(196, 160, 116), smoothstep(0.62f, 0.97f, edge) * 0.7f);
        c = mix(c, rgb(66, 46, 30), smoothstep(0.6f, 1.0f, v) * 0.4f);
        return c * (0.97f + 0.05f * p.noise(x * 0.04f, y * 0.3f, 2));
    });
    p.fill(CORE[0], CORE[1], CORE[2], CORE[3], [&](float u, float v, int x, int y) {
        float streak = p.noise(u * 12.0f + v * 6.0f, v * 3.0f, 4);
        return mix(rgb(62, 44, 28), rgb(120, 86, 54), streak) * (0.85f + 0.15f * p.noise(x * 0.2f, y * 0.2f));
    });
    p.fill(DUST[0], DUST[1], DUST[2], DUST[3], [&](float u, float v, int x, int y) {
        float puff = p.noise(u * 8.0f, v * 3.0f, 5);
        return mix(rgb(96, 68, 42), rgb(150, 112, 72), puff) * (0.9f + 0.1f * p.noise(x * 0.3f, y * 0.3f));
    });
    p.shade(BAND[0], BAND[1], BAND[2], BAND[3], 0.3f, 0.0f);
    p.fill(ROCK[0], ROCK[1], ROCK[2], ROCK[3], [&](float, float, int x, int y) {
        return rgb(96, 84, 76) * (0.6f + 0.6f * p.noise(x * 0.08f, y * 0.08f, 4));
    });
    p.fill(WOOD[0], WOOD[1], WOOD[2], WOOD[3], [&](float, float, int x, int y) {
        return mix(rgb(70, 44, 24), rgb(140, 98, 56), p.noise(x * 0.3f, y * 0.04f, 4));
    });
    p.fill(BRUSH[0], BRUSH[1], BRUSH[2], BRUSH[3], [&](float, float, int x, int y) {
        return mix(rgb(78, 70, 36), rgb(140, 124, 64), p.noise(x * 0.2f, y * 0.2f, 3));
    });
    p.shade(ROCK[0], ROCK[1], ROCK[2], ROCK[3], 1.0f, 0.5f);
    p.shade(BRUSH[0], BRUSH[1], BRUSH[2], BRUSH[3], 0.8f, 0.5f);
    p.shade(DUST[0], DUST[1], DUST[2], DUST[3], 0.4f, 0.5f);
}

// One open band: a twisted ribbon round the bent axis, seven tenths of its
// share of the turn wide, its rings bound to the band's own chain of joints.
void addBand(MeshBuilder& m, int b, const int* chain) {
    const int kRings = 18, kAcross = 4;
    const UvRect r = uv(BAND);
    const float halfWidth = 0.5f * 0.7f * kTurn / kBands;
    std::vector<int> first;
    for (int i = 0; i <= kRings; ++i) {
        const float t = static_cast<float>(i) / kRings;
        const int joint = chain[std::min(kLevels - 1, static_cast<int>(t * kLevels))];
        first.push_back(static_cast<int>(m.vertices().size()));
        for (int j = 0; j < kAcross; ++j) {
            const float a = bandAngle(b, t) + halfWidth * (2.0f * j / (kAcross - 1) - 1.0f);
            const float rr = openingAt(t) * (1.0f + 0.08f * std::sin(i * 1.7f + b * 2.3f));
            m.addVertex(axisAt(t) + V3(std::cos(a), 0, std::sin(a)) * rr, joint);
        }
    }
    auto corner = [&](int i, int j) {
        const float t = static_cast<float>(i) / kRings;
        const float a = bandAngle(b, t) + halfWidth * (2.0f * j / (kAcross - 1) - 1.0f);
        const float u = r.u0 + (r.u1 - r.u0) * j / (kAcross - 1), v = r.v1 - (r.v1 - r.v0) * t;
        return MeshBuilder::Corner{first[i] + j, V3(std::cos(a), 0.3f, std::sin(a)).unit(), u, v};
    };
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j + 1 < kAcross; ++j) {
            m.addTriangle(corner(i, j), corner(i + 1, j), corner(i + 1, j + 1));
            m.addTriangle(corner(i, j), corner(i + 1, j + 1), corner(i, j + 1));
        }
}

// Keys: the spin only ever adds whole turns at the ends of the looping
// ranges, so each range ends in the pose it starts with. `collapse` (0..1)
// pulls every band segment down and in towards a low heap at the foot.
void animateSandStorm(ModelDesign& d, int dustRoot, int lean, int base, const int* chain, const int* debris,
                      int debrisCount) {
    using Pose = Rig::Pose;
    Rig& r = d.rig;
    float spin = 0;
    auto pose = [&](float turns, float leanBy, float bend, float wobble, float collapse) {
        Pose p = r.rest();
        spin += turns * kTurn;
        p[dustRoot].rot = V3(0, spin, 0);
        p[lean].rot = V3(leanBy, 0, 0);
        p[base].rot = V3(0, spin, 0);
        for (int b = 0; b < kBands; ++b) {
            V3 below;
            for (int k = 0; k < kLevels; ++k) {
                const int j = chain[b * kLevels + k];
                if (k > 0) {
                    p[j].rot = V3(bend, 0, wobble * std::sin(k * 1.3f));
                    p[j].trans = V3(wobble * 3.0f * std::cos(k * 1.1f), 0, 0);
                }
                // Where this segment of the band lies in the heap, relative to the one below.
                const float t = (k + 0.5f) / kLevels;
                const V3 out(std::cos(bandAngle(b, t)), 0, std::sin(bandAngle(b, t)));
                const V3 axis = axisAt(static_cast<float>(k) / kLevels);
                const V3 heap = out * (20.0f - 2.5f * k - openingAt(t)) + V3(-axis.x, 3.0f * k - axis.y, -axis.z);
                p[j].trans += (heap - below) * collapse;
                below = heap;
            }
        }
        for (int i = 0; i < debrisCount; ++i) {
            p[debris[i]].rot = V3(0, spin * static_cast<float>(i % 2), 0);
            p[debris[i]].trans =
                V3(0, -(0.15f + 0.7f * i / (debrisCount - 1)) * kHeight * collapse + 3.0f * collapse, 0);
        }
        return p;
    };
    auto whole = [&](float turns) { return pose(turns, 0, 0, 0, 0); };
    // Idle: half a turn with a gentle wobble.
    r.setKey(0, pose(0, 0, 0, 0, 0), 40);
    r.setKey(1, pose(0.5f, 0, 0.02f, 0.06f, 0), 40);
    r.setKey(2, whole(0.5f), 8);
    // Walk: leans into the direction of travel and spins faster.
    r.setKey(3, pose(0.6f, 0.22f, 0.035f, 0.12f, 0), 8);
    r.setKey(4, pose(0.7f, 0.22f, 0.045f, -0.12f, 0), 8);
    r.setKey(5, whole(0.7f), 10);
    // Attack: rears back, then whips its top forward onto the prey.
    r.setKey(6, pose(0.5f, -0.18f, -0.04f, 0.1f, 0), 10);
    r.setKey(7, pose(0.8f, 0.3f, 0.1f, -0.15f, 0), 8);
    r.setKey(8, whole(0.7f), 10);
    const Pose hold = r.key(8);
    r.setKey(9, hold, 10);
    r.setKey(10, hold, 10);
    // Death: slows and staggers, its bands sag and fall apart into a low heap
    // of dust, the debris drops.
    r.setKey(11, pose(0.4f, 0.1f, 0.06f, 0.2f, 0.1f), 12);
    r.setKey(12, pose(0.25f, 0.18f, 0.08f, 0.25f, 0.5f), 12);
    r.setKey(13, pose(0.12f, 0.1f, 0.04f, 0.15f, 0.85f), 14);
    r.setKey(14, pose(0.05f, 0, 0, 0.05f, 1.0f), 14);
    Pose settled = r.key(14);
    settled[base].rot.y += 0.1f;
    settled[dustRoot].rot.y += 0.1f;
    r.setKey(15, settled, 10);
}

}  // namespace

ModelDesign buildSandStorm() {
    ModelDesign d;
    d.name = "sand storm";
    d.modelFile = "models/wind/SandStormS.ms3d";
    d.skinFile = "models/wind/SandStormS.tga";
    d.radius = 3.5f;
    d.renderScale = V3(0.135f, 0.135f, 0.135f);
    d.renderOffset = V3(0, 5, 0);
    d.hover = 5;

    // Roots: the dust at the foot and the debris only turn; the storm leans
    // into its path (its root tilts) and turns within the lean. Each band
    // hangs on a chain of joints up the axis, so the storm bends as one and
    // its bands can fall apart when it dies.
    Rig& r = d.rig;
    const int dustRoot = r.addJoint("dust", -1, V3(0, 0, 0));
    const int lean = r.addJoint("lean", -1, V3(0, 0, 0));
    const int base = r.addJoint("base", lean, V3(0, 0, 0));
    int chain[kBands][kLevels];
    for (int b = 0; b < kBands; ++b)
        for (int k = 0; k < kLevels; ++k)
            chain[b][k] = r.addJoint("band" + std::to_string(b) + "_" + std::to_string(k),
                                     k == 0 ? base : chain[b][k - 1], axisAt(static_cast<float>(k) / kLevels));
    const int kDebris = 6;
    int debris[kDebris];
    for (int i = 0; i < kDebris; ++i) debris[i] = r.addJoint("debris" + std::to_string(i), dustRoot, V3(0, 0, 0));

    MeshBuilder& m = d.mesh;
    m.beginGroup("storm", 0);
    for (int b = 0; b < kBands; ++b) addBand(m, b, chain[b]);
    // A dark twisting core in the lower third, where the bands are narrow.
    std::vector<MeshBuilder::Ring> core;
    for (int i = 0; i <= 5; ++i) {
        const float t = 0.36f * i / 5;
        const float rr = i == 5 ? 0.0f : 4.0f + 1.5f * std::sin(i * 1.3f);
        core.push_back(MeshBuilder::ring(axisAt(t), V3(0, 1, 0), V3(1, 0, 0), rr, rr * 0.8f,
                                         chain[i % kBands][std::min(kLevels - 1, static_cast<int>(t * kLevels))],
                                         static_cast<float>(i) / 5));
    }
    m.tube(core, 9, uv(CORE), true, false);
    // Dust billowing round the foot: lumpy puffs turning with the storm.
    Rng dust(0xD057u);
    V3 firstPuff;
    for (int k = 0; k < 8; ++k) {
        float a = kTurn * k / 8 + dust.range(-0.2f, 0.2f);
        float rr = 8.5f + dust.range(-1.5f, 2.5f);
        V3 size(dust.range(5.5f, 8.0f), dust.range(3.0f, 4.5f), dust.range(5.0f, 7.0f));
        const V3 c(std::cos(a) * rr, size.y * 0.85f, std::sin(a) * rr);
        if (k == 0) firstPuff = c;
        m.boulder(c, size, dust, 0.25f, dustRoot, uv(DUST), 7, 4);
    }
    // Debris: rocks, planks and tumbleweed swept round at different heights.
    Rng rng(0x5A4Du);
    for (int i = 0; i < kDebris; ++i) {
        const float t = 0.15f + 0.7f * i / (kDebris - 1);
        const float rr = openingAt(t) + 7 + rng.range(0, 5);
        for (int k = 0; k < 2; ++k) {
            float a = kTurn * (k * 0.5f + i * 0.37f);
            V3 c = axisAt(t) + V3(std::cos(a) * rr, rng.range(-4, 4), std::sin(a) * rr);
            int kind = (i + k) % 3;
            if (kind == 0) {
                m.boulder(c, V3(5.0f, 4.0f, 4.6f), rng, 0.25f, debris[i], uv(ROCK), 6, 4);
            } else if (kind == 1) {
                V3 dir = V3(-std::sin(a), rng.range(-0.5f, 0.5f), std::cos(a)).unit();
                m.box(c, V3(9.0f, 1.3f, 1.6f), debris[i], uv(WOOD), dir, V3(0, 1, 0));
            } else {
                m.boulder(c, V3(5.5f, 5.0f, 5.5f), rng, 0.4f, debris[i], uv(BRUSH), 6, 4);
            }
        }
    }
    // A fan of grit and pebbles flung ahead as the storm whips onto its prey,
    // tucked inside a puff of dust at its foot between strikes (the puffs
    // only turn, whatever the storm does above them).
    const StrikeBurst fan(r, "fan", dustRoot, firstPuff, fanDirections(V3(0, 0, 1), V3(0, 1, 0), 7, 1.0f, 0.1f, 0.15f),
                          true);
    Rng grit(0xFA11u);
    fan.addLumps(m, V3(2.6f, 1.8f, 2.6f), 0.3f, grit, uv(ROCK), 1.0f);
    d.clips = {{"idle", 0, 2, true}, {"walk", 2, 5, true}, {"attack", 5, 8, true}, {"death", 11, 15, false}};
    animateSandStorm(d, dustRoot, lean, base, &chain[0][0], debris, kDebris);
    // At the strike the fan flies to a spot ahead of the storm's top half;
    // the puff has turned with the spin by then, so the move is worked out
    // in the turned frame: R^T (target - R puff) = R^T target - puff.
    const Transform turn = Transform::fromKey(r.key(7)[dustRoot].rot, V3());
    const V3 target(0, 30, 26);
    const V3 local(turn.m[0] * target.x + turn.m[4] * target.y + turn.m[8] * target.z,
                   turn.m[1] * target.x + turn.m[5] * target.y + turn.m[9] * target.z,
                   turn.m[2] * target.x + turn.m[6] * target.y + turn.m[10] * target.z);
    fan.shiftAt(r, 7, local - firstPuff);
    SkinPainter painter(kSkin, 0x3A2Du);
    paintSkin(painter);
    d.skin = painter.image();
    d.materials = {skinMaterial("sand", ".\\SandStormS.tga", 0.15f)};
    d.placeOnGround(1.0f);
    d.settleOnGround({12, 13, 14, 15});
    return d;
}

}  // namespace gen
