// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/rock_monster_design.h"

#include <cmath>

#include "kit/rng.h"
#include "models/skin_painter.h"
#include "models/strike_burst.h"

namespace gen {

namespace {

// Builds a monster out of boulders: a painted skin, a skeleton, a mesh and the keys of four clips.
// Joints come first, because the mesh pieces and the poses refer to them by index. Each pose is a
// copy of the rest pose or of an earlier pose with some joints changed, and goes into a numbered
// key that the clip table picks out by range. The swatch rectangles, group numbers and key numbers
// are repeated in several places and have to agree. Placing on the ground comes last, once mesh
// and keys are complete.
const int kSkin = 256;
UvRect px(int x0, int y0, int x1, int y1) { return UvRect::pixels(x0, y0, x1, y1, kSkin); }

// Fills a 2 x 2 block of 128 x 96 stone swatches, then two 128 x 64 swatches below it, plain stone
// on the left and a glow on the right. The mesh picks its texture by these same pixel rectangles,
// so moving a swatch means changing both.
void paintSkin(SkinPainter& p) {
    // Four swatches of dark weathered basalt (0..255 x 0..191), lava cracks
    // between plates, moss: dark enough to stand out on the earth world's
    // sunlit ochre ground.
    const V3 tones[4] = {rgb(86, 80, 74), rgb(74, 70, 68), rgb(94, 86, 76), rgb(68, 64, 60)};
    for (int s = 0; s < 4; ++s) {
        int x0 = (s % 2) * 128, y0 = (s / 2) * 96;
        p.fill(x0, y0, x0 + 128, y0 + 96, [&, s](float, float v, int x, int y) {
            // The swatch number shifts the noise, so the four stones do not share one pattern.
            float n = p.noise(x * 0.06f + s * 10, y * 0.06f, 5);
            float grit = p.noise(x * 0.5f, y * 0.5f, 2);
            V3 c = tones[s] * (0.6f + 0.7f * n) * (0.85f + 0.25f * grit);
            float edge = p.cellEdge(x + s * 37.0f, y + 0.0f, 34.0f);
            // Cracks at least three texels wide, glowing with heat deep inside
            // and darkening at their rim.
            float crack = 1.0f - smoothstep(0.075f, 0.11f, edge);
            // Darkens to 0.55 where edge is 0.11 or less and fades out by 0.2. It has to come
            // before the glow: the next step paints lava over the middle of the crack and leaves
            // the dark only as a rim.
            c = c * (1.0f - 0.45f * (1.0f - smoothstep(0.11f, 0.2f, edge)));
            c = mix(c, rgb(255, 120, 30) * (0.8f + 0.4f * n), crack * 0.9f);
            // Moss on the upper parts.
            float moss = smoothstep(0.55f, 0.75f, p.noise(x * 0.08f + 50, y * 0.08f, 3)) * (1.0f - v * 0.8f);
            // The factor 1 - crack keeps moss off the lava. Moss also thins downwards: at v = 1
            // only 0.2 of it remains.
            c = mix(c, rgb(52, 78, 36) * (0.7f + 0.5f * grit), moss * 0.7f * (1.0f - crack));
            return c;
        });
    }
    // Each boulder maps a whole swatch from its top (v = 0) to its bottom.
    for (int s = 0; s < 4; ++s)
        p.shade((s % 2) * 128, (s / 2) * 96, (s % 2) * 128 + 128, (s / 2) * 96 + 96, 1.0f, 0.6f);
    p.fill(0, 192, 128, 256, [&](float, float, int x, int y) {
        return rgb(80, 75, 70) * (0.6f + 0.6f * p.noise(x * 0.1f, y * 0.1f, 4));
    });
    // r is 0 in the middle and 1 halfway along each side, so the colour runs from pale yellow to
    // full orange at 0.9.
    p.fill(128, 192, 256, 256, [&](float u, float v, int, int) {
        float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
        return mix(rgb(255, 250, 180), rgb(255, 110, 20), smoothstep(0.0f, 0.9f, r));
    });
}

}  // namespace

// Sets up the joints, then the mesh, poses, clips and skin, and returns the finished design by
// value.
ModelDesign buildRockMonster() {
    ModelDesign d;
    d.name = "rock monster";
    d.modelFile = "models/rock/RockMonsterS.ms3d";
    d.skinFile = "models/rock/RockMonsterS.tga";
    d.radius = 6;
    d.renderScale = V3(0.135f, 0.135f, 0.135f);
    d.renderOffset = V3(0, 25, -10);

    Rig& r = d.rig;
    const int pelvis = r.addJoint("pelvis", -1, V3(0, 34, 0));
    const int torso = r.addJoint("torso", pelvis, V3(0, 44, 0));
    const int head = r.addJoint("head", torso, V3(0, 72, 7));
    int shoulder[2], elbow[2], fist[2], hip[2], knee[2], foot[2];
    const char* names[2] = {"L", "R"};
    for (int s = 0; s < 2; ++s) {
        // Side 0 is "L" at positive x and side 1 is "R" at negative x; mirrored positions and
        // angles below are multiplied by this sign.
        float x = s == 0 ? 1.0f : -1.0f;
        std::string n = names[s];
        shoulder[s] = r.addJoint("shoulder" + n, torso, V3(22 * x, 68, 2));
        elbow[s] = r.addJoint("elbow" + n, shoulder[s], V3(28 * x, 48, 4));
        fist[s] = r.addJoint("fist" + n, elbow[s], V3(30 * x, 33, 7));
    }
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        std::string n = names[s];
        hip[s] = r.addJoint("hip" + n, pelvis, V3(11 * x, 32, 0));
        knee[s] = r.addJoint("knee" + n, hip[s], V3(12 * x, 18, 3));
        foot[s] = r.addJoint("foot" + n, knee[s], V3(12 * x, 6, 2));
    }
    // Sparks struck from each fist as it lands, tucked inside the fist between blows.
    std::vector<StrikeBurst> sparks;
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // The burst starts at the centre of the fist boulder below, (30, 28, 8) on side 0, which
        // hides it; move both together. The x in the direction sends the sparks outwards on either
        // side.
        sparks.emplace_back(r, std::string("sparks") + names[s], fist[s], V3(30 * x, 28, 8),
                            fanDirections(V3(x, 0, 0.4f), V3(0, 1, 0), 5, 1.1f, 0.7f, 0.35f));
    }

    MeshBuilder& m = d.mesh;
    // The fixed seed repeats the same stones on every run. The boulders are handed this generator
    // in turn, so adding or reordering one can reshape those after it.
    Rng rng(0x60C4u);
    // The four stone swatches in the order paintSkin numbers them.
    const UvRect stone[4] = {px(0, 0, 128, 96), px(128, 0, 256, 96), px(0, 96, 128, 192), px(128, 96, 256, 192)};
    // The group's number is an index into d.materials at the end: 0 is "stone", 1 is "eyes", which
    // the sparks use too.
    m.beginGroup("stone", 0);
    m.boulder(V3(0, 34, 0), V3(14, 9, 10), rng, 0.12f, pelvis, stone[3]);
    m.boulder(V3(0, 56, 1), V3(21, 16, 14), rng, 0.1f, torso, stone[0], 8, 6);
    m.boulder(V3(0, 67, -7), V3(14, 10, 10), rng, 0.15f, torso, stone[1]);
    m.boulder(V3(8, 50, 12), V3(7, 7, 5), rng, 0.15f, torso, stone[2], 6, 4);
    m.boulder(V3(-8, 49, 12), V3(7, 7, 5), rng, 0.15f, torso, stone[3], 6, 4);
    m.boulder(V3(0, 42, 9), V3(9, 5, 5), rng, 0.15f, torso, stone[1], 6, 4);
    // Head sunk between the shoulders, with a heavy brow.
    m.boulder(V3(0, 76, 9), V3(8, 7, 8), rng, 0.1f, head, stone[2]);
    m.boulder(V3(0, 80.5f, 13), V3(8.5f, 2.6f, 3.5f), rng, 0.12f, head, stone[0], 6, 4);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // The swatch index depends on the side, so the arms do not match: side 0 uses 0, 2, 3, 0,
        // 1 from shoulder to fist, side 1 uses 1, 3, 2, 1, 2. Each boulder hangs on one joint and
        // moves as a solid piece.
        m.boulder(V3(22 * x, 69, 2), V3(11, 9, 10), rng, 0.14f, shoulder[s], stone[s]);
        m.boulder(V3(25 * x, 58, 3), V3(7, 10, 7), rng, 0.12f, shoulder[s], stone[2 + s], 6, 5);
        m.boulder(V3(28 * x, 48, 4), V3(6, 5.5f, 6), rng, 0.12f, elbow[s], stone[3 - s], 6, 4);
        m.boulder(V3(29 * x, 40, 6), V3(7.5f, 9, 7.5f), rng, 0.12f, elbow[s], stone[s]);
        m.boulder(V3(30 * x, 28, 8), V3(10, 8.5f, 10), rng, 0.12f, fist[s], stone[1 + s]);
        m.boulder(V3(11 * x, 25, 1), V3(7.5f, 9, 7.5f), rng, 0.12f, hip[s], stone[2]);
        m.boulder(V3(12 * x, 13, 3), V3(7, 8, 7), rng, 0.12f, knee[s], stone[1]);
        m.boulder(V3(12 * x, 4, 5), V3(8, 4, 10), rng, 0.06f, foot[s], stone[3], 7, 4);
    }
    m.beginGroup("eyes", 1);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        m.ellipsoid(V3(3.4f * x, 77.5f, 16.2f), V3(1.7f, 1.3f, 0.9f), 6, 3, head, px(128, 192, 256, 256));
    }
    m.beginGroup("sparks", 1);
    // This rectangle is the middle of the glow swatch, where r stays below about 0.42, so the
    // spikes keep its paler colours.
    for (const StrikeBurst& b : sparks) b.addSpikes(m, 6.5f, 1.4f, px(180, 212, 204, 236));

    using Pose = Rig::Pose;
    const Pose rest = r.rest();
    // Replaces the joint's whole rotation, so a second call on a copied pose does not add to the
    // first; mv does the same for translations.
    auto rot = [](Pose& p, int j, float x, float y, float z) { p[j].rot = V3(x, y, z); };
    auto mv = [](Pose& p, int j, float x, float y, float z) { p[j].trans = V3(x, y, z); };
    // Gives every key a valid pose first. Keys 9 and 10 belong to no clip and stay at rest.
    for (int k = 0; k < 16; ++k) r.setKey(k, rest, 10);
    // Idle: a heavy breath, the head turns a little, arms hang and sway.
    Pose breathe = rest;
    mv(breathe, torso, 0, 1.2f, 0);
    rot(breathe, torso, -0.05f, 0.06f, 0);
    rot(breathe, head, 0.05f, -0.25f, 0);
    rot(breathe, shoulder[0], -0.08f, 0, 0.06f);
    rot(breathe, shoulder[1], 0.06f, 0, -0.06f);
    r.setKey(0, rest, 50);
    // The idle clip ends on key 2, which is also the first key of the walk, so it has to remain
    // the rest pose.
    r.setKey(1, breathe, 50);
    // Walk: stomping strides, the body rolls from foot to foot.
    auto stride = [&](int lead) {
        Pose p = rest;
        int trail = 1 - lead;
        float side = lead == 0 ? 1.0f : -1.0f;
        // A negative turn about x swings a hanging limb forward, towards positive z. The leading
        // leg goes forward while the arm on its side goes back.
        rot(p, hip[lead], -0.55f, 0, 0);
        rot(p, knee[lead], 0.25f, 0, 0);
        rot(p, foot[lead], 0.3f, 0, 0);
        rot(p, hip[trail], 0.4f, 0, 0);
        rot(p, knee[trail], 0.35f, 0, 0);
        rot(p, foot[trail], -0.3f, 0, 0);
        mv(p, pelvis, 0, -3, 0);
        rot(p, pelvis, 0, 0.1f * side, 0.05f * side);
        // Turns against the pelvis: 0.1 - 0.2 leaves the chest twisted about 0.1 the other way,
        // and the two rolls nearly cancel.
        rot(p, torso, 0.08f, -0.2f * side, -0.06f * side);
        rot(p, shoulder[lead], 0.4f, 0, 0);
        rot(p, shoulder[trail], -0.45f, 0, 0);
        rot(p, elbow[trail], -0.3f, 0, 0);
        return p;
    };
    // A cycle of 35 frames: each stride covers about what the legs reach at
    // the kind's speed of 7 units a second.
    r.setKey(2, rest, 9);
    r.setKey(3, stride(0), 17);
    // The last 9 frames lead to key 5, the rest pose that also opens the attack, making 9 + 17 + 9
    // = 35.
    r.setKey(4, stride(1), 9);
    // Attack: both fists raised overhead, then slammed down in front.
    Pose raise = rest;
    rot(raise, torso, -0.25f, 0, 0);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        // At -2.5 radians a hanging arm points up and forward: its direction (0, -1, 0) becomes
        // about (0, 0.8, 0.6).
        rot(raise, shoulder[s], -2.5f, 0, -0.35f * x);
        rot(raise, elbow[s], -0.7f, 0, 0);
    }
    rot(raise, head, -0.2f, 0, 0);
    mv(raise, pelvis, 0, 1.5f, -2);
    Pose slam = rest;
    rot(slam, torso, 0.5f, 0, 0);
    rot(slam, pelvis, 0.1f, 0, 0);
    mv(slam, pelvis, 0, -5, 4);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        rot(slam, shoulder[s], -0.95f, 0, -0.2f * x);
        rot(slam, elbow[s], -0.15f, 0, 0);
        rot(slam, hip[s], -0.45f, 0, 0);
        rot(slam, knee[s], 0.7f, 0, 0);
        // Hip, knee and foot add up to -0.45 + 0.7 - 0.25 = 0, so the sole tilts only as far as
        // the pelvis does.
        rot(slam, foot[s], -0.25f, 0, 0);
    }
    rot(slam, head, 0.1f, 0, 0);
    r.setKey(5, rest, 15);
    r.setKey(6, raise, 6);
    r.setKey(7, slam, 18);
    r.setKey(8, rest, 10);
    // Has to follow setKey for key 7, which replaces the whole pose of that key.
    for (const StrikeBurst& b : sparks) b.showAt(r, 7, 12.0f);
    // Death: staggers, sinks to its knees, pitches forward and breaks apart.
    Pose stagger = rest;
    rot(stagger, torso, -0.3f, 0.2f, 0.1f);
    rot(stagger, head, -0.3f, 0, 0.2f);
    rot(stagger, shoulder[0], -0.6f, 0, 0.5f);
    rot(stagger, shoulder[1], -0.3f, 0, -0.6f);
    mv(stagger, pelvis, 0, 0, -3);
    Pose kneel = rest;
    for (int s = 0; s < 2; ++s) {
        rot(kneel, hip[s], -1.2f, 0, 0);
        rot(kneel, knee[s], 1.9f, 0, 0);
        rot(kneel, foot[s], -0.6f, 0, 0);
    }
    mv(kneel, pelvis, 0, -15, 3);
    rot(kneel, torso, 0.45f, 0, 0);
    rot(kneel, shoulder[0], 0.2f, 0, 0.2f);
    rot(kneel, shoulder[1], 0.2f, 0, -0.2f);
    rot(kneel, head, 0.3f, 0, 0);
    // Starts from the kneeling pose, so joints not set again, such as the feet and head, keep
    // their bend.
    Pose fall = kneel;
    rot(fall, pelvis, 0.9f, 0, 0);
    mv(fall, pelvis, 0, -20, 8);
    rot(fall, torso, 0.3f, 0, 0);
    for (int s = 0; s < 2; ++s) {
        rot(fall, hip[s], -0.6f, 0, 0);
        rot(fall, knee[s], 1.0f, 0, 0);
    }
    rot(fall, shoulder[0], -1.2f, 0, 0.5f);
    rot(fall, shoulder[1], -1.3f, 0, -0.5f);
    // Prone, legs trailing and arms flung out, the boulders coming loose:
    // the head and arms roll away from the body.
    Pose rubble = rest;
    rot(rubble, pelvis, 1.45f, 0.15f, 0);
    mv(rubble, pelvis, 0, -26, 10);
    rot(rubble, torso, 0.1f, 0, 0.05f);
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? 1.0f : -1.0f;
        rot(rubble, hip[s], 0, 0, 0.25f * x);
        rot(rubble, knee[s], 0.15f, 0, 0);
        rot(rubble, shoulder[s], 0, 0, 1.25f * x);
        // Shifts are in the torso's frame. With the pelvis pitched 1.45 radians its z axis points
        // almost straight down, so the 3 here and the head's 8 move the pieces towards the ground,
        // while x spreads the arms.
        mv(rubble, shoulder[s], 8 * x, 0, 3);
        rot(rubble, elbow[s], 0, 0, 0.2f * x);
    }
    mv(rubble, head, 6, 4, 8);
    rot(rubble, head, 0.8f, 0.6f, 0.5f);
    r.setKey(11, rest, 8);
    r.setKey(12, stagger, 12);
    r.setKey(13, kneel, 12);
    r.setKey(14, fall, 12);
    // The clip ends here, so it lasts 8 + 12 + 12 + 12 = 44 frames; the 10 is not part of it.
    r.setKey(15, rubble, 10);

    // Ranges include both end keys. The first three clips start and end at rest, so they can
    // repeat or follow each other without a jump; death ends in the rubble pose.
    d.clips = {{"idle", 0, 2, true}, {"walk", 2, 5, true}, {"attack", 5, 8, true}, {"death", 11, 15, false}};
    SkinPainter painter(kSkin, 0x7033u);
    paintSkin(painter);
    d.skin = painter.image();
    d.materials = {skinMaterial("stone", "data/models/rock/RockMonsterS.tga"),
                   skinMaterial("eyes", "data/models/rock/RockMonsterS.tga", 1.0f)};
    d.placeOnGround(1.0f);
    // Lists the death keys that leave the rest pose; keep it in step with the keys set above.
    d.settleOnGround({12, 13, 14, 15});
    return d;
}

}  // namespace gen
