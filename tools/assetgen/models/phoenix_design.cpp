// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/phoenix_design.h"

#include <cmath>

#include "models/skin_painter.h"
#include "models/strike_burst.h"

namespace gen {

namespace {

const int kSkin = 256;
UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

// Skin rectangles as x0, y0, x1, y1 in texels, right and bottom edges excluded. They must not
// overlap, or one part would be painted over another. WING, for example, covers u 0 to 0.5 and v
// 0.375 to 0.875 of the 256-texel skin.
const int BODY[4] = {0, 0, 128, 96};
const int HEAD[4] = {128, 0, 256, 64};
const int WING[4] = {0, 96, 128, 224};
const int TAIL[4] = {128, 64, 256, 192};
const int BEAK[4] = {128, 192, 192, 224};
const int LEG[4] = {192, 192, 256, 224};
const int FLAME[4] = {0, 224, 128, 256};
const int EYE[4] = {128, 224, 160, 256};

UvRect uv(const int r[4]) { return px(r[0], r[1], r[2], r[3]); }

// Three straight blends that meet at 0.35 and 0.7, so the colour has no jumps: 0.525 lies halfway
// between (220, 50, 10) and (255, 160, 20). Callers cap t at 1, the end of the last blend.
V3 fireRamp(float t) {
    // Dark red through orange and yellow to white heat.
    if (t < 0.35f) return mix(rgb(120, 15, 5), rgb(220, 50, 10), t / 0.35f);
    if (t < 0.7f) return mix(rgb(220, 50, 10), rgb(255, 160, 20), (t - 0.35f) / 0.35f);
    return mix(rgb(255, 160, 20), rgb(255, 245, 170), (t - 0.7f) / 0.3f);
}

V3 feathers(const SkinPainter& p, int x, int y, float w, float h, float heat) {
    // Rows of overlapping rounded feathers with a dark shaft.
    float row = y / h;
    int ri = static_cast<int>(std::floor(row));
    float col = x / w + (ri % 2) * 0.5f;
    float fx = col - std::floor(col) - 0.5f, fy = row - ri;
    float edge = std::hypot(fx * 1.4f, (1.0f - fy) * 0.8f);
    float t = heat + 0.25f * (1.0f - smoothstep(0.1f, 0.6f, edge)) + 0.1f * p.noise(x * 0.1f, y * 0.1f);
    V3 c = fireRamp(std::min(1.0f, t));
    // A shaft three texels wide: thinner lines only shimmer on a skin drawn without mipmaps.
    if (std::fabs(fx) * w < 1.5f) c = c * 0.75f;
    c = c * (0.8f + 0.25f * fy);
    return c;
}

void paintSkin(SkinPainter& p) {
    p.fill(BODY[0], BODY[1], BODY[2], BODY[3],
           [&](float, float v, int x, int y) { return feathers(p, x, y, 14, 11, 0.35f + 0.25f * v); });
    p.fill(HEAD[0], HEAD[1], HEAD[2], HEAD[3],
           [&](float, float v, int x, int y) { return feathers(p, x, y, 9, 7, 0.55f + 0.2f * v); });
    p.fill(WING[0], WING[1], WING[2], WING[3], [&](float u, float v, int x, int y) {
        // Coverts near the leading edge (top), long flight feathers behind,
        // hotter towards the tips (u = 1 at the wing tip).
        float heat = 0.35f + 0.45f * u;
        if (v < 0.4f) return feathers(p, x, y, 12, 9, heat);
        const float width = 20.0f;  // a feather and its two dark lines, each 3 texels, 10 apart
        float col = x / width;
        float fx = col - std::floor(col) - 0.5f;
        float t = heat + 0.3f * (v - 0.4f) + 0.1f * p.noise(x * 0.2f, y * 0.05f);
        V3 c = fireRamp(std::min(1.0f, t));
        if (std::fabs(fx) * width < 1.5f) c = c * 0.7f;
        if (std::fabs(std::fabs(fx) - 0.5f) * width < 1.5f) c = c * 0.6f;
        return c;
    });
    p.fill(TAIL[0], TAIL[1], TAIL[2], TAIL[3], [&](float u, float v, int x, int y) {
        // Long plumes: a shaft down the middle, barbs slanting off it.
        float fx = u - 0.5f;
        float barbs = std::sin((v * 40.0f + std::fabs(fx) * 30.0f));
        float t = 0.4f + 0.6f * v + 0.12f * barbs + 0.1f * p.noise(x * 0.1f, y * 0.1f);
        V3 c = fireRamp(std::min(1.0f, t));
        if (std::fabs(fx) < 0.03f) c = c * 0.7f;
        return c;
    });
    p.fill(BEAK[0], BEAK[1], BEAK[2], BEAK[3], [&](float, float v, int x, int y) {
        return mix(rgb(250, 215, 90), rgb(170, 110, 30), v) * (0.9f + 0.15f * p.noise(x * 0.3f, y * 0.3f));
    });
    p.fill(LEG[0], LEG[1], LEG[2], LEG[3],
           [&](float, float, int x, int y) { return rgb(120, 50, 20) * (0.7f + 0.4f * p.noise(x * 0.3f, y * 0.3f)); });
    p.fill(FLAME[0], FLAME[1], FLAME[2], FLAME[3], [&](float u, float v, int x, int y) {
        float flicker = p.noise(u * 12.0f, v * 3.0f, 4);
        return fireRamp(std::min(1.0f, 0.45f + 0.55f * flicker + 0.2f * (1.0f - v))) * (0.9f + 0.1f * p.noise(x, y));
    });
    p.fill(EYE[0], EYE[1], EYE[2], EYE[3], [&](float u, float v, int, int) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return r < 0.45f ? rgb(20, 10, 5) : rgb(255, 250, 200);
    });
}

}  // namespace

