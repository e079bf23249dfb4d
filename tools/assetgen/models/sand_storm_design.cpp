#include "models/sand_storm_design.h"

#include <cmath>

#include "kit/rng.h"
#include "models/skin_painter.h"

namespace gen {

namespace {

const int kSkin = 256;
const float kTurn = 6.2831853f;
UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

const int FUNNEL[4] = {0, 0, 256, 128};
const int INNER[4] = {0, 128, 128, 192};
const int DUST[4] = {128, 128, 256, 192};
const int ROCK[4] = {0, 192, 64, 256};
const int WOOD[4] = {64, 192, 128, 256};
const int BRUSH[4] = {128, 192, 256, 256};

UvRect uv(const int r[4]) { return px(r[0], r[1], r[2], r[3]); }

void paintSkin(SkinPainter& p) {
    // The funnel: streaks of sand slanting round it (u round, v down).
    p.fill(FUNNEL[0], FUNNEL[1], FUNNEL[2], FUNNEL[3], [&](float u, float v, int x, int y) {
        float slant = u * 6.0f + v * 2.5f;
        float streak = p.noise(slant * 8.0f, v * 3.0f + p.noise(x * 0.03f, y * 0.03f) * 2.0f, 4);
        float bands = 0.5f + 0.5f * std::sin(slant * 6.2831853f * 3.0f + streak * 5.0f);
        V3 light = rgb(236, 206, 150), dark = rgb(150, 112, 70);
        V3 c = mix(dark, light, 0.35f + 0.5f * bands * streak + 0.2f * streak);
        c = c * (0.85f + 0.2f * p.noise(x * 0.4f, y * 0.4f, 2));
        // Thicker, darker dust towards the bottom.
        c = mix(c, rgb(130, 100, 66), smoothstep(0.6f, 1.0f, v) * 0.5f);
        return c;
    });
    p.fill(INNER[0], INNER[1], INNER[2], INNER[3], [&](float u, float v, int x, int y) {
        float streak = p.noise(u * 30.0f + v * 10.0f, v * 4.0f, 4);
        return mix(rgb(90, 66, 40), rgb(170, 130, 85), streak) * (0.8f + 0.2f * p.noise(x * 0.3f, y * 0.3f));
    });
    p.fill(DUST[0], DUST[1], DUST[2], DUST[3], [&](float u, float v, int x, int y) {
        float puff = p.noise(u * 14.0f, v * 3.0f, 5);
        return mix(rgb(160, 125, 85), rgb(225, 195, 145), puff) * (0.9f + 0.1f * p.noise(x * 0.5f, y * 0.5f));
    });
    p.shade(FUNNEL[0], FUNNEL[1], FUNNEL[2], FUNNEL[3], 0.35f, 0.7f);
    p.fill(ROCK[0], ROCK[1], ROCK[2], ROCK[3], [&](float, float, int x, int y) {
        return rgb(140, 110, 85) * (0.6f + 0.6f * p.noise(x * 0.12f, y * 0.12f, 4));
    });
    p.fill(WOOD[0], WOOD[1], WOOD[2], WOOD[3], [&](float, float, int x, int y) {
        return mix(rgb(90, 60, 35), rgb(165, 120, 70), p.noise(x * 0.6f, y * 0.05f, 4));
    });
    p.fill(BRUSH[0], BRUSH[1], BRUSH[2], BRUSH[3], [&](float, float, int x, int y) {
        return mix(rgb(110, 95, 50), rgb(170, 150, 80), p.noise(x * 0.3f, y * 0.3f, 3));
    });
    p.shade(ROCK[0], ROCK[1], ROCK[2], ROCK[3], 1.0f, 0.5f);
    p.shade(BRUSH[0], BRUSH[1], BRUSH[2], BRUSH[3], 0.8f, 0.5f);
    p.shade(DUST[0], DUST[1], DUST[2], DUST[3], 0.4f, 0.5f);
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

    // A base that turns the whole storm, funnel sections stacked on it (each
    // may sway and bend), and debris orbiting at their own pace.
    Rig& r = d.rig;
    // Two roots: the dust at the foot and the debris only turn; the funnel
    // leans into its path (its root tilts) and turns within the lean.
    const int dustRoot = r.addJoint("dust", -1, V3(0, 0, 0));
    const int lean = r.addJoint("lean", -1, V3(0, 0, 0));
    const int base = r.addJoint("base", lean, V3(0, 0, 0));
    const int kSections = 7;
    const float height = 92;
    int section[kSections];
    for (int i = 0; i < kSections; ++i)
        section[i] = r.addJoint("section" + std::to_string(i), i == 0 ? base : section[i - 1],
                                V3(0, height * i / kSections, 0));
    const int kDebris = 6;
    int debris[kDebris];
    for (int i = 0; i < kDebris; ++i) debris[i] = r.addJoint("debris" + std::to_string(i), dustRoot, V3(0, 0, 0));

    MeshBuilder& m = d.mesh;
    m.beginGroup("storm", 0);
    // Funnel radius grows upwards; each ring follows the section below it.
    auto radius = [&](float y) {
        float t = y / height;
        return 5.5f + 30.0f * std::pow(t, 1.6f);
    };
    std::vector<MeshBuilder::Ring> outer, inner;
    const int kRings = 14;
    for (int i = 0; i <= kRings; ++i) {
        float y = height * i / kRings;
        int s = std::min(kSections - 1, static_cast<int>(y / height * kSections));
        float rr = radius(y) * (1.0f + 0.06f * std::sin(i * 1.9f));
        float sway = 2.5f * std::sin(i * 0.8f);
        outer.push_back(MeshBuilder::ring(V3(sway, y, 0), V3(0, 1, 0), V3(1, 0, 0), rr, rr * 0.96f, section[s],
                                          1.0f - static_cast<float>(i) / kRings));
    }
    m.tube(outer, 14, uv(FUNNEL), true, false);
    // The inside of the funnel, seen from above.
    for (int i = kRings; i >= kRings - 5; --i) {
        float y = height * i / kRings - 1.0f;
        // Bound like the outer ring at this height, so the walls move together.
        int s = std::min(kSections - 1, static_cast<int>((height * i / kRings) / height * kSections));
        float rr = radius(height * i / kRings) * (1.0f + 0.06f * std::sin(i * 1.9f)) * 0.9f;
        float sway = 2.5f * std::sin(i * 0.8f);
        inner.push_back(MeshBuilder::ring(V3(sway, y, 0), V3(0, 1, 0), V3(1, 0, 0), rr, rr * 0.96f, section[s],
                                          static_cast<float>(kRings - i) / 6));
    }
    inner.push_back(MeshBuilder::ring(V3(0, height * 0.5f, 0), V3(0, 1, 0), V3(1, 0, 0), 0, 0, section[3], 1));
    m.tube(inner, 14, uv(INNER), false, false, false, true);
    // Dust billowing round the foot: lumpy puffs turning with the storm.
    Rng dust(0xD057u);
    m.tube({MeshBuilder::ring(V3(0, 0.5f, 0), V3(0, 1, 0), V3(1, 0, 0), 8, 8, dustRoot, 1),
            MeshBuilder::ring(V3(0, 6, 0), V3(0, 1, 0), V3(1, 0, 0), 9, 9, section[0], 0.4f),
            MeshBuilder::ring(V3(0, 13, 0), V3(0, 1, 0), V3(1, 0, 0), 6.5f, 6.5f, section[0], 0)},
           10, uv(DUST), true, false);
    for (int k = 0; k < 7; ++k) {
        float a = kTurn * k / 7 + dust.range(-0.2f, 0.2f);
        float rr = 9.5f + dust.range(-1.5f, 2.5f);
        V3 size(dust.range(5.5f, 7.5f), dust.range(3.2f, 4.6f), dust.range(5.0f, 6.5f));
        m.boulder(V3(std::cos(a) * rr, size.y * 0.85f, std::sin(a) * rr), size, dust, 0.22f, dustRoot, uv(DUST), 7, 4);
    }
    // Debris: rocks, splinters and tumbleweed swept round at different heights.
    Rng rng(0x5A4Du);
    for (int i = 0; i < kDebris; ++i) {
        float y = 14 + 66.0f * i / (kDebris - 1);
        float rr = radius(y) + 6 + rng.range(0, 5);
        for (int k = 0; k < 2; ++k) {
            float a = kTurn * (k * 0.5f + i * 0.37f);
            V3 c(std::cos(a) * rr, y + rng.range(-4, 4), std::sin(a) * rr);
            int kind = (i + k) % 3;
            if (kind == 0) {
                m.boulder(c, V3(3.2f, 2.6f, 3.0f), rng, 0.25f, debris[i], uv(ROCK), 5, 3);
            } else if (kind == 1) {
                V3 dir = V3(-std::sin(a), rng.range(-0.5f, 0.5f), std::cos(a)).unit();
                m.box(c, V3(5.5f, 0.8f, 1.0f), debris[i], uv(WOOD), dir, V3(0, 1, 0));
            } else {
                m.boulder(c, V3(3.5f, 3.2f, 3.5f), rng, 0.35f, debris[i], uv(BRUSH), 6, 4);
            }
        }
    }

    using Pose = Rig::Pose;
    auto rot = [](Pose& p, int j, float x, float y, float z) { p[j].rot = V3(x, y, z); };
    auto mv = [](Pose& p, int j, float x, float y, float z) { p[j].trans = V3(x, y, z); };
    // The spin only ever adds whole turns at the ends of the looping ranges,
    // so each range ends in the pose it starts with.
    float spin = 0;
    auto pose = [&](float turns, float leanBy, float bend, float wobble) {
        Pose p = r.rest();
        spin += turns * kTurn;
        rot(p, dustRoot, 0, spin, 0);
        rot(p, lean, leanBy, 0, 0);
        rot(p, base, 0, spin, 0);
        for (int i = 1; i < kSections; ++i) {
            rot(p, section[i], bend, 0.0f, wobble * std::sin(i * 1.3f));
            mv(p, section[i], wobble * 3.0f * std::cos(i * 1.1f), 0, 0);
        }
        // Every other piece of debris orbits twice as fast as the funnel.
        for (int i = 0; i < kDebris; ++i) rot(p, debris[i], 0, spin * static_cast<float>(i % 2), 0);
        return p;
    };
    // Idle: two half turns with a gentle wobble.
    Pose k0 = pose(0, 0, 0, 0);
    r.setKey(0, k0, 40);
    r.setKey(1, pose(0.5f, 0, 0.02f, 0.06f), 40);
    // The ends of the looping ranges land on whole turns.
    auto whole = [&](float turns) { return pose(turns, 0, 0, 0); };
    // The loop ends land on whole turns of base and debris alike.
    Pose k2 = whole(0.5f);
    r.setKey(2, k2, 8);
    // Walk: leans into the direction of travel and spins faster.
    r.setKey(3, pose(0.6f, 0.22f, 0.035f, 0.12f), 8);
    r.setKey(4, pose(0.7f, 0.22f, 0.045f, -0.12f), 8);
    r.setKey(5, whole(0.7f), 10);
    // Attack: rears back, then whips its top forward onto the prey.
    r.setKey(6, pose(0.5f, -0.18f, -0.04f, 0.1f), 10);
    r.setKey(7, pose(0.8f, 0.3f, 0.1f, -0.15f), 8);
    r.setKey(8, whole(0.7f), 10);
    Pose hold = r.key(8);
    r.setKey(9, hold, 10);
    r.setKey(10, hold, 10);
    // Death: slows, sags, and its sections sink into a heap; debris drops.
    Pose dying = pose(0.4f, 0.1f, 0.1f, 0.2f);
    r.setKey(11, dying, 12);
    Pose sag = pose(0.25f, 0.25f, 0.22f, 0.3f);
    for (int i = 1; i < kSections; ++i) mv(sag, section[i], 1.5f, -0.3f * height / kSections, 0);
    r.setKey(12, sag, 12);
    Pose slump = pose(0.12f, 0.35f, 0.3f, 0.35f);
    for (int i = 1; i < kSections; ++i) mv(slump, section[i], 2.0f, -0.8f * height / kSections, 1.0f);
    for (int i = 0; i < kDebris; ++i) mv(slump, debris[i], 0, -(14 + 66.0f * i / (kDebris - 1)) * 0.6f, 0);
    r.setKey(13, slump, 14);
    Pose heap = pose(0.05f, 0.05f, 0.12f, 0.2f);
    for (int i = 1; i < kSections; ++i) mv(heap, section[i], 0.5f, -0.9f * height / kSections, 0);
    for (int i = 0; i < kDebris; ++i) mv(heap, debris[i], 0, -(14 + 66.0f * i / (kDebris - 1)) + 2.5f, 0);
    r.setKey(14, heap, 14);
    Pose settled = heap;
    rot(settled, base, 0, heap[base].rot.y + 0.1f, 0);
    rot(settled, dustRoot, 0, heap[dustRoot].rot.y + 0.1f, 0);
    r.setKey(15, settled, 10);

    d.clips = {{"idle", 0, 2, true}, {"walk", 2, 5, true}, {"attack", 5, 8, true}, {"death", 11, 15, false}};
    SkinPainter painter(kSkin, 0x3A2Du);
    paintSkin(painter);
    d.skin = painter.image();
    d.materials = {skinMaterial("sand", ".\\SandStormS.tga", 0.15f)};
    d.placeOnGround(1.0f);
    d.settleOnGround({12, 13, 14, 15});
    return d;
}

}  // namespace gen
