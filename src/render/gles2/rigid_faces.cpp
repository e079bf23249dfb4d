// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/rigid_faces.h"

#include <cmath>

namespace gles2 {

namespace {

// Facing away by more than this share of the lengths (about half a degree
// from edge-on): far above the rounding of these single-precision sums, so
// that GL, drawing the triangle, would find it facing away too.
constexpr float kMargin = 0.01f;

// True when the 3 x 3 part of a row-major 4 x 4 matrix is a rotation.
bool rotation(const float* m) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const float d = m[r * 4] * m[c * 4] + m[r * 4 + 1] * m[c * 4 + 1] + m[r * 4 + 2] * m[c * 4 + 2];
            if (std::fabs(d - (r == c ? 1.0f : 0.0f)) > 1e-3f) return false;
        }
    }
    const float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                      m[2] * (m[4] * m[9] - m[5] * m[8]);
    return det > 0.0f;
}

}  // namespace

int RigidFaces::add(const render::ModelShape& shape, int triangle) {
    const ModelTriangle& t = shape.triangles[triangle];
    const int bone = shape.vertices[t.vertexIndices[0]].boneIndex;
    if (shape.vertices[t.vertexIndices[1]].boneIndex != bone || shape.vertices[t.vertexIndices[2]].boneIndex != bone)
        return -1;
    const float* a = shape.vertices[t.vertexIndices[0]].position;
    const float* b = shape.vertices[t.vertexIndices[1]].position;
    const float* c = shape.vertices[t.vertexIndices[2]].position;
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    planes_.insert(planes_.end(),
                   {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0], a[0], a[1], a[2]});
    slots_.push_back(bone + 1);
    return static_cast<int>(slots_.size()) - 1;
}

void RigidFaces::select(const float eye[3], const float* joints, int numJoints, std::vector<std::uint8_t>& away) const {
    // The eye in each joint's space (slot 0: model space), or none.
    eyes_.assign(static_cast<std::size_t>(numJoints + 1) * 4, 0.0f);
    eyes_[0] = eye[0], eyes_[1] = eye[1], eyes_[2] = eye[2], eyes_[3] = 1.0f;
    for (int j = 0; j < numJoints; ++j) {
        const float* m = joints + j * 16;
        float* e = &eyes_[(static_cast<std::size_t>(j) + 1) * 4];
        if (!rotation(m)) continue;
        const float d[3] = {eye[0] - m[3], eye[1] - m[7], eye[2] - m[11]};
        for (int k = 0; k < 3; ++k) e[k] = m[k] * d[0] + m[4 + k] * d[1] + m[8 + k] * d[2];
        e[3] = 1.0f;
    }
    away.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const int slot = slots_[i];
        const float* e = slot <= numJoints ? &eyes_[static_cast<std::size_t>(slot) * 4] : nullptr;
        if (e == nullptr || e[3] == 0.0f) {
            away[i] = 0;
            continue;
        }
        const float* p = &planes_[i * 6];
        const float w[3] = {e[0] - p[3], e[1] - p[4], e[2] - p[5]};
        const float facing = p[0] * w[0] + p[1] * w[1] + p[2] * w[2];
        const float n2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
        const float w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
        // facing < -margin |n| |w|, compared squared.
        away[i] = facing < 0.0f && facing * facing > kMargin * kMargin * n2 * w2 ? 1 : 0;
    }
}

}  // namespace gles2