ModelDesign buildPhoenix() {
    ModelDesign d;
    d.name = "phoenix";
    d.modelFile = "models/fire/PhoenixS.ms3d";
    d.skinFile = "models/fire/PhoenixS.tga";
    d.radius = 5;
    d.renderScale = V3(0.35f, 0.35f, 0.27f);
    d.renderOffset = V3(0, 10, 0);

    // Design units: x and y as the model, z stretched by 0.35 / 0.27 in the
    // file so the bird keeps its proportions under the game's flatter z scale.
    Rig& r = d.rig;
    const int body = r.addJoint("body", -1, V3(0, 15, 0));
    const int neck = r.addJoint("neck", body, V3(0, 17.5f, 4.5f));
    const int head = r.addJoint("head", neck, V3(0, 21.5f, 6.5f));
    const int crest = r.addJoint("crest", head, V3(0, 23.5f, 5.8f));
    int shoulder[2], elbow[2], wrist[2], leg[2];
    const char* names[2] = {"L", "R"};
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        std::string n = names[s];
        shoulder[s] = r.addJoint("shoulder" + n, body, V3(2.8f * x, 17.5f, 1.5f));
        elbow[s] = r.addJoint("elbow" + n, shoulder[s], V3(10 * x, 18, 0.8f));
        wrist[s] = r.addJoint("wrist" + n, elbow[s], V3(17 * x, 18.3f, 0.5f));
    }
    const int tail1 = r.addJoint("tail1", body, V3(0, 13, -4.5f));
    const int tail2 = r.addJoint("tail2", tail1, V3(0, 9.5f, -8));
    const int tail3 = r.addJoint("tail3", tail2, V3(0, 5, -10.5f));
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        leg[s] = r.addJoint(std::string("leg") + names[s], body, V3(1.6f * x, 12, 1));
    }
    // Embers that fly ahead of the talons as it strikes, tucked inside the body between strikes.
    const StrikeBurst embers(r, "embers", body, V3(0, 14.5f, 0.2f),
                             fanDirections(V3(0, -0.2f, 1), V3(0, 1, 0), 7, 1.2f, 0.25f, 0.35f));

    MeshBuilder& m = d.mesh;
    m.beginGroup("feathers", 0);
    // Body: a plump teardrop, tilted head up.
    m.ellipsoid(V3(0, 15, 0.3f), V3(3.6f, 6.2f, 3.9f), 10, 7, body, uv(BODY), V3(0, 0.55f, 1).unit(), V3(0, -1, 0.6f));
    m.tube({MeshBuilder::ring(V3(0, 16.8f, 3.5f), V3(0, 1, 0.5f), V3(1, 0, 0), 2.4f, 2.4f, body, 0),
            MeshBuilder::ring(V3(0, 19.0f, 5.4f), V3(0, 1, 0.2f), V3(1, 0, 0), 1.7f, 1.8f, neck, 0.5f),
            MeshBuilder::ring(V3(0, 21.0f, 6.3f), V3(0, 1, 0), V3(1, 0, 0), 1.6f, 1.7f, head, 1)},
           8, uv(BODY), false, false);
    m.ellipsoid(V3(0, 22.3f, 6.9f), V3(2.0f, 2.1f, 2.6f), 8, 5, head, uv(HEAD), V3(0, 1, 0), V3(0, 0, -1));
    m.beginGroup("beak", 1);
    m.tube({MeshBuilder::ring(V3(0, 22.0f, 8.8f), V3(0, -0.3f, 1), V3(1, 0, 0), 0.9f, 0.8f, head, 0),
            MeshBuilder::ring(V3(0, 21.4f, 10.6f), V3(0, -0.5f, 1), V3(1, 0, 0), 0.45f, 0.5f, head, 0.6f),
            MeshBuilder::ring(V3(0, 20.4f, 11.6f), V3(0, -0.8f, 1), V3(1, 0, 0), 0, 0, head, 1)},
           6, uv(BEAK), true, false);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        m.ellipsoid(V3(1.55f * x, 22.9f, 8.0f), V3(0.5f, 0.55f, 0.5f), 5, 3, head, uv(EYE), V3(0, 1, 0), V3(0, 0, -1));
    }
    m.beginGroup("flames", 2);
    // Crest of flame plumes sweeping back from the head.
    for (int k = 0; k < 3; ++k) {
        float a = -0.35f + 0.35f * k;
        V3 u = V3(std::sin(a) * 0.3f, 0.35f, -1).unit();
        m.extrudeSkinned({{0, -0.8f}, {5.5f + k, -0.4f}, {8.0f + k, 1.6f}, {3.5f, 1.4f}, {0, 0.8f}},
                         {head, crest, crest, crest, head}, V3(std::sin(a) * 1.2f, 23.4f, 6.6f), u, V3(0, 1, 0.3f),
                         0.4f, uv(FLAME));
    }
    // Wings: one outline each from shoulder to tip, the long flight feathers
    // jagged along the trailing edge; every point follows the nearest joint.
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // (span along x, depth along z): leading edge forwards (+z), trailing edge back.
        std::vector<std::pair<float, float>> wing = {{0, 2.5f},     {7, 3.0f},      {13, 3.2f},  {19, 2.8f},
                                                     {24.5f, 1.0f}, {27, -1.0f},    {24, -3.0f}, {25, -5.2f},
                                                     {21, -5.0f},   {21.5f, -7.6f}, {17, -6.5f}, {16.5f, -9.0f},
                                                     {12, -7.5f},   {11, -9.2f},    {7, -7.5f},  {5, -8.5f},
                                                     {2, -6.0f},    {0, -4.5f}};
        std::vector<int> joints;
        for (auto& pt : wing) {
            int j = pt.first < 7.5f ? shoulder[s] : pt.first < 15 ? elbow[s] : wrist[s];
            joints.push_back(j);
            pt.first *= x;
        }
        m.extrudeSkinned(wing, joints, V3(2.8f * x, 17.6f, 1.2f), V3(1, 0, 0), V3(0, 0.06f, 1), 0.7f, uv(WING));
        // Covert feathers: a thicker band along the leading edge.
        std::vector<std::pair<float, float>> coverts = {{0, 3.0f},  {8, 3.4f},   {15, 3.3f}, {20, 2.6f},
                                                        {18, 0.0f}, {12, -1.5f}, {6, -1.0f}, {0, -1.5f}};
        std::vector<int> cj;
        for (auto& pt : coverts) {
            cj.push_back(pt.first < 7.5f ? shoulder[s] : pt.first < 15 ? elbow[s] : wrist[s]);
            pt.first *= x;
        }
        m.extrudeSkinned(coverts, cj, V3(2.8f * x, 17.9f, 1.2f), V3(1, 0, 0), V3(0, 0.06f, 1), 1.3f, uv(BODY));
    }
    // Tail: three long plumes hanging down and back, burning at the ends.
    for (int k = 0; k < 3; ++k) {
        float a = (k - 1) * 0.35f;
        V3 side = V3(std::cos(a), 0, std::sin(a) * 0.3f);
        std::vector<std::pair<float, float>> plume = {
            {-0.9f, 0},   {0.9f, 0},  {1.5f, -6}, {2.2f, -11}, {0, -14.5f - (k == 1 ? 2.0f : 0.0f)},
            {-2.2f, -11}, {-1.5f, -6}};
        std::vector<int> pj = {tail1, tail1, tail2, tail3, tail3, tail3, tail2};
        V3 down = V3(std::sin(a) * 0.4f, -0.62f, -0.78f).unit();
        m.extrudeSkinned(plume, pj, V3(0, 13.2f, -4.2f), side, -down, 0.5f, uv(TAIL));
    }
    m.beginGroup("embers", 2);
    embers.addSpikes(m, 3.4f, 1.0f, uv(FLAME));
    m.beginGroup("legs", 1);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        m.limb(V3(1.6f * x, 12, 1), V3(1.9f * x, 7.5f, 2.0f), 0.7f, 0.45f, 5, leg[s], uv(LEG));
        for (int t = 0; t < 3; ++t) {
            float a = (t - 1) * 0.5f;
            m.limb(V3(1.9f * x, 7.5f, 2.0f), V3(1.9f * x + std::sin(a) * 1.8f, 6.2f, 2.0f + std::cos(a) * 1.8f), 0.35f,
                   0.1f, 4, leg[s], uv(BEAK), 0, 1);
        }
    }

    using Pose = Rig::Pose;
    auto rot = [](Pose& p, int j, float x, float y, float z) { p[j].rot = V3(x, y, z); };
    auto mv = [](Pose& p, int j, float x, float y, float z) { p[j].trans = V3(x, y, z); };
    // Wing angles: raise > 0 lifts the wings (left turns about +z, right about -z).
    auto wings = [&](Pose& p, float raise, float elbowBend, float wristBend, float sweep) {
        for (int s = 0; s < 2; ++s) {
            float x = s == 0 ? 1.0f : -1.0f;
            rot(p, shoulder[s], 0, -sweep * x, raise * x);
            rot(p, elbow[s], 0, 0, elbowBend * x);
            rot(p, wrist[s], 0, 0, wristBend * x);
        }
    };
    auto tail = [&](Pose& p, float lift, float swing) {
        rot(p, tail1, lift, swing, 0);
        rot(p, tail2, lift * 0.7f, swing, 0);
        rot(p, tail3, lift * 0.5f, swing, 0);
    };
    Pose up = r.rest();
    wings(up, 0.75f, 0.15f, 0.1f, 0);
    tail(up, 0.05f, 0);
    Pose down = r.rest();
    wings(down, -0.5f, -0.1f, -0.35f, 0.1f);
    mv(down, body, 0, 2.5f, 0);
    tail(down, -0.05f, 0);
    rot(down, leg[0], 0.2f, 0, 0);
    rot(down, leg[1], 0.2f, 0, 0);
    rot(down, head, 0.08f, 0, 0);
    for (int k = 0; k < 16; ++k) r.setKey(k, up, 10);
    // Idle: hovering on slow, deep beats.
    r.setKey(0, up, 16);
    r.setKey(1, down, 20);
    // Flying forwards: the body tips forward, quicker beats, the tail streams.
    Pose flyUp = up, flyDown = down, glide = up;
    rot(flyUp, body, 0.2f, 0, 0);
    rot(flyDown, body, 0.25f, 0, 0);
    wings(glide, 0.2f, 0.05f, 0.05f, -0.05f);
    rot(glide, body, 0.22f, 0, 0);
    tail(flyUp, 0.3f, 0);
    tail(flyDown, 0.25f, 0.08f);
    tail(glide, 0.35f, -0.08f);
    mv(glide, body, 0, 0.8f, 0);
    r.setKey(2, up, 6);
    r.setKey(3, flyDown, 9);
    r.setKey(4, glide, 7);
    r.setKey(5, up, 10);
    // Attack: rears up with wings high and talons forward, then strikes.
    Pose rear = up;
    wings(rear, 1.0f, 0.3f, 0.2f, -0.2f);
    rot(rear, body, -0.45f, 0, 0);
    rot(rear, neck, -0.2f, 0, 0);
    rot(rear, head, 0.2f, 0, 0);
    rot(rear, leg[0], -1.0f, 0, 0);
    rot(rear, leg[1], -1.0f, 0, 0);
    mv(rear, body, 0, 8, -2);
    tail(rear, 0.6f, 0);
    Pose strike = down;
    wings(strike, -0.7f, -0.2f, -0.4f, 0.35f);
    rot(strike, body, 0.35f, 0, 0);
    rot(strike, neck, 0.45f, 0, 0);
    rot(strike, head, 0.25f, 0, 0);
    rot(strike, leg[0], -1.3f, 0, 0);
    rot(strike, leg[1], -1.3f, 0, 0);
    mv(strike, body, 0, 7.5f, 5);
    tail(strike, 0.6f, 0);
    r.setKey(5, up, 10);
    r.setKey(6, rear, 5);
    r.setKey(7, strike, 14);
    r.setKey(8, up, 10);
    embers.showAt(r, 7, 6.5f);
    // Death: a convulsion, the wings fold, and the bird drops in a heap.
    Pose spasm = up;
    wings(spasm, 1.1f, 0.5f, 0.4f, -0.3f);
    rot(spasm, body, -0.5f, 0.3f, 0.2f);
    rot(spasm, neck, -0.5f, 0, 0);
    mv(spasm, body, 0, 2, 0);
    Pose falling = r.rest();
    wings(falling, 0.3f, 0.9f, 0.8f, 0.5f);
    rot(falling, body, 0.6f, 0.2f, 0.5f);
    rot(falling, neck, 0.4f, 0, 0.3f);
    mv(falling, body, 0, -3, 0);
    tail(falling, -0.4f, 0.2f);
    // On the ground: body level, wings spread flat, head down, tail trailing.
    Pose lying = r.rest();
    wings(lying, 0.05f, 0.05f, -0.05f, 0.25f);
    rot(lying, body, 0.5f, 0.15f, 0);
    rot(lying, neck, 0.5f, 0.4f, 0);
    rot(lying, head, 0.4f, 0, 0.3f);
    rot(lying, leg[0], -1.0f, 0, 0);
    rot(lying, leg[1], -1.0f, 0, 0);
    mv(lying, body, 0, -9.5f, 0);
    tail(lying, -0.1f, 0.1f);
    Pose still = lying;
    rot(still, crest, 0.5f, 0, 0);
    rot(still, wrist[0], 0, 0, -0.3f);
    mv(still, body, 0, -10, 0);
    r.setKey(11, up, 8);
    r.setKey(12, spasm, 8);
    r.setKey(13, falling, 10);
    r.setKey(14, lying, 12);
    r.setKey(15, still, 10);

    d.clips = {{"idle", 0, 2, true}, {"fly", 2, 5, true}, {"attack", 5, 8, true}, {"death", 11, 15, false}};
    SkinPainter painter(kSkin, 0xF1E3u);
    paintSkin(painter);
    d.skin = painter.image();
    d.materials = {skinMaterial("feathers", ".\\PhoenixS.tga", 0.35f),
                   skinMaterial("horn", ".\\PhoenixS.tga", 0.1f, 20), skinMaterial("flames", ".\\PhoenixS.tga", 1.0f)};
    // The game squeezes z to 0.27 against 0.35 for x and y: stretch z here.
    const V3 stretch(1, 1, 0.35f / 0.27f);
    d.mesh.stretch(stretch);
    d.rig.stretch(stretch);
    d.placeOnGround(1.0f);
    d.settleOnGround({12, 13, 14, 15});
    return d;
}

}  // namespace gen
