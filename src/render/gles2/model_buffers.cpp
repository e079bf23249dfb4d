// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/model_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/shared_corners.h"

namespace gles2 {

ModelBuffers::ModelBuffers(const render::ModelShape& shape, const float* bindPositions) {
    (void)bindPositions;  // the joint-space positions are what the vertex stage reads
    SharedCorners corners;
    corners.build(shape.meshes, shape.numMeshes, shape.triangles, true);
    const int n = corners.size();
    vertices_.resize(static_cast<std::size_t>(n) * kFloats);
    int mostSlot = 0;
    for (int i = 0; i < n; ++i) {
        const SharedCorners::Corner& c = corners.corner(i);
        const ModelVertex& v = shape.vertices[c.vertex];
        const float* normal = shape.triangles[c.triangle].normals[c.corner];
        float* out = &vertices_[static_cast<std::size_t>(i) * kFloats];
        std::memcpy(out, v.position, 3 * sizeof(float));
        out[3] = corners.coordinates()[i * 2];
        out[4] = corners.coordinates()[i * 2 + 1];
        std::memcpy(out + 5, normal, 3 * sizeof(float));
        out[8] = static_cast<float>(v.boneIndex + 1);
        mostSlot = std::max(mostSlot, v.boneIndex + 1);
    }
    boxes_.assign(static_cast<std::size_t>(mostSlot + 1) * 6, 0.0f);
    slotUsed_.assign(static_cast<std::size_t>(mostSlot + 1), 0);
    for (int i = 0; i < n; ++i) {
        const float* p = &vertices_[static_cast<std::size_t>(i) * kFloats];
        const std::size_t slot = static_cast<std::size_t>(p[8]);
        float* box = &boxes_[slot * 6];
        for (int a = 0; a < 3; ++a) {
            box[a] = slotUsed_[slot] ? std::min(box[a], p[a]) : p[a];
            box[3 + a] = slotUsed_[slot] ? std::max(box[3 + a], p[a]) : p[a];
        }
        slotUsed_[slot] = 1;
    }
    int slot = 0;
    for (int m = 0; m < shape.numMeshes; ++m) {
        meshFirst_.push_back(static_cast<int>(indices_.size()));
        for (int k = 0; k < shape.meshes[m].numTriangles; ++k, ++slot) {
            const std::uint32_t* t = corners.triangle(slot);
            indices_.insert(indices_.end(), t, t + 3);
        }
        meshCount_.push_back(static_cast<int>(indices_.size()) - meshFirst_.back());
    }
    indexType_ = n <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

ModelBuffers::~ModelBuffers() {
    // Buffers die with their context; deleting them needs it current, which
    // a model outliving the window does not have.
    if (gl_ != nullptr && glGetString(GL_VERSION) != nullptr) {
        if (vertexBuffer_ != 0) gl_->glDeleteBuffers(1, &vertexBuffer_);
        if (elementBuffer_ != 0) gl_->glDeleteBuffers(1, &elementBuffer_);
    }
}

bool ModelBuffers::upload(const Functions& gl) {
    if (uploaded()) return true;
    if (indices_.empty()) return false;
    gl_ = &gl;
    gl.glGenBuffers(1, &vertexBuffer_);
    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                    GL_STATIC_DRAW);
    gl.glGenBuffers(1, &elementBuffer_);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);
    if (indexType_ == GL_UNSIGNED_SHORT) {
        std::vector<std::uint16_t> shorts(indices_.begin(), indices_.end());
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * 2), shorts.data(),
                        GL_STATIC_DRAW);
    } else {
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * 4), indices_.data(),
                        GL_STATIC_DRAW);
    }
    indices_.clear();
    indices_.shrink_to_fit();
    return true;
}

VertexArrays ModelBuffers::arrays() const {
    const GLsizei stride = kFloats * sizeof(float);
    VertexArrays a;
    a.position = {vertexBuffer_, 3, GL_FLOAT, stride, 0, GL_FALSE};
    a.texCoord0 = {vertexBuffer_, 2, GL_FLOAT, stride, 3 * sizeof(float), GL_FALSE};
    a.normal = {vertexBuffer_, 3, GL_FLOAT, stride, 5 * sizeof(float), GL_FALSE};
    a.bone = {vertexBuffer_, 1, GL_FLOAT, stride, 8 * sizeof(float), GL_FALSE};
    return a;
}

void ModelBuffers::boneRows(const float* joints, int numJoints, std::vector<float>& out) const {
    out.resize(static_cast<std::size_t>(slots(numJoints)) * 12);
    static const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(out.data(), kIdentity, sizeof kIdentity);
    for (int j = 0; j < numJoints; ++j) std::memcpy(&out[(static_cast<std::size_t>(j) + 1) * 12], joints + j * 16, 12 * sizeof(float));
}

bool ModelBuffers::posedBox(const float* joints, int numJoints, float lo[3], float hi[3]) const {
    bool any = false;
    for (std::size_t slot = 0; slot < slotUsed_.size(); ++slot) {
        if (!slotUsed_[slot]) continue;
        const int joint = static_cast<int>(slot) - 1;
        // A vertex naming a joint the pose lacks stays where it is stored.
        const float* m = joint >= 0 && joint < numJoints ? joints + joint * 16 : nullptr;
        const float* box = &boxes_[slot * 6];
        for (int corner = 0; corner < 8; ++corner) {
            const float p[3] = {box[(corner & 1) ? 3 : 0], box[(corner & 2) ? 4 : 1], box[(corner & 4) ? 5 : 2]};
            for (int a = 0; a < 3; ++a) {
                const float v = m ? m[a * 4] * p[0] + m[a * 4 + 1] * p[1] + m[a * 4 + 2] * p[2] + m[a * 4 + 3] : p[a];
                lo[a] = any ? std::min(lo[a], v) : v;
                hi[a] = any ? std::max(hi[a], v) : v;
            }
            any = true;
        }
    }
    return any;
}

void ModelBuffers::skin(const float* joints, int numJoints, std::vector<float>& positions,
                        std::vector<float>& normals) const {
    const std::size_t n = vertices_.size() / kFloats;
    positions.resize(n * 3);
    normals.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const float* v = &vertices_[i * kFloats];
        const int joint = static_cast<int>(v[8]) - 1;
        float* p = &positions[i * 3];
        float* q = &normals[i * 3];
        if (joint < 0 || joint >= numJoints) {
            std::memcpy(p, v, 3 * sizeof(float));
            std::memcpy(q, v + 5, 3 * sizeof(float));
            continue;
        }
        const float* m = joints + joint * 16;
        for (int a = 0; a < 3; ++a) {
            p[a] = m[a * 4] * v[0] + m[a * 4 + 1] * v[1] + m[a * 4 + 2] * v[2] + m[a * 4 + 3];
            q[a] = m[a * 4] * v[5] + m[a * 4 + 1] * v[6] + m[a * 4 + 2] * v[7];
        }
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        if (length > 0.0f) q[0] /= length, q[1] /= length, q[2] /= length;
    }
}

}  // namespace gles2
