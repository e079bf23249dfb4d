// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/ripper_design.h"

#include <cmath>

#include "kit/rng.h"
#include "models/skin_painter.h"
#include "models/strike_burst.h"

namespace gen {

namespace {

const int kSkin = 256;
UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

const int BODY[4] = {0, 0, 256, 128};
const int JAW[4] = {0, 128, 128, 160};
const int FIN[4] = {0, 160, 128, 256};
const int TEETH[4] = {128, 128, 192, 160};
const int EYE[4] = {192, 128, 256, 160};
const int BELLY[4] = {128, 160, 256, 256};

UvRect uv(const int r[4]) { return px(r[0], r[1], r[2], r[3]); }

V3 scales(const SkinPainter& p, int x, int y, float size) {
    // Overlapping scales: rows offset by half a scale, each shaded towards its rim.
    float row = y / size;
    int ri = static_cast<int>(std::floor(row));
    float colf = x / size + (ri % 2) * 0.5f;
    float fx = colf - std::floor(colf) - 0.5f, fy = row - ri;
    float rim = std::hypot(fx * 1.1f, fy * 0.9f);
    float shade = 0.75f + 0.35f * (1.0f - smoothstep(0.3f, 0.62f, rim));
    shade *= 0.9f + 0.2f * p.noise(x * 0.05f, y * 0.05f, 3);
    return V3(shade, shade, shade);
}

void paintSkin(SkinPainter& p) {
    // Body: the tube's u runs round the body, u = 0.5 along the back, 0 and
    // 1 under the belly; v runs from the snout to the tail.
    // Colours chosen to survive the blue half-transparent water over it: a
    // near-black back, wide bright orange bands, a pale belly.
    p.fill(BODY[0], BODY[1], BODY[2], BODY[3], [&](float u, float v, int x, int y) {
        float back = 1.0f - std::fabs(u - 0.5f) * 2;  // 1 on the back, 0 on the belly
        V3 top = rgb(14, 18, 26), side = rgb(34, 52, 60), belly = rgb(240, 236, 214);
        V3 c = back > 0.5f ? mix(side, top, (back - 0.5f) * 2) : mix(belly, side, smoothstep(0.1f, 0.45f, back));
        // Five wide bands across the back and flanks.
        float stripe = std::sin(v * 16.0f + p.noise(x * 0.03f, y * 0.03f) * 2.0f);
        if (back > 0.3f) c = mix(c, rgb(255, 150, 30), smoothstep(0.25f, 0.5f, stripe));
        V3 s = scales(p, x, y, 7.0f);
        c = V3(c.x * (0.5f + 0.5f * s.x), c.y * (0.5f + 0.5f * s.y), c.z * (0.5f + 0.5f * s.z));
        // Around the mouth (front of the body), a dark gum line.
        if (v < 0.08f && back < 0.3f) c = c * 0.6f;
        return c;
    });
    p.fill(JAW[0], JAW[1], JAW[2], JAW[3], [&](float, float, int x, int y) {
        V3 c = rgb(200, 210, 190) * (0.8f + 0.3f * p.noise(x * 0.2f, y * 0.2f));
        return c;
    });
    p.fill(FIN[0], FIN[1], FIN[2], FIN[3], [&](float u, float v, int x, int y) {
        // Bright membrane, scarlet at the edges, with a few broad rays.
        float rays = std::sin(u * 14.0f + v * 3.0f);
        V3 c = mix(rgb(255, 60, 30), rgb(255, 190, 40), smoothstep(0.0f, 0.9f, v));
        c = c * (0.8f + 0.2f * p.noise(x * 0.1f, y * 0.1f));
        return c * (0.8f + 0.2f * smoothstep(-0.4f, 0.4f, rays));
    });
    p.fill(TEETH[0], TEETH[1], TEETH[2], TEETH[3], [&](float, float, int x, int y) {
        return rgb(250, 248, 235) * (0.9f + 0.1f * p.noise(x * 0.3f, y * 0.3f));
    });
    p.fill(EYE[0], EYE[1], EYE[2], EYE[3], [&](float u, float v, int, int) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        V3 c = mix(rgb(255, 240, 60), rgb(230, 120, 10), r);
        if (std::fabs(u - 0.5f) < 0.08f) c = rgb(10, 10, 10);
        return c;
    });
    p.fill(BELLY[0], BELLY[1], BELLY[2], BELLY[3], [&](float, float, int x, int y) {
        return rgb(120, 30, 40) * (0.6f + 0.5f * p.noise(x * 0.1f, y * 0.1f));  // the mouth's inside
    });
}

}  // namespace

