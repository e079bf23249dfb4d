#include "worlds/order_marker.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "actors/creature.h"
#include "scene/terrain.h"

namespace {

constexpr int kRingSegments = 40;
constexpr float kTwoPi = 6.2831853f;

// Screen-steady size: a world size that grows with the distance from the eye.
float sizeAt(const Vector3& p, const Vector3& eye, float base, float perUnit) {
    return std::max(base, perUnit * (p - eye).length());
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
    if (kind_ == Kind::None) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Vector3 at = point();
    if (kind_ == Kind::Taken) {
        const float base = creature_ != nullptr ? creature_->radius * 1.2f : sizeAt(at, eye, 1.2f, 0.04f);
        drawRing(ground, at, base * (1.0f - 0.6f * age_ / TAKEN_SECONDS));
    } else {
        drawCross(at, sizeAt(at, eye, 1.0f, 0.035f));
    }
    glPopAttrib();
}

void OrderMarker::drawRing(const Terrain& ground, const Vector3& centre, float radius) const {
    const float fade = 1.0f - std::max(0.0f, (age_ - 0.6f * TAKEN_SECONDS) / (0.4f * TAKEN_SECONDS));
    const float width = std::max(0.25f, radius * 0.22f);
    // A band laid over the ground, lifted a little with the distance from
    // it so that the terrain's triangles do not cut through it.
    const float lift = 0.25f + 0.01f * radius;
    glColor4f(1.0f, 0.8f, 0.3f, 0.9f * fade);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i <= kRingSegments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / kRingSegments;
        const float c = std::cos(a), s = std::sin(a);
        for (float r : {radius, radius - width}) {
            const float x = centre.x + c * r, z = centre.z + s * r;
            glVertex3f(x, std::max(ground.heightAt(x, z), centre.y) + lift, z);
        }
    }
    glEnd();
}

void OrderMarker::drawCross(const Vector3& centre, float size) const {
    const float fade = 1.0f - age_ / REFUSED_SECONDS;
    // Two bars standing up, turned to face the eye: read the camera's right
    // and up from the current view matrix.
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const Vector3 right(m[0], m[4], m[8]), up(m[1], m[5], m[9]);
    const Vector3 mid = centre + up * (size * 1.2f);
    const float w = size * 0.16f;
    glDisable(GL_DEPTH_TEST);  // a refusal shows even behind a hill
    glColor4f(0.95f, 0.12f, 0.08f, 0.9f * fade);
    glBegin(GL_QUADS);
    for (int bar = 0; bar < 2; ++bar) {
        const Vector3 along = (right * (bar == 0 ? 1.0f : -1.0f) + up).unit() * size;
        const Vector3 across = (right * (bar == 0 ? -1.0f : 1.0f) + up).unit() * w;
        const Vector3 a = mid - along - across, b = mid + along - across;
        const Vector3 c = mid + along + across, d = mid - along + across;
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(d.x, d.y, d.z);
    }
    glEnd();
}
