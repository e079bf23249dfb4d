// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/boss_mark.h"

#include <algorithm>
#include <cmath>

#include "actors/creature.h"
#include "render/vertex_list.h"

namespace {

constexpr int kSpikes = 7;
constexpr int kGlowSegments = 24;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

Vector3 BossMark::elementColour(int world) {
    switch (world) {
    case 1:
        return Vector3(1.0f, 0.75f, 0.2f);  // earth: amber
    case 2:
        return Vector3(0.3f, 0.95f, 1.0f);  // water: aqua
    case 3:
        return Vector3(0.75f, 1.0f, 0.6f);  // wind: pale green
    case 4:
        return Vector3(1.0f, 0.5f, 0.08f);  // fire: flame
    default:
        return Vector3(1.0f, 1.0f, 1.0f);
    }
}

// The result is measured from the boss's centre, and each factor is above 1, so the crown's base
// clears the collision sphere. In world 3 a radius of 4 gives 9.6.
float BossMark::crownHeight(int world, float radius) {
    switch (world) {
    case 1:
        return radius * 1.05f;
    case 2:
        return radius * 1.3f;
    case 3:
        return radius * 2.4f;
    case 4:
        return radius * 1.4f;
    default:
        return radius * 1.5f;
    }
}

void BossMark::draw(const Creature& boss, int world, float clock) const {
    render::Renderer& r = render::Renderer::current();
    // This comes before saveState, so returning early leaves no saved state behind.
    if (boss.getState() == STATE_DEAD || !boss.hasParent()) return;
    // Small bosses get a crown of fixed size: a radius of 3 would give 1.8 and is raised to 2.6,
    // while a radius of 10 gives 6.
    const float radius = std::max(2.6f, boss.radius * 0.6f);
    const float height = radius * 1.1f;
    const Vector3 base = boss.position + Vector3(0.0f, crownHeight(world, boss.radius), 0.0f);
    const Vector3 colour = elementColour(world);
    r.saveState();
    r.setTexture(0, 0);
    r.setAlphaTest(false);
    r.setCulling(false);
    // The glow leaves no depth, so it cannot hide the crown drawn after it. The crown writes depth
    // again because, with culling off, its near and far sides are both drawn and have to sort
    // against each other.
    r.setDepthWrite(false);
    r.setBlend(render::Blend::AlphaAdd);
    drawGlow(base + Vector3(0.0f, height * 0.5f, 0.0f), radius * 2.6f, colour);
    r.setBlend(render::Blend::Alpha);
    r.setDepthWrite(true);
    // The clock becomes an angle in radians, so the crown makes a full turn each time the clock
    // advances by about 7.85.
    drawCrown(base, radius, height, clock * 0.8f, colour);
    r.restoreState();
}

void BossMark::drawCrown(const Vector3& base, float radius, float height, float turn, const Vector3& colour) const {
    // A band, and spikes rising from it, each a triangle tangent to the ring;
    // the inner face darker so that the crown reads as a solid circlet.
    const float band = height * 0.3f;
    render::VertexList list;
    // Each spike takes a seventh of the circle and starts at the angle where the one before ended,
    // so the band closes into a ring. The tip stands halfway between the two corners and leans out
    // by 8 percent.
    for (int i = 0; i < kSpikes; ++i) {
        const float a0 = turn + kTwoPi * i / kSpikes, a1 = turn + kTwoPi * (i + 1) / kSpikes;
        const float am = 0.5f * (a0 + a1);
        const Vector3 p0 = base + Vector3(std::cos(a0) * radius, 0.0f, std::sin(a0) * radius);
        const Vector3 p1 = base + Vector3(std::cos(a1) * radius, 0.0f, std::sin(a1) * radius);
        const Vector3 tip = base + Vector3(std::cos(am) * radius * 1.08f, height, std::sin(am) * radius * 1.08f);
        const Vector3 q0 = p0 + Vector3(0.0f, band, 0.0f), q1 = p1 + Vector3(0.0f, band, 0.0f);
        list.colour(colour.x, colour.y, colour.z, 0.95f);
        list.vertex(q0.x, q0.y, q0.z);
        list.vertex(q1.x, q1.y, q1.z);
        // Only the tip gets this near-white, so the spike shades from the element's colour at its
        // foot to pale at its point.
        list.colour(1.0f, 1.0f, 0.9f, 0.95f);
        list.vertex(tip.x, tip.y, tip.z);
        // The band below the spike: two triangles.
        list.colour(colour.x * 0.8f, colour.y * 0.8f, colour.z * 0.8f, 0.95f);
        list.vertex(p0.x, p0.y, p0.z);
        list.vertex(p1.x, p1.y, p1.z);
        list.vertex(q1.x, q1.y, q1.z);
        list.vertex(p0.x, p0.y, p0.z);
        list.vertex(q1.x, q1.y, q1.z);
        list.vertex(q0.x, q0.y, q0.z);
    }
    list.draw(render::Primitive::Triangles);
}

void BossMark::drawGlow(const Vector3& centre, float radius, const Vector3& colour) const {
    render::Renderer& r = render::Renderer::current();
    // A disc facing the eye, bright in the middle and clear at its rim.
    float m[16];
    r.modelView(m);
    // These are the first two rows of the column-major model-view matrix, which for a plain
    // rotation are the eye's right and up directions in world space. Building the disc on them
    // turns it to the viewer from any side.
    const Vector3 right(m[0], m[4], m[8]), up(m[1], m[5], m[9]);
    render::VertexList list;
    list.colour(colour.x, colour.y, colour.z, 0.55f);
    list.vertex(centre.x, centre.y, centre.z);
    list.colour(colour.x, colour.y, colour.z, 0.0f);
    // The loop runs one step past the last segment to repeat the first rim point, which closes the
    // fan: 24 segments need 25 rim points besides the centre.
    for (int i = 0; i <= kGlowSegments; ++i) {
        const float a = kTwoPi * i / kGlowSegments;
        const Vector3 p = centre + right * (std::cos(a) * radius) + up * (std::sin(a) * radius);
        list.vertex(p.x, p.y, p.z);
    }
    list.draw(render::Primitive::TriangleFan);
}