ModelDesign buildRipper() {
    ModelDesign d;
    d.name = "ripper";
    d.modelFile = "models/water/RipperS.ms3d";
    d.skinFile = "models/water/RipperS.tga";
    d.radius = 3.5f;
    d.renderScale = V3(0.27f, 0.27f, 0.27f);
    d.renderOffset = V3(0, 5, 0);

    Rig& r = d.rig;
    const int body = r.addJoint("body", -1, V3(0, 10, 0));
    const int head = r.addJoint("head", body, V3(0, 10, 7));
    const int jaw = r.addJoint("jaw", head, V3(0, 8.4f, 9.5f));
    const int tail1 = r.addJoint("tail1", body, V3(0, 10, -5));
    const int tail2 = r.addJoint("tail2", tail1, V3(0, 10, -12));
    const int tail3 = r.addJoint("tail3", tail2, V3(0, 10.3f, -18));
    const int dorsal = r.addJoint("dorsal", body, V3(0, 15.5f, -1));
    int fin[2], pelvic[2];
    fin[0] = r.addJoint("finL", body, V3(3.8f, 6.5f, 4));
    fin[1] = r.addJoint("finR", body, V3(-3.8f, 6.5f, 4));
    pelvic[0] = r.addJoint("pelvicL", tail1, V3(2.2f, 6.2f, -8));
    pelvic[1] = r.addJoint("pelvicR", tail1, V3(-2.2f, 6.2f, -8));
    // A splash thrown up round the snout as the jaws snap shut, tucked inside the head between bites.
    const StrikeBurst splash(r, "splash", head, V3(0, 10.4f, 12.5f),
                             fanDirections(V3(0, 0, 1), V3(0, 1, 0), 7, 1.5f, 0.8f, 0.3f));

    MeshBuilder& m = d.mesh;
    const V3 fwd(0, 0, 1);
    const V3 down(0, -1, 0);  // side for rings: u = 0 under the belly, 0.5 on the back
    m.beginGroup("ripper", 0);
    // Body from the snout to the tail stalk.
    struct Sec {
        float z, y, rx, ry;
        int joint;
    };
    const Sec secs[] = {{21.5f, 9.8f, 0, 0, head},        {19.5f, 10.0f, 2.2f, 2.3f, head},
                        {15.5f, 10.3f, 3.9f, 4.2f, head}, {10, 10.4f, 4.9f, 5.5f, head},
                        {4, 10.3f, 5.3f, 6.0f, body},     {-2, 10.2f, 4.9f, 5.5f, body},
                        {-7, 10.1f, 3.9f, 4.3f, tail1},   {-12, 10.1f, 2.7f, 3.1f, tail2},
                        {-16, 10.2f, 1.6f, 1.9f, tail2},  {-19.5f, 10.3f, 0.9f, 1.2f, tail3},
                        {-21, 10.3f, 0, 0, tail3}};
    std::vector<MeshBuilder::Ring> rings;
    const int n = static_cast<int>(sizeof secs / sizeof secs[0]);
    for (int i = 0; i < n; ++i)
        rings.push_back(MeshBuilder::ring(V3(0, secs[i].y, secs[i].z), -fwd, down, secs[i].ry, secs[i].rx,
                                          secs[i].joint, static_cast<float>(i) / (n - 1)));
    m.tube(rings, 12, uv(BODY), false, false);
    // Lower jaw: a wedge under the head that opens about its hinge.
    m.tube({MeshBuilder::ring(V3(0, 7.6f, 9), fwd, V3(1, 0, 0), 3.8f, 1.6f, jaw, 0),
            MeshBuilder::ring(V3(0, 7.2f, 14), fwd, V3(1, 0, 0), 3.0f, 1.4f, jaw, 0.5f),
            MeshBuilder::ring(V3(0, 7.6f, 19), fwd, V3(1, 0, 0), 1.4f, 0.9f, jaw, 0.9f),
            MeshBuilder::ring(V3(0, 8.0f, 20.5f), fwd, V3(1, 0, 0), 0, 0, jaw, 1.0f)},
           8, uv(JAW), true, false);
    // Fangs along both jaws.
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        for (int k = 0; k < 3; ++k) {
            float z = 18.5f - k * 2.6f, spread = 1.3f + k * 0.7f;
            m.limb(V3(spread * x, 8.3f, z), V3(spread * x * 0.9f, 6.4f, z + 0.3f), 0.45f, 0.05f, 4, head, uv(TEETH), 0,
                   1);
            m.limb(V3(spread * x * 0.95f, 8.0f, z - 1.2f), V3(spread * x * 0.9f, 9.6f, z - 0.9f), 0.4f, 0.05f, 4, jaw,
                   uv(TEETH), 0, 1);
        }
    }
    // Eyes set high on the head.
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        m.ellipsoid(V3(2.9f * x, 12.2f, 15.5f), V3(0.9f, 1.1f, 1.2f), 6, 3, head, uv(EYE), V3(0, 1, 0), V3(0, 0, -1));
    }
    // Fins: a tall hooked dorsal, broad pectorals that reach the ground,
    // small pelvic fins and a crescent tail.
    m.extrude({{0, 0}, {-9, 0}, {-11, 7}, {-8, 6}, {-3, 4}}, V3(0, 14.5f, 3), V3(0, 0, 1), V3(0, 1, 0), 0.7f, dorsal,
              uv(FIN));
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // Drawn in a plane sloping out and down from the flank.
        V3 out = V3(x, -0.9f, 0).unit(), along(0, 0, 1);
        m.extrude({{0, 2.5f}, {0, -2.5f}, {8.5f, -5.5f}, {9.5f, -3.5f}, {6, 1}}, V3(3.6f * x, 7.0f, 4), out, along,
                  0.6f, fin[s], uv(FIN));
        V3 outP = V3(x, -1.2f, 0).unit();
        m.extrude({{0, 1.2f}, {0, -1.2f}, {4, -3}, {4.5f, -1.5f}}, V3(2.2f * x, 6.4f, -8), outP, along, 0.5f, pelvic[s],
                  uv(FIN));
    }
    m.extrude({{0, 1.2f},
               {0, -1.2f},
               {-3, -7.5f},
               {-7.5f, -9},
               {-5.5f, -3.5f},
               {-5, 0},
               {-5.5f, 3.5f},
               {-8, 10},
               {-3.5f, 8.5f}},
              V3(0, 10.3f, -19), V3(0, 0, 1), V3(0, 1, 0), 0.6f, tail3, uv(FIN));
    // Inside of the mouth, seen when the jaw drops.
    m.box(V3(0, 8.4f, 14), V3(2.4f, 0.4f, 4.5f), head, uv(BELLY));
    Rng drops(0x5B1Au);
    splash.addLumps(m, V3(1.2f, 1.5f, 1.2f), 0.2f, drops, uv(TEETH));

    using Pose = Rig::Pose;
    const Pose rest = r.rest();
    auto rot = [](Pose& p, int j, float x, float y, float z) { p[j].rot = V3(x, y, z); };
    auto mv = [](Pose& p, int j, float x, float y, float z) { p[j].trans = V3(x, y, z); };
    for (int k = 0; k < 16; ++k) r.setKey(k, rest, 10);
    // Idle: hovering, fins paddling, the tail idly swaying.
    Pose hover = rest;
    mv(hover, body, 0, 0.8f, 0);
    rot(hover, fin[0], 0, 0.25f, 0.35f);
    rot(hover, fin[1], 0, -0.25f, -0.35f);
    rot(hover, tail1, 0, 0.12f, 0);
    rot(hover, tail2, 0, 0.18f, 0);
    rot(hover, tail3, 0, 0.25f, 0);
    rot(hover, jaw, 0.12f, 0, 0);
    rot(hover, head, -0.04f, -0.05f, 0);
    r.setKey(0, rest, 30);
    r.setKey(1, hover, 30);
    // Swim: an S-wave runs down the body, the tail fin sweeping wide.
    auto swim = [&](float side) {
        Pose p = rest;
        rot(p, head, 0, 0.16f * side, 0);
        rot(p, body, 0, -0.06f * side, 0.05f * side);
        rot(p, tail1, 0, -0.22f * side, 0);
        rot(p, tail2, 0, -0.3f * side, 0);
        rot(p, tail3, 0, -0.45f * side, 0);
        rot(p, fin[0], 0, 0.35f, -0.25f);
        rot(p, fin[1], 0, -0.35f, 0.25f);
        rot(p, dorsal, 0, 0, 0.1f * side);
        mv(p, body, 0, 1.2f, 0);
        return p;
    };
    r.setKey(2, rest, 10);
    r.setKey(3, swim(1), 20);
    r.setKey(4, swim(-1), 10);
    // Attack: rear back with the jaws wide, lunge and snap shut.
    Pose rear = rest;
    rot(rear, head, -0.3f, 0, 0);
    rot(rear, jaw, 0.75f, 0, 0);
    rot(rear, body, -0.12f, 0, 0);
    rot(rear, tail1, 0.15f, 0, 0);
    rot(rear, tail2, 0.2f, 0, 0);
    mv(rear, body, 0, 2, -4);
    rot(rear, fin[0], 0, 0.3f, 0.5f);
    rot(rear, fin[1], 0, -0.3f, -0.5f);
    Pose bite = rest;
    rot(bite, head, 0.15f, 0, 0);
    rot(bite, jaw, 0.05f, 0, 0);
    rot(bite, body, 0.08f, 0, 0);
    rot(bite, tail1, -0.1f, 0.3f, 0);
    rot(bite, tail2, 0, 0.35f, 0);
    rot(bite, tail3, 0, 0.4f, 0);
    mv(bite, body, 0, -0.5f, 7);
    r.setKey(5, rest, 12);
    r.setKey(6, rear, 5);
    r.setKey(7, bite, 16);
    r.setKey(8, rest, 10);
    splash.showAt(r, 7, 7.5f);
    // Death: thrashes, rolls over and comes to rest on its side.
    Pose thrash = rest;
    rot(thrash, body, 0, 0.3f, 0.6f);
    rot(thrash, tail1, 0, -0.4f, 0);
    rot(thrash, tail2, 0, -0.5f, 0);
    rot(thrash, jaw, 0.6f, 0, 0);
    rot(thrash, head, 0, 0.3f, 0);
    Pose roll = thrash;
    rot(roll, body, 0, -0.2f, 2.1f);
    rot(roll, tail1, 0, 0.4f, 0);
    rot(roll, tail2, 0, 0.4f, 0);
    Pose belly = rest;
    rot(belly, body, 0.05f, 0.2f, 1.62f);
    rot(belly, jaw, 0.35f, 0, 0);
    // Fins folded flat: lying on its right side, none may prop it up.
    rot(belly, fin[0], 0, 0, -0.84f);
    rot(belly, fin[1], 0, 0, -2.3f);
    rot(belly, pelvic[0], 0, 0, -0.7f);
    rot(belly, pelvic[1], 0, 0, -2.44f);
    rot(belly, tail3, 0, -0.1f, 0);
    Pose still = belly;
    rot(still, tail1, 0.05f, -0.05f, 0);
    rot(still, tail2, 0.05f, -0.05f, 0);
    rot(still, jaw, 0.5f, 0, 0);
    r.setKey(11, rest, 8);
    r.setKey(12, thrash, 10);
    r.setKey(13, roll, 12);
    r.setKey(14, belly, 14);
    r.setKey(15, still, 10);

    d.clips = {{"idle", 0, 2, true}, {"swim", 2, 5, true}, {"attack", 5, 8, true}, {"death", 11, 15, false}};
    SkinPainter painter(kSkin, 0x21BBu);
    paintSkin(painter);
    d.skin = painter.image();
    // Named relative to the model's folder.
    d.materials = {skinMaterial("ripper", ".\\RipperS.tga", 0, 30)};
    d.placeOnGround(1.0f);
    d.settleOnGround({12, 13, 14, 15});
    return d;
}

}  // namespace gen
