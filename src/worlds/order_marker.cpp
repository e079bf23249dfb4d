// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/order_marker.h"

#include <algorithm>
#include <cmath>

#include "actors/creature.h"
#include "render/vertex_list.h"
#include "scene/terrain.h"

namespace {

constexpr int kRingSegments = 40;
constexpr float kTwoPi = 6.2831853f;

// Screen-steady size: a world size that grows with the distance from the eye.
float sizeAt(const Vector3& p, const Vector3& eye, float base, float perUnit) {
    return std::max(base, perUnit * (p - eye).length());
}

// The highest the drawn ground can be at (x, z): the terrain's bilinear
// height, and the two ways its cell can be split into triangles.
float surfaceTop(const Terrain& ground, float x, float z) {
    const float sx = ground.scale.x, sz = ground.scale.z;
    const float gx = x / sx, gz = z / sz;
    const float cx = std::floor(gx), cz = std::floor(gz);
    const float fx = gx - cx, fz = gz - cz;
    const float h00 = ground.heightAt(cx * sx, cz * sz), h10 = ground.heightAt((cx + 1) * sx, cz * sz);
    const float h01 = ground.heightAt(cx * sx, (cz + 1) * sz), h11 = ground.heightAt((cx + 1) * sx, (cz + 1) * sz);
    const float one = fx > fz ? h00 + fx * (h10 - h00) + fz * (h11 - h10) : h00 + fz * (h01 - h00) + fx * (h11 - h01);
    const float other = fx + fz < 1.0f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                                       : h11 + (1 - fx) * (h01 - h11) + (1 - fz) * (h10 - h11);
    return std::max({ground.heightAt(x, z), one, other});
}

}  // namespace

void OrderMarker::showTaken(const Vector3& point, const Creature* creature) {
    kind_ = Kind::Taken;
    age_ = 0.0f;
    point_ = point;
    creature_ = creature;
}

void OrderMarker::showRefused() {
    if (creature_ != nullptr) point_ = point();
    creature_ = nullptr;
    kind_ = Kind::Refused;
    age_ = 0.0f;
}

void OrderMarker::advance(float seconds) {
    if (kind_ == Kind::None) return;
    age_ += seconds;
    const float life = kind_ == Kind::Taken ? TAKEN_SECONDS : REFUSED_SECONDS;
    if (age_ >= life) clear();
}

Vector3 OrderMarker::point() const {
    if (creature_ == nullptr) return point_;
    return Vector3(creature_->position.x, creature_->position.y - creature_->radius, creature_->position.z);
}

void OrderMarker::draw(const Terrain& ground, const Vector3& eye) const {
    render::Renderer& r = render::Renderer::current();
    if (kind_ == Kind::None) return;
    r.saveState();
    r.setFog(render::Fog{});
    r.setTexture(0, 0);
    r.setAlphaTest(false);
    r.setBlend(render::Blend::Alpha);
    r.setDepthWrite(false);
    const Vector3 at = point();
    if (kind_ == Kind::Taken) {
        const float base = creature_ != nullptr ? creature_->radius * 1.2f : sizeAt(at, eye, 1.6f, 0.06f);
        drawRing(ground, at, base * (1.0f - 0.6f * age_ / TAKEN_SECONDS));
    } else {
        drawCross(at, sizeAt(at, eye, 1.5f, 0.06f));
    }
    r.restoreState();
}

void OrderMarker::drawRing(const Terrain& ground, const Vector3& centre, float radius) const {
    render::Renderer& r = render::Renderer::current();
    const float fade = 1.0f - std::max(0.0f, (age_ - 0.6f * TAKEN_SECONDS) / (0.4f * TAKEN_SECONDS));
    const float width = std::max(0.25f, radius * 0.22f);
    const float edge = width * 0.35f;
    // A band laid just over the ground, first a dark rim and then the gold
    // over it, so that it reads on pale sand as on dark rock.
    auto band = [&](float outer, float inner) {
        render::VertexList list;
        for (int i = 0; i <= kRingSegments; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / kRingSegments;
            const float c = std::cos(a), s = std::sin(a);
            for (float reach : {outer, inner}) {
                const float x = centre.x + c * reach, z = centre.z + s * reach;
                list.vertex(x, std::max(surfaceTop(ground, x, z), centre.y) + 0.15f, z);
            }
        }
        list.draw(render::Primitive::TriangleStrip);
    };
    r.setColour(0.18f, 0.1f, 0.02f, 0.7f * fade);
    band(radius + edge, std::max(0.0f, radius - width - edge));
    r.setColour(1.0f, 0.82f, 0.3f, 0.95f * fade);
    band(radius, radius - width);
}

void OrderMarker::drawCross(const Vector3& centre, float size) const {
    render::Renderer& r = render::Renderer::current();
    const float fade = 1.0f - age_ / REFUSED_SECONDS;
    // Two bars standing up, turned to face the eye: read the camera's right
    // and up from the current view matrix.
    float m[16];
    r.modelView(m);
    const Vector3 right(m[0], m[4], m[8]), up(m[1], m[5], m[9]);
    const Vector3 mid = centre + up * (size * 1.2f);
    const float w = size * 0.16f;
    r.setDepthTest(false);  // a refusal shows even behind a hill
    r.setColour(0.95f, 0.12f, 0.08f, 0.9f * fade);
    render::VertexList list;
    for (int bar = 0; bar < 2; ++bar) {
        const Vector3 along = (right * (bar == 0 ? 1.0f : -1.0f) + up).unit() * size;
        const Vector3 across = (right * (bar == 0 ? -1.0f : 1.0f) + up).unit() * w;
        const Vector3 a = mid - along - across, b = mid + along - across;
        const Vector3 c = mid + along + across, d = mid - along + across;
        list.vertex(a.x, a.y, a.z);
        list.vertex(b.x, b.y, b.z);
        list.vertex(c.x, c.y, c.z);
        list.vertex(d.x, d.y, d.z);
    }
    list.draw(render::Primitive::Quads);
}
