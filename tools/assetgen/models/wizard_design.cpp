// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/wizard_design.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/skin_painter.h"

namespace gen {

namespace {

// Builds an animated wizard as data: a skin painted by formulas, a skeleton of joints, a mesh
// bound to it, 54 pose keys and the clips that name ranges of them. The region rectangles tie the
// painting to the mesh, since paintSkin fills them and buildWizard hands the same ones to the
// shapes as texture areas. buildWizard adds joints before the vertices and poses that refer to
// them by index. The joints of the burst are collected while its spikes are meshed, and are used
// again after the last pose is set, to hide or shorten the spikes.
const int kSkin = 256;
// The key of the staff's hit, the only one that shows the burst.
const int kHitKey = 16;

UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

// Skin regions (pixels).
const int ROBE_TORSO[4] = {0, 0, 128, 96};
// Each region is x0, y0, x1, y1. Together the fourteen tile the whole 256 by 256 skin without
// overlap, so one can only grow at a neighbour's cost. Some serve several parts: HAND also covers
// the nose, and STAFF the knot and prongs.
const int ROBE_SKIRT[4] = {0, 96, 128, 224};
const int SLEEVE[4] = {0, 224, 128, 256};
const int HEAD[4] = {128, 0, 256, 64};
const int HAT[4] = {128, 64, 256, 128};
const int BRIM[4] = {128, 128, 192, 160};
const int BEARD[4] = {128, 160, 192, 224};
const int LEG[4] = {128, 224, 192, 256};
const int HAND[4] = {192, 128, 224, 160};
const int BOOT[4] = {224, 128, 256, 160};
const int BELT[4] = {192, 160, 256, 176};
const int STAFF[4] = {192, 176, 256, 208};
const int GLOW[4] = {192, 208, 256, 240};
const int GOLD[4] = {192, 240, 256, 256};

UvRect uv(const int r[4]) { return px(r[0], r[1], r[2], r[3]); }

// Returns the cloth colour for one pixel. Noise and weave depend on the pixel position, not on u
// and v, so the pattern keeps its scale in regions of different size. starDensity is a threshold
// on a hash of the cell, so a higher value gives more stars.
V3 starCloth(const SkinPainter& p, float u, float v, int x, int y, const V3& base, float starDensity) {
    // Deep dyed cloth with soft folds and a scatter of gold stars.
    float folds = p.noise(x * 0.09f, y * 0.025f, 3);
    float weave = ((x + y) % 2 == 0) ? 1.0f : 0.94f;
    V3 c = base * ((0.72f + 0.5f * folds) * weave);
    std::uint32_t id = 0;
    float d = p.cells(x + 0.0f, y + 0.0f, 14.0f, &id);
    // The hash takes the cell's id, so all pixels of a cell agree on whether it has a star. The
    // star is solid up to d = 0.05 and fades out by 0.16, which gives it a soft edge.
    if (p.hash(id, 17) < starDensity) {
        float star = 1.0f - smoothstep(0.05f, 0.16f, d);
        c = mix(c, rgb(240, 205, 90), star);
    }
    (void)u;
    (void)v;
    return c;
}

// Fills every region, then bakes the shading over the result. Within a fill the later tests win,
// so the order of the lines is the order of the layers. The limits on v match the v values given
// to the mesh rings in buildWizard; moving a ring there moves the trim painted here.
void paintSkin(SkinPainter& p) {
    const V3 robe = rgb(52, 70, 170);
    const V3 gold = rgb(226, 180, 60);
    p.fill(ROBE_TORSO[0], ROBE_TORSO[1], ROBE_TORSO[2], ROBE_TORSO[3], [&](float u, float v, int x, int y) {
        V3 c = starCloth(p, u, v, x, y, robe, 0.25f);
        // A gold trim runs down the front of the robe (u = 0.75 faces +z).
        float front = std::fabs(u - 0.75f);
        if (front < 0.035f) c = gold * (0.8f + 0.3f * p.noise(x * 0.3f, y * 0.3f));
        // Collar.
        if (v > 0.9f) c = mix(c, rgb(120, 40, 40), 0.8f);
        return c;
    });
    p.fill(ROBE_SKIRT[0], ROBE_SKIRT[1], ROBE_SKIRT[2], ROBE_SKIRT[3], [&](float u, float v, int x, int y) {
        V3 c = starCloth(p, u, v, x, y, robe * (1.0f - 0.25f * v), 0.3f);
        float front = std::fabs(u - 0.75f);
        if (front < 0.03f) c = gold * (0.8f + 0.3f * p.noise(x * 0.3f, y * 0.3f));
        // The skirt's v runs from 0 at the waist to 1 at the hem, so this is a gold band just
        // above the edge. From 0.95 on lies the last ring, which turns inward under the hem, and
        // it is painted dark as the underside.
        if (v > 0.86f && v < 0.95f) c = gold * (0.75f + 0.35f * p.noise(x * 0.4f, y * 0.2f));
        if (v >= 0.95f) c = robe * 0.4f;
        return c;
    });
    p.fill(SLEEVE[0], SLEEVE[1], SLEEVE[2], SLEEVE[3], [&](float u, float v, int x, int y) {
        V3 c = starCloth(p, u, v, x, y, robe, 0.2f);
        if (v > 0.82f) c = gold * (0.8f + 0.25f * p.noise(x * 0.4f, y * 0.4f));
        return c;
    });
    p.fill(HEAD[0], HEAD[1], HEAD[2], HEAD[3], [&](float u, float v, int x, int y) {
        const V3 skin = rgb(232, 180, 145);
        V3 c = skin * (0.9f + 0.12f * p.noise(x * 0.2f, y * 0.2f));
        // Rosy cheeks, then the face at u = 0.5: brows, eyes, a shaded nose line.
        float du = u - 0.5f;
        // Taking the absolute value of du mirrors one cheek to both sides of the face. The blush
        // is strongest, half blended, at the centre and gone at a distance of 0.05. Scaling v by
        // 0.7 stretches it to about 0.071 up and down.
        float cheek = std::hypot(std::fabs(du) - 0.07f, (v - 0.62f) * 0.7f);
        c = mix(c, rgb(225, 130, 120), 0.5f * (1.0f - smoothstep(0.0f, 0.05f, cheek)));
        for (int side = -1; side <= 1; side += 2) {
            float ex = du - side * 0.055f, ey = v - 0.5f;
            float eye = std::hypot(ex * 1.0f, ey * 1.4f);
            // White, iris and pupil are painted from the largest disc to the smallest, each over
            // the last. The white is 0.042 wide to each side of a centre 0.055 from the middle, so
            // the two eyes don't touch and the second pass leaves the first eye whole.
            if (eye < 0.042f) c = rgb(250, 250, 245);
            if (std::hypot(ex, ey * 1.2f) < 0.022f) c = rgb(30, 50, 120);
            if (std::hypot(ex, ey * 1.2f) < 0.01f) c = rgb(10, 10, 20);
            // Bushy white brows above.
            float by = v - (0.4f - std::fabs(ex) * 0.5f * side * 0.0f);
            // The brow covers v from 0.365 to 0.4. The white of the eye starts at 0.5 - 0.042 /
            // 1.4 = 0.47, so some skin stays visible between them.
            if (std::fabs(ex) < 0.05f && by > -0.035f && by < 0.0f)
                c = rgb(235, 235, 230) * (0.85f + 0.2f * p.noise(x * 0.8f, y * 0.8f));
        }
        // Hair at the back and sides (under the hat).
        if (std::fabs(du) > 0.2f && v < 0.75f) c = rgb(220, 220, 215) * (0.8f + 0.25f * p.noise(x * 0.5f, y * 0.1f));
        if (v > 0.92f) c = c * 0.8f;
        return c;
    });
    p.fill(HAT[0], HAT[1], HAT[2], HAT[3], [&](float u, float v, int x, int y) {
        V3 c = starCloth(p, u, v, x, y, robe * 1.05f, 0.35f);
        // The hat's v starts at the brim, so this is a gold band round its foot. The next line
        // darkens the lowest strip of that band, where the cone meets the brim.
        if (v < 0.16f) c = gold * (0.75f + 0.3f * p.noise(x * 0.3f, y * 0.3f));
        if (v < 0.03f) c = c * 0.6f;
        return c;
    });
    p.fill(BRIM[0], BRIM[1], BRIM[2], BRIM[3],
           [&](float u, float v, int x, int y) { return starCloth(p, u, v, x, y, robe * 0.8f, 0.0f); });
    p.fill(BEARD[0], BEARD[1], BEARD[2], BEARD[3], [&](float u, float v, int x, int y) {
        // Long white strands running down the beard.
        float strands = p.noise(x * 0.9f, y * 0.05f, 3);
        V3 c = rgb(238, 236, 228) * (0.7f + 0.4f * strands);
        // Moustache shadow near the top at the front.
        if (v < 0.2f && std::fabs(u - 0.5f) < 0.15f) c = c * 0.85f;
        return c;
    });
    p.fill(LEG[0], LEG[1], LEG[2], LEG[3],
           [&](float, float, int x, int y) { return rgb(70, 55, 90) * (0.75f + 0.3f * p.noise(x * 0.2f, y * 0.2f)); });
    p.fill(HAND[0], HAND[1], HAND[2], HAND[3], [&](float, float, int x, int y) {
        return rgb(226, 172, 138) * (0.85f + 0.2f * p.noise(x * 0.3f, y * 0.3f));
    });
    p.fill(BOOT[0], BOOT[1], BOOT[2], BOOT[3], [&](float, float v, int x, int y) {
        V3 c = rgb(105, 62, 34) * (0.7f + 0.4f * p.noise(x * 0.25f, y * 0.25f));
        if (v > 0.85f) c = c * 0.5f;
        return c;
    });
    p.fill(BELT[0], BELT[1], BELT[2], BELT[3], [&](float u, float, int x, int y) {
        V3 c = rgb(90, 50, 25) * (0.8f + 0.3f * p.noise(x * 0.3f, y * 0.3f));
        if (std::fabs(u - 0.75f) < 0.05f) c = gold;
        return c;
    });
    p.fill(STAFF[0], STAFF[1], STAFF[2], STAFF[3], [&](float u, float v, int x, int y) {
        float grain = p.noise(x * 0.6f, y * 0.04f, 4);
        V3 c = mix(rgb(95, 60, 30), rgb(160, 110, 60), grain);
        // Dark knots and a leather grip at the hand.
        if (p.noise(x * 0.2f + 9, y * 0.2f, 2) > 0.72f) c = c * 0.6f;
        // The shaft is 53.5 long and starts at y = 1, so this band lies at about y 25 to 31, round
        // the hand joint at 26.6. The comparison counts as 0 or 1, which makes every third pixel
        // row brighter, 1.1 against 0.8, like the turns of a wrapping.
        if (v > 0.45f && v < 0.56f) c = rgb(70, 40, 28) * (0.8f + 0.3f * ((y % 3) == 0));
        (void)u;
        return c;
    });
    p.fill(GLOW[0], GLOW[1], GLOW[2], GLOW[3], [&](float u, float v, int x, int y) {
        float r = std::hypot(u - 0.5f, v - 0.5f);
        V3 c = mix(rgb(255, 255, 255), rgb(90, 200, 255), smoothstep(0.0f, 0.55f, r));
        return c * (0.9f + 0.1f * p.noise(x * 0.5f, y * 0.5f));
    });
    p.fill(GOLD[0], GOLD[1], GOLD[2], GOLD[3],
           [&](float, float, int x, int y) { return gold * (0.8f + 0.35f * p.noise(x * 0.5f, y * 0.5f)); });
    // Light from above, baked in: the game draws models unlit.
    for (const int* r : {ROBE_TORSO, ROBE_SKIRT, SLEEVE, HAT, LEG, BOOT, HAND})
        p.shade(r[0], r[1], r[2], r[3], 0.55f, 0.5f);
    // Head and beard take a smaller amount than the 0.55 used for the cloth. Brim, belt, staff,
    // glow and gold get no shading, so the crystal keeps its painted brightness. Shading has to
    // follow the fills, which would otherwise paint over it.
    p.shade(HEAD[0], HEAD[1], HEAD[2], HEAD[3], 0.35f);
    p.shade(BEARD[0], BEARD[1], BEARD[2], BEARD[3], 0.3f);
}

}  // namespace

// Assembles the model step by step: joints, mesh, poses, adjustment of the burst, clips, skin and
// materials, then grounding. Positions are in one model space with y up, the face towards +z and
// the left side at +x. Index 0 of the paired joint arrays is left and 1 is right.
ModelDesign buildWizard() {
    ModelDesign d;
    d.name = "wizard";
    d.modelFile = "models/wizard/WizardANI.ms3d";
    // The materials near the end name the same picture with a leading data/ folder, so renaming
    // the skin means changing both places.
    d.skinFile = "models/wizard/WizardANI.tga";
    d.radius = 3.5f;
    d.renderScale = V3(0.135f, 0.135f, 0.135f);
    d.renderOffset = V3(0, -1.5f, 0);

    Rig& r = d.rig;
    // Joint positions are absolute points of the bind pose, not offsets from the parent. A parent
    // is given by its index and so has to be added before its children.
    const int hips = r.addJoint("hips", -1, V3(0, 24, 0));
    const int spine = r.addJoint("spine", hips, V3(0, 30, 0));
    const int chest = r.addJoint("chest", spine, V3(0, 36, 0));
    const int neck = r.addJoint("neck", chest, V3(0, 41, 0));
    const int head = r.addJoint("head", neck, V3(0, 43, 0.3f));
    const int hat = r.addJoint("hat", head, V3(0, 48.5f, 0));
    const int hatTip = r.addJoint("hatTip", hat, V3(0, 54, -0.6f));
    const int beard = r.addJoint("beard", head, V3(0, 43.5f, 2.8f));
    int shoulder[2], elbow[2], hand[2], thigh[2], knee[2], foot[2];
    const char* sideName[2] = {"L", "R"};
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        std::string n = sideName[s];
        shoulder[s] = r.addJoint("shoulder" + n, chest, V3(5.4f * x, 39, 0));
        elbow[s] = r.addJoint("elbow" + n, shoulder[s], V3(7.6f * x, 32, 0.6f));
        hand[s] = r.addJoint("hand" + n, elbow[s], V3(8.3f * x, 26.6f, 2.2f));
    }
    // The staff hangs from the right hand, so it inherits every turn of that arm, the chest and
    // the hips. Poses that raise the arm therefore give the staff a turn of its own to aim it.
    const int staff = r.addJoint("staff", hand[1], V3(-8.3f, 26.6f, 2.4f));
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        std::string n = sideName[s];
        thigh[s] = r.addJoint("thigh" + n, hips, V3(2.6f * x, 23, 0));
        knee[s] = r.addJoint("knee" + n, thigh[s], V3(2.7f * x, 12.5f, 0.4f));
        foot[s] = r.addJoint("foot" + n, knee[s], V3(2.8f * x, 2.8f, 0));
    }
    const int robe = r.addJoint("robe", hips, V3(0, 20, 0));
    // The front and back of the skirt swing on their own, so that the robe
    // follows the stride and keeps legs and boots inside.
    const int robeFront = r.addJoint("robeFront", robe, V3(0, 20, 0));
    // Both halves share the pivot of their parent robe at the waist, so a turn of robe carries
    // them along and their own turn comes on top.
    const int robeBack = r.addJoint("robeBack", robe, V3(0, 20, 0));
    // The blow's burst: star spikes out of the crystal. Each spike's tip and
    // each corner of its widest ring sit on joints of their own, so that
    // every key but the hit's can draw them all back into the crystal's
    // middle, where the spike vanishes; the bind pose has them out.
    const V3 crystalCentre(-8.3f, 57.8f, 2.4f);
    struct Spike {
        V3 direction;
        float length;
    };
    std::vector<Spike> spikes;
    {
        const float phi = 1.618034f;
        const V3 corners[12] = {V3(0, 1, phi), V3(0, -1, phi), V3(0, 1, -phi), V3(0, -1, -phi),
                                V3(1, phi, 0), V3(-1, phi, 0), V3(1, -phi, 0), V3(-1, -phi, 0),
                                V3(phi, 0, 1), V3(-phi, 0, 1), V3(phi, 0, -1), V3(-phi, 0, -1)};
        // The corners are those of an icosahedron, which spreads twelve directions evenly over the
        // sphere. Making them unit vectors lets length alone set the reach. Even indices get 40
        // and odd ones 28, so the burst looks uneven like a star.
        for (int i = 0; i < 12; ++i) spikes.push_back({corners[i].unit(), i % 2 == 0 ? 40.0f : 28.0f});
    }
    struct BurstJoint {
        int joint;
        int spike;
        V3 hidden;  // the key translation that draws it back to the crystal's middle
    };
    std::vector<BurstJoint> burstJoints;

    MeshBuilder& m = d.mesh;
    const V3 up(0, 1, 0);
    const V3 back(0, 0, -1);  // u = 0.75 of a ring built with this side faces +z
    m.beginGroup("wizard", 0);
    // Robe skirt from the waist to a wide hem.
    const int skirtFirst = static_cast<int>(m.vertices().size());
    m.tube({MeshBuilder::ring(V3(0, 27, 0), up, V3(1, 0, 0), 5.0f, 4.0f, hips, 0),
            MeshBuilder::ring(V3(0, 20, 0), up, V3(1, 0, 0), 6.2f, 5.0f, hips, 0.3f),
            MeshBuilder::ring(V3(0, 12, -0.3f), up, V3(1, 0, 0), 7.4f, 6.3f, robe, 0.62f),
            MeshBuilder::ring(V3(0, 4.5f, -0.6f), up, V3(1, 0, 0), 8.5f, 7.4f, robe, 0.95f),
            MeshBuilder::ring(V3(0, 4.2f, -0.6f), up, V3(1, 0, 0), 7.8f, 6.8f, robe, 1.0f)},
           14, uv(ROBE_SKIRT), false, true);
    // Returning -1 leaves a vertex on the joint it was built with. The rings at y 27 and 20 stay
    // on the hips. Lower down, a vertex at z = 6 goes to robeFront and one at z = -6 to robeBack,
    // while those within 1.5 of the middle stay on robe and bridge the two halves.
    m.rebind(skirtFirst, [&](const V3& p) {
        return p.y > 16 ? -1 : p.z > 1.5f ? robeFront : p.z < -1.5f ? robeBack : -1;
    });
    // Torso up to the shoulders and neck.
    m.tube({MeshBuilder::ring(V3(0, 26.5f, 0), up, V3(1, 0, 0), 5.0f, 4.0f, spine, 0),
            MeshBuilder::ring(V3(0, 32, 0), up, V3(1, 0, 0), 5.3f, 4.3f, spine, 0.4f),
            MeshBuilder::ring(V3(0, 37, 0), up, V3(1, 0, 0), 6.2f, 4.5f, chest, 0.75f),
            MeshBuilder::ring(V3(0, 40.3f, 0), up, V3(1, 0, 0), 5.2f, 3.8f, chest, 0.9f),
            MeshBuilder::ring(V3(0, 42, 0.2f), up, V3(1, 0, 0), 2.3f, 2.1f, neck, 1.0f)},
           12, uv(ROBE_TORSO), false, true);
    // Belt with a buckle.
    m.tube({MeshBuilder::ring(V3(0, 28.0f, 0), up, V3(1, 0, 0), 5.35f, 4.35f, hips, 0),
            MeshBuilder::ring(V3(0, 25.8f, 0), up, V3(1, 0, 0), 5.45f, 4.45f, hips, 1)},
           12, uv(BELT), false, false);
    // The buckle is centred at z = 4.5, just at the belt's front surface of about 4.4, so it
    // stands out from the belt.
    m.box(V3(0, 26.9f, 4.5f), V3(1.2f, 1.1f, 0.4f), hips, uv(GOLD));
    // Arms in wide sleeves, and hands.
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // Shoulder and elbow match their joints, so the sleeve bends where the skeleton does. The
        // cuff is 1 unit above the hand joint and is bound to the elbow, so turning the hand does
        // not twist the sleeve.
        V3 sh(5.4f * x, 39, 0), el(7.6f * x, 32, 0.6f), wr(8.3f * x, 27.6f, 2.0f);
        m.tube({MeshBuilder::ring(sh + V3(-0.6f * x, 1.0f, 0), el - sh, V3(0, 0, 1), 2.3f, 2.3f, shoulder[s], 0),
                MeshBuilder::ring(el, wr - sh, V3(0, 0, 1), 2.2f, 2.2f, elbow[s], 0.5f),
                MeshBuilder::ring(wr, wr - el, V3(0, 0, 1), 3.2f, 3.0f, elbow[s], 1.0f)},
               8, uv(SLEEVE), true, true);
        m.ellipsoid(V3(8.3f * x, 26.0f, 2.3f), V3(1.3f, 1.6f, 1.5f), 6, 4, hand[s], uv(HAND));
    }
    // Head, nose, beard.
    m.ellipsoid(V3(0, 45.6f, 0.3f), V3(3.5f, 4.0f, 3.7f), 12, 8, head, uv(HEAD), up, back);
    m.limb(V3(0, 45.4f, 3.5f), V3(0, 44.2f, 5.7f), 0.95f, 0.4f, 6, head, uv(HAND));
    // The beard is built downwards, so v = 0 is at the chin side. Its top ring is bound to the
    // head and the others to the beard joint, so the beard can swing without coming off the face.
    // The last ring has radius 0 and closes it to a point.
    m.tube({MeshBuilder::ring(V3(0, 44.2f, 2.4f), -up, back, 3.1f, 1.5f, head, 0),
            MeshBuilder::ring(V3(0, 41.5f, 3.4f), -up, back, 3.3f, 1.8f, beard, 0.3f),
            MeshBuilder::ring(V3(0, 37.5f, 4.4f), -up, back, 2.4f, 1.4f, beard, 0.65f),
            MeshBuilder::ring(V3(0, 32.5f, 4.8f), -up, back, 0, 0, beard, 1.0f)},
           8, uv(BEARD), true, false);
    // Pointed hat with a brim, the tip bending back.
    m.tube({MeshBuilder::ring(V3(0, 47.3f, 0.2f), up, back, 8.3f, 8.0f, hat, 0),
            MeshBuilder::ring(V3(0, 48.0f, 0.2f), up, back, 8.3f, 8.0f, hat, 1)},
           14, uv(BRIM), true, true);
    // The two lower rings follow hat and the three upper ones hatTip, so the tip can flop while
    // the foot of the cone stays on the brim.
    m.tube({MeshBuilder::ring(V3(0, 47.9f, 0.2f), up, back, 4.5f, 4.4f, hat, 0),
            MeshBuilder::ring(V3(0, 52, 0), up, back, 3.5f, 3.4f, hat, 0.3f),
            MeshBuilder::ring(V3(0, 56, -0.9f), up, back, 2.2f, 2.1f, hatTip, 0.6f),
            MeshBuilder::ring(V3(0, 59, -2.6f), up, back, 1.1f, 1.0f, hatTip, 0.85f),
            MeshBuilder::ring(V3(0, 60.5f, -5.0f), up, back, 0, 0, hatTip, 1.0f)},
           10, uv(HAT), false, false);
    // Legs and boots (mostly under the robe).
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // Thigh and shin meet exactly at the knee joint. The shared end is the pivot, so bending
        // the knee does not pull the two apart.
        m.limb(V3(2.6f * x, 23, 0), V3(2.7f * x, 12.5f, 0.4f), 2.2f, 1.8f, 6, thigh[s], uv(LEG));
        m.limb(V3(2.7f * x, 12.5f, 0.4f), V3(2.8f * x, 2.8f, 0), 1.7f, 1.35f, 6, knee[s], uv(LEG));
        m.ellipsoid(V3(2.8f * x, 1.6f, 1.2f), V3(1.8f, 1.6f, 3.1f), 8, 4, foot[s], uv(BOOT), V3(0, 1, 0));
    }
    // The staff: a long shaft, a knot and prongs round a glowing crystal.
    m.limb(V3(-8.3f, 1.0f, 2.4f), V3(-8.3f, 54.5f, 2.4f), 0.55f, 0.7f, 6, staff, uv(STAFF), 0, 3);
    m.ellipsoid(V3(-8.3f, 54.4f, 2.4f), V3(1.2f, 1.0f, 1.2f), 6, 3, staff, uv(STAFF));
    for (int k = 0; k < 3; ++k) {
        // A step of 2.1 radians is about a third of a turn, which spaces the three prongs evenly.
        // They lean outwards from 0.85 to 1.7 off the axis. At the crystal's middle, y = 57.8,
        // that makes about 1.39, just outside its radius of 1.35.
        float a = 2.1f * k + 0.4f;
        V3 o(std::cos(a) * 1.7f, 0, std::sin(a) * 1.7f);
        m.limb(V3(-8.3f, 55.0f, 2.4f) + o * 0.5f, V3(-8.3f, 59.4f, 2.4f) + o, 0.4f, 0.18f, 4, staff, uv(STAFF));
    }
    m.beginGroup("crystal", 1);
    m.ellipsoid(V3(-8.3f, 57.8f, 2.4f), V3(1.35f, 2.2f, 1.35f), 6, 4, staff, uv(GLOW));
    // The spikes, in the crystal's pale white-cyan middle: a three-sided
    // cone from a base inside the crystal, widening, to a tip.
    for (std::size_t i = 0; i < spikes.size(); ++i) {
        const Spike& sp = spikes[i];
        // The side vector must not be parallel to the spike, or the ring would have no defined
        // orientation. The steepest of these directions has a y of about 0.851, below the limit of
        // 0.9, so they use (0, 1, 0).
        const V3 side = std::fabs(sp.direction.y) > 0.9f ? V3(1, 0, 0) : V3(0, 1, 0);
        const float midAlong = 0.22f * sp.length;
        const V3 tipPoint = crystalCentre + sp.direction * sp.length;
        const std::string name = "burst" + std::to_string(i);
        const int tip = r.addJoint(name + "tip", staff, tipPoint);
        // The stored offset is the exact opposite of the way from the crystal's middle to the
        // joint. Added to a key in full it puts the point back in the middle; a fraction of it
        // shortens the spike by that share.
        burstJoints.push_back({tip, static_cast<int>(i), -(sp.direction * sp.length)});
        const int first = static_cast<int>(m.vertices().size());
        m.tube({MeshBuilder::ring(crystalCentre, sp.direction, side, 0.9f, 0.9f, staff, 0),
                MeshBuilder::ring(crystalCentre + sp.direction * midAlong, sp.direction, side, 3.4f, 3.4f, staff, 0.3f),
                MeshBuilder::ring(tipPoint, sp.direction, side, 0, 0, tip, 1)},
               3, px(218, 218, 230, 230), true, false, true);
        // The widest ring's corners: one joint at each place they stand.
        std::vector<std::pair<V3, int>> corners;
        m.rebind(first, [&](const V3& p) {
            // The dot product is the distance along the spike: 0 at the base, midAlong at the
            // widest ring and the full length at the tip. Only the widest ring passes, for example
            // at 8.8 on a spike of 40. Base and tip keep the joints they were built with.
            if (std::fabs((p - crystalCentre).dot(sp.direction) - midAlong) > 0.01f) return -1;
            for (const auto& c : corners)
                if ((c.first - p).length() < 1e-3f) return c.second;
            const int j = r.addJoint(name + "rim" + std::to_string(corners.size()), staff, p);
            corners.push_back({p, j});
            burstJoints.push_back({j, static_cast<int>(i), -(p - crystalCentre)});
            return j;
        });
    }

    // Keys. 0-2 idle, 2-5 walk, 13-17 attack, 34-38 / 39-43 / 44-48 / 49-53 deaths.
    using Pose = Rig::Pose;
    // Taken after the last joint is added, so that the pose has an entry for the burst joints too.
    const Pose rest = r.rest();
    // rot and mv replace the joint's value and do not add to it. In a pose copied from another,
    // each joint that is not set again keeps the value of the copied one.
    auto rot = [](Pose& p, int j, float x, float y, float z) { p[j].rot = V3(x, y, z); };
    auto mv = [](Pose& p, int j, float x, float y, float z) { p[j].trans = V3(x, y, z); };
    // Every key starts as the rest pose. Keys 6 to 12 and 18 to 33 are not set again and belong to
    // no clip; they keep the numbering of the later clips in place.
    for (int k = 0; k < 54; ++k) r.setKey(k, rest, 10);

    // Idle: a deep slow breath while he shifts his weight onto one leg, looks
    // aside and leans on his staff; hat tip, beard and robe follow.
    Pose breathe = rest;
    mv(breathe, hips, 0.7f, -0.3f, 0);
    rot(breathe, hips, 0, 0.06f, -0.04f);
    // The thighs turn by the opposite of the hips' lean of -0.04, so the legs stay upright while
    // the body shifts.
    rot(breathe, thigh[0], 0, 0, 0.04f);
    rot(breathe, thigh[1], 0, 0, 0.04f);
    mv(breathe, chest, 0, 0.9f, 0);
    rot(breathe, chest, -0.07f, 0.1f, 0.05f);
    rot(breathe, head, 0.1f, -0.45f, 0.06f);
    rot(breathe, shoulder[0], -0.12f, 0, 0.12f);
    rot(breathe, elbow[0], -0.2f, 0, 0);
    rot(breathe, shoulder[1], -0.1f, 0, -0.08f);
    rot(breathe, robe, 0.03f, 0, 0.05f);
    rot(breathe, hatTip, -0.25f, 0, 0.12f);
    rot(breathe, beard, -0.08f, 0, 0.05f);
    r.setKey(0, rest, 60);
    r.setKey(1, breathe, 60);
    // Walk: left foot forward, right foot forward, back to the passing pose.
    auto stride = [&](int lead) {
        Pose p = rest;
        int trail = 1 - lead;
        rot(p, thigh[lead], -0.46f, 0, 0);
        rot(p, knee[lead], 0.16f, 0, 0);
        // The turns of the leading leg add up to -0.46 + 0.16 + 0.3 = 0, so its sole is level.
        // Those of the trailing leg add up to 0.32 + 0.36 - 0.26 = 0.42, which lifts the heel.
        rot(p, foot[lead], 0.3f, 0, 0);
        rot(p, thigh[trail], 0.32f, 0, 0);
        rot(p, knee[trail], 0.36f, 0, 0);
        rot(p, foot[trail], -0.26f, 0, 0);
        // The skirt swings out before the leading boot and behind the trailing one.
        rot(p, robeFront, -0.42f, 0, 0);
        rot(p, robeBack, 0.3f, 0, 0);
        // Spread legs reach less far down than straight ones, so the hips sink to keep the feet
        // near the ground.
        mv(p, hips, 0, -2.2f, 0);
        float turn = lead == 0 ? 1.0f : -1.0f;
        rot(p, hips, 0, 0.12f * turn, 0);
        rot(p, chest, 0.08f, -0.2f * turn, 0);
        rot(p, robe, 0.05f, 0, 0.06f * turn);
        // Arms swing against the legs; the staff arm moves less.
        rot(p, shoulder[lead], 0.38f, 0, 0);
        rot(p, shoulder[trail], trail == 1 ? -0.22f : -0.38f, 0, 0);
        rot(p, hatTip, 0.15f, 0, 0);
        rot(p, beard, 0.06f, 0, 0);
        return p;
    };
    // Key 2 ends the idle clip and also begins the walk, so a change here shows in both.
    r.setKey(2, rest, 11);
    r.setKey(3, stride(0), 23);
    r.setKey(4, stride(1), 11);
    r.setKey(5, rest, 10);
    // Attack: raise the staff overhead, bring it down before him, recover.
    Pose ready = rest;
    rot(ready, shoulder[1], -0.25f, 0, 0);
    // This cancels the shoulder's turn of -0.25, so the staff stays upright while the arm lifts.
    rot(ready, staff, 0.25f, 0, 0);
    Pose windUp = rest;
    rot(windUp, chest, -0.18f, 0.35f, 0);
    rot(windUp, spine, -0.08f, 0.1f, 0);
    rot(windUp, shoulder[1], -2.6f, 0, -0.25f);
    rot(windUp, elbow[1], -0.45f, 0, 0);
    rot(windUp, staff, 2.55f, 0, 0);
    rot(windUp, shoulder[0], -0.7f, 0, 0.5f);
    rot(windUp, thigh[0], -0.35f, 0, 0);
    rot(windUp, knee[0], 0.25f, 0, 0);
    rot(windUp, robeFront, -0.3f, 0, 0);
    rot(windUp, head, -0.15f, 0, 0);
    rot(windUp, hatTip, 0.25f, 0, 0);
    Pose strike = rest;
    rot(strike, chest, 0.3f, -0.25f, 0);
    rot(strike, spine, 0.15f, -0.05f, 0);
    rot(strike, shoulder[1], -1.35f, 0, 0.15f);
    rot(strike, elbow[1], -0.1f, 0, 0);
    // The staff's turn adds to those of its parents: 0.15 + 0.3 - 1.35 - 0.1 + 2.95 = 1.95 radians
    // about x. That is past the horizontal, so the crystal points forwards and down. In follow the
    // sum is 2.51, which brings it lower still.
    rot(strike, staff, 2.95f, 0, 0);
    rot(strike, shoulder[0], 0.4f, 0, 0.3f);
    rot(strike, thigh[0], -0.55f, 0, 0);
    rot(strike, knee[0], 0.5f, 0, 0);
    rot(strike, thigh[1], 0.35f, 0, 0);
    rot(strike, knee[1], 0.2f, 0, 0);
    rot(strike, robeFront, -0.5f, 0, 0);
    rot(strike, robeBack, 0.3f, 0, 0);
    mv(strike, hips, 0, -2.5f, 2.5f);
    rot(strike, hatTip, -0.3f, 0, 0);
    rot(strike, beard, 0.25f, 0, 0);
    rot(strike, robe, 0.12f, 0, 0);
    Pose follow = strike;
    rot(follow, shoulder[1], -1.1f, 0, 0.15f);
    rot(follow, staff, 3.2f, 0, 0);
    rot(follow, chest, 0.36f, -0.28f, 0);
    // The blow lands as the cycle ends (key 17): the follow-through at key
    // 16, where the burst shows, comes just before it, so the staff snaps
    // back from the impact.
    r.setKey(13, ready, 17);
    r.setKey(14, windUp, 10);
    r.setKey(15, strike, 8);
    // This key number has to equal kHitKey, which decides where the burst is left visible.
    r.setKey(16, follow, 5);
    r.setKey(17, ready, 10);

    // Death 1: thrown backwards, lands on his back.
    {
        Pose a = rest;
        rot(a, hips, -0.25f, 0, 0);
        rot(a, chest, -0.3f, 0, 0);
        rot(a, head, -0.4f, 0, 0);
        rot(a, shoulder[0], -1.6f, 0, 0.4f);
        rot(a, shoulder[1], -1.4f, 0, -0.3f);
        rot(a, knee[0], 0.4f, 0, 0);
        rot(a, knee[1], 0.3f, 0, 0);
        mv(a, hips, 0, -1.5f, -2);
        Pose b = a;
        rot(b, hips, -0.9f, 0, 0);
        mv(b, hips, 0, -9, -7);
        rot(b, thigh[0], -0.4f, 0, 0);
        rot(b, thigh[1], -0.2f, 0, 0);
        rot(b, staff, -0.6f, 0, 0.3f);
        // Starting again from rest drops the bends of the fall, so only what is set below shapes
        // the lying body. A hip turn of -1.52 radians is about 87 degrees, and lowering the hips
        // by 20.5 leaves their joint 3.5 above the bind pose's zero height.
        Pose c = rest;
        rot(c, hips, -1.52f, 0, 0);
        mv(c, hips, 0, -20.5f, -10);
        rot(c, head, 0.1f, 0.4f, 0);
        rot(c, shoulder[0], -2.4f, 0, 0.6f);
        rot(c, shoulder[1], -2.2f, 0, -0.8f);
        rot(c, staff, -1.2f, 0, 0.5f);
        rot(c, thigh[0], -0.1f, 0, 0.1f);
        rot(c, thigh[1], 0.05f, 0, -0.1f);
        rot(c, hat, -0.5f, 0, 0);
        Pose e = c;
        rot(e, head, 0.2f, 0.7f, 0);
        rot(e, shoulder[0], -2.6f, 0, 0.9f);
        mv(e, hips, 0, -21, -10);
        r.setKey(34, rest, 8);
        r.setKey(35, a, 10);
        r.setKey(36, b, 8);
        r.setKey(37, c, 12);
        r.setKey(38, e, 10);
    }
    // Death 2: the knees give, he pitches forward onto his face.
    {
        Pose a = rest;
        rot(a, thigh[0], -0.8f, 0, 0);
        rot(a, thigh[1], -0.7f, 0, 0);
        rot(a, knee[0], 1.3f, 0, 0);
        rot(a, knee[1], 1.2f, 0, 0);
        rot(a, foot[0], -0.5f, 0, 0);
        rot(a, foot[1], -0.5f, 0, 0);
        rot(a, hips, 0.3f, 0, 0);
        rot(a, chest, 0.3f, 0, 0);
        rot(a, head, 0.3f, 0, 0);
        mv(a, hips, 0, -5, 1);
        rot(a, shoulder[0], -0.4f, 0, 0);
        Pose b = a;
        rot(b, hips, 0.9f, 0, 0);
        rot(b, thigh[0], -0.5f, 0, 0);
        rot(b, thigh[1], -0.4f, 0, 0);
        mv(b, hips, 0, -10, 5);
        rot(b, shoulder[0], -1.3f, 0, 0);
        rot(b, shoulder[1], -1.2f, 0, 0);
        // Built from rest again, so the folded knees of the two poses before straighten as he
        // lands. The hips turn the opposite way to the first death, which puts him face down.
        Pose c = rest;
        rot(c, hips, 1.5f, 0, 0);
        mv(c, hips, 0, -19.5f, 11);
        rot(c, head, -0.2f, 0.6f, 0);
        rot(c, shoulder[0], -2.7f, 0, 0.3f);
        rot(c, shoulder[1], -2.6f, 0, -0.3f);
        rot(c, staff, -0.4f, 0, 0.2f);
        rot(c, thigh[0], 0.05f, 0, 0);
        rot(c, knee[0], 0.1f, 0, 0);
        rot(c, hat, 0.6f, 0, 0);
        Pose e = c;
        rot(e, knee[1], 0.5f, 0, 0);
        rot(e, foot[1], 0.4f, 0, 0);
        mv(e, hips, 0, -20, 11);
        r.setKey(39, rest, 10);
        r.setKey(40, a, 10);
        r.setKey(41, b, 8);
        r.setKey(42, c, 12);
        r.setKey(43, e, 10);
    }
    // Death 3: sinks to his knees, slumps and topples onto his right side.
    {
        Pose a = rest;
        rot(a, thigh[0], -1.3f, 0, 0);
        rot(a, thigh[1], -1.3f, 0, 0);
        rot(a, knee[0], 2.3f, 0, 0);
        rot(a, knee[1], 2.3f, 0, 0);
        rot(a, foot[0], -0.9f, 0, 0);
        rot(a, foot[1], -0.9f, 0, 0);
        mv(a, hips, 0, -11, 2.5f);
        rot(a, chest, 0.35f, 0, 0);
        rot(a, head, 0.4f, 0, 0);
        rot(a, shoulder[0], -0.3f, 0, 0.2f);
        rot(a, shoulder[1], -0.5f, 0, 0);
        Pose b = a;
        rot(b, hips, 0.3f, 0, 0.3f);
        rot(b, chest, 0.6f, 0, 0.2f);
        mv(b, hips, 0, -12, 3);
        rot(b, staff, 0.5f, 0, -0.8f);
        // This one is copied from the kneeling pose rather than from rest, so the legs stay folded
        // while the hips roll him over. The positive turn about z tips him towards -x, his right,
        // and the hips move the same way.
        Pose c = b;
        rot(c, hips, 0.2f, 0, 1.45f);
        mv(c, hips, -7, -18.5f, 3);
        rot(c, chest, 0.3f, 0, 0.1f);
        rot(c, staff, 0.3f, 0, -0.2f);
        rot(c, shoulder[0], -0.6f, 0, -0.4f);
        rot(c, hat, 0, 0, 0.6f);
        Pose e = c;
        rot(e, head, 0.4f, 0, 0.3f);
        mv(e, hips, -7.5f, -19, 3);
        r.setKey(44, rest, 10);
        r.setKey(45, a, 12);
        r.setKey(46, b, 10);
        r.setKey(47, c, 10);
        r.setKey(48, e, 10);
    }
    // Death 4: spun round by the blow, he falls onto his left side.
    {
        Pose a = rest;
        rot(a, hips, 0, 1.1f, 0);
        rot(a, chest, -0.2f, 0.4f, 0);
        rot(a, shoulder[0], -0.3f, 0, 1.4f);
        rot(a, shoulder[1], -0.3f, 0, -1.3f);
        rot(a, thigh[0], -0.3f, 0, 0.2f);
        rot(a, knee[0], 0.4f, 0, 0);
        rot(a, hatTip, 0, 0, 0.4f);
        Pose b = a;
        // The turn about y grows from 1.1 to 2.3 and then 2.6, so he keeps spinning in one
        // direction through the fall.
        rot(b, hips, 0, 2.3f, -0.55f);
        mv(b, hips, 3, -5, 0);
        rot(b, knee[1], 0.6f, 0, 0);
        rot(b, head, 0, 0, -0.3f);
        Pose c = rest;
        rot(c, hips, 0, 2.6f, -1.48f);
        mv(c, hips, 7, -19, 0);
        rot(c, shoulder[0], -0.9f, 0, -0.2f);
        rot(c, shoulder[1], -1.6f, 0, 0.2f);
        rot(c, thigh[0], -0.5f, 0, 0);
        rot(c, knee[0], 0.8f, 0, 0);
        rot(c, staff, 0.1f, 0, 0.1f);
        rot(c, hat, 0, 0, 0.3f);
        Pose e = c;
        rot(e, head, 0, 0.3f, -0.3f);
        mv(e, hips, 7.5f, -19.5f, 0);
        r.setKey(49, rest, 8);
        r.setKey(50, a, 8);
        r.setKey(51, b, 10);
        r.setKey(52, c, 12);
        r.setKey(53, e, 10);
    }

    // The burst is out only in the hit key: elsewhere each tip sits in the
    // crystal's middle.
    for (int k = 0; k < r.keyCount(); ++k) {
        if (k == kHitKey) continue;
        for (const BurstJoint& b : burstJoints) r.shiftKey(k, b.joint, b.hidden);
    }
    // At the hit the crystal is near the ground: a spike that would reach
    // into it is drawn in, all of it by the same share, to end above it.
    {
        const float ground = d.mesh.lowest();
        const std::vector<Transform> hit = r.skin(r.key(kHitKey));
        // The staff's transform in the hit pose carries the crystal's middle from the bind pose to
        // where it is at the blow. The spike directions go through the same transform, but as
        // vectors, so they are turned and not moved.
        const V3 centre = hit[staff].point(crystalCentre);
        std::vector<float> keep(spikes.size(), 1.0f);
        for (std::size_t i = 0; i < spikes.size(); ++i) {
            const V3 way = hit[staff].vector(spikes[i].direction);
            if (way.y >= 0.0f) continue;
            // This is the length a spike can have before its tip comes within 1 unit of the
            // ground. With the crystal 12 above ground and way.y = -0.5 it is 11 / 0.5 = 22, so a
            // spike of 40 keeps 0.55 of its length. The clamp leaves shorter spikes whole and
            // hides them fully if the crystal is already below the margin. Spikes that point level
            // or upwards were skipped above, which also avoids dividing by zero.
            const float room = (centre.y - ground - 1.0f) / -way.y;
            keep[i] = std::clamp(room / spikes[i].length, 0.0f, 1.0f);
        }
        // Tip and rim move back by the same share, so a shortened spike also gets thinner. A keep
        // of 1 gives no shift at all.
        for (const BurstJoint& b : burstJoints) r.shiftKey(kHitKey, b.joint, b.hidden * (1.0f - keep[b.spike]));
    }

    // The clips marked true end in the same pose they begin with, so they can repeat without a
    // jump. The deaths start from rest and end lying down.
    d.clips = {{"idle", 0, 2, true},       {"walk", 2, 5, true},       {"attack", 13, 17, true},
               {"death 1", 34, 38, false}, {"death 2", 39, 43, false}, {"death 3", 44, 48, false},
               {"death 4", 49, 53, false}};

    SkinPainter painter(kSkin, 0x5A17u);
    paintSkin(painter);
    d.skin = painter.image();
    // The order matters: the mesh groups refer to these by number, 0 for wizard and 1 for crystal.
    // Both use the one painted skin.
    d.materials = {skinMaterial("wizard", "data/models/wizard/WizardANI.tga"),
                   skinMaterial("crystal", "data/models/wizard/WizardANI.tga", 1.0f, 40)};
    d.placeOnGround(1.0f);
    for (int clip = 0; clip < 4; ++clip) {
        // Each death has five keys, so s is 34, 39, 44 and 49. The key at s is the standing rest
        // pose and is left out; only the four falling and lying poses are settled.
        int s = 34 + 5 * clip;
        d.settleOnGround({s + 1, s + 2, s + 3, s + 4});
    }
    return d;
}

}  // namespace gen
