// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/model_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/hidden_faces.h"
#include "render/shared_corners.h"

namespace gles2 {

// Orders a model's triangles into runs by material, uploads them with their corners, and answers
// per-draw questions about a pose. The constructor needs no GL: it settles order_, runs_, the
// triangles that can be tested for facing, and a box for each bone slot. prepare() then fills the
// plain or the lit set, and arrays(), visibleRuns() and skin() read what it left there. Run
// offsets count indices in order_'s sequence, so the element buffer, the CPU copy of the indices
// and judged_ must all keep that sequence.
ModelBuffers::ModelBuffers(const render::ModelShape& shape, const float* bindPositions) {
    HiddenFaces hidden;
    if (bindPositions != nullptr) hidden.build(shape.meshes, shape.numMeshes, shape.triangles, bindPositions);
    // Slots count triangles in draw order across all meshes; one beyond what HiddenFaces covers is
    // taken as open.
    const auto closed = [&](int slot) { return slot < hidden.size() && hidden.closedTriangles(slot, 1) == 1; };
    // The shape's triangle of each draw-order slot.
    std::vector<int> triangleOf;
    for (int m = 0; m < shape.numMeshes; ++m) {
        for (int k = 0; k < shape.meshes[m].numTriangles; ++k) triangleOf.push_back(shape.meshes[m].triangleIndices[k]);
    }
    // Runs of meshes of one material; closed triangles first in each.
    int slot = 0;
    for (int m = 0; m < shape.numMeshes;) {
        int end = m + 1;
        while (end < shape.numMeshes && shape.meshes[end].materialIndex == shape.meshes[m].materialIndex) ++end;
        int last = slot;
        for (int k = m; k < end; ++k) last += shape.meshes[k].numTriangles;
        Run run{shape.meshes[m].materialIndex, static_cast<int>(order_.size()) * 3, 0, 0};
        // The first pass takes the closed triangles, the second the rest, each in draw order.
        // Slots 4 to 7 with 5 and 7 closed become 5, 7, 4, 6, with closed = 6 and count = 12.
        for (int pass = 0; pass < 2; ++pass) {
            for (int t = slot; t < last; ++t) {
                if (closed(t) == (pass == 0)) order_.push_back(t);
            }
            if (pass == 0) run.closed = static_cast<int>(order_.size()) * 3 - run.first;
        }
        run.count = static_cast<int>(order_.size()) * 3 - run.first;
        runs_.push_back(run);
        // judged_ catches up with order_ after each run. Open triangles get -1, as they may be
        // seen from behind; add() also returns -1 for a triangle whose corners follow different
        // bones.
        for (std::size_t k = judged_.size(); k < order_.size(); ++k) {
            const bool inClosed = static_cast<int>(k) * 3 < run.first + run.closed;
            judged_.push_back(inClosed ? rigid_.add(shape, triangleOf[static_cast<std::size_t>(order_[k])]) : -1);
        }
        slot = last;
        m = end;
    }
    // Each bone slot's box of the positions stored in its joint's space.
    int mostSlot = 0;
    for (int i = 0; i < shape.numVertices; ++i) mostSlot = std::max(mostSlot, shape.vertices[i].boneIndex + 1);
    // One slot more than the highest, because slot 0 stands for vertices with boneIndex -1.
    boxes_.assign(static_cast<std::size_t>(mostSlot + 1) * 6, 0.0f);
    slotUsed_.assign(static_cast<std::size_t>(mostSlot + 1), 0);
    for (int i = 0; i < shape.numVertices; ++i) {
        const float* p = shape.vertices[i].position;
        const std::size_t s = static_cast<std::size_t>(shape.vertices[i].boneIndex + 1);
        float* box = &boxes_[s * 6];
        for (int a = 0; a < 3; ++a) {
            // The first vertex of a slot sets the box outright; otherwise the zeros from assign()
            // would stretch it to the origin.
            box[a] = slotUsed_[s] ? std::min(box[a], p[a]) : p[a];
            box[3 + a] = slotUsed_[s] ? std::max(box[3 + a], p[a]) : p[a];
        }
        slotUsed_[s] = 1;
    }
}

ModelBuffers::~ModelBuffers() {
    // Buffers die with their context; deleting them needs it current, which
    // a model outliving the window does not have.
    if (gl_ == nullptr || glGetString(GL_VERSION) == nullptr) return;
    for (Set* s : {&plain_, &lit_}) {
        if (s->vertices != 0) gl_->glDeleteBuffers(1, &s->vertices);
        if (s->elements != 0) gl_->glDeleteBuffers(1, &s->elements);
    }
}

bool ModelBuffers::prepare(const Functions& gl, const render::ModelShape& shape, bool lit, bool keepCorners) {
    Set& s = lit ? lit_ : plain_;
    // A finished set is left alone unless its corners are wanted and were not kept. Then the
    // corner data is built again for the CPU, and the GL buffers stay as they are.
    if (s.vertices != 0 && (!keepCorners || !s.corners.empty())) return true;
    if (order_.empty()) return false;
    // Kept for the destructor, so gl must outlive this object.
    gl_ = &gl;
    SharedCorners corners;
    corners.build(shape.meshes, shape.numMeshes, shape.triangles, lit);
    const int n = corners.size();
    std::vector<float> data(static_cast<std::size_t>(n) * kFloats);
    for (int i = 0; i < n; ++i) {
        const SharedCorners::Corner& c = corners.corner(i);
        const ModelVertex& v = shape.vertices[c.vertex];
        float* out = &data[static_cast<std::size_t>(i) * kFloats];
        std::memcpy(out, v.position, 3 * sizeof(float));
        out[3] = corners.coordinates()[i * 2];
        out[4] = corners.coordinates()[i * 2 + 1];
        // Without lit, corners that differ only in normal are merged, so this is the normal of
        // just one of the triangles sharing the corner.
        std::memcpy(out + 5, shape.triangles[c.triangle].normals[c.corner], 3 * sizeof(float));
        out[8] = static_cast<float>(v.boneIndex + 1);
    }
    if (s.vertices == 0) {
        std::vector<std::uint32_t> indices;
        indices.reserve(order_.size() * 3);
        // order_ holds draw-order slots, the numbering corners.triangle() takes; walking it here
        // makes the run offsets fit the element buffer.
        for (int t : order_) indices.insert(indices.end(), corners.triangle(t), corners.triangle(t) + 3);
        s.indices = indices;
        gl.glGenBuffers(1, &s.vertices);
        gl.glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                        GL_STATIC_DRAW);
        gl.glGenBuffers(1, &s.elements);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.elements);
        // Indices run from 0 to n - 1, so 65536 corners still fit in 16 bits, the highest index
        // being 65535.
        s.indexType = n <= 65536 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        if (s.indexType == GL_UNSIGNED_SHORT) {
            const std::vector<std::uint16_t> shorts(indices.begin(), indices.end());
            gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * 2), shorts.data(),
                            GL_STATIC_DRAW);
        } else {
            gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                            GL_STATIC_DRAW);
        }
    }
    if (keepCorners) s.corners.swap(data);
    return true;
}

void ModelBuffers::visibleRuns(bool lit, const float eye[3], const float* joints, int numJoints,
                               std::vector<std::uint32_t>& out, std::vector<Run>& runs) const {
    // Empty until prepare() has made this set, so that call must come first.
    const std::vector<std::uint32_t>& all = set(lit).indices;
    // away_ is scratch space reused between calls, so despite the const two threads must not do
    // this on one object at once.
    rigid_.select(eye, joints, numJoints, away_);
    out.clear();
    runs.clear();
    for (const Run& run : runs_) {
        Run kept{run.material, static_cast<int>(out.size()), 0, 0};
        for (int i = run.first; i < run.first + run.count; i += 3) {
            // At the first open triangle, everything kept so far is closed. With closed = 6, count
            // = 12 and one closed triangle dropped, kept.closed is 3 and kept.count 9.
            if (i == run.first + run.closed) kept.closed = static_cast<int>(out.size()) - kept.first;
            const int entry = judged_[static_cast<std::size_t>(i / 3)];
            if (entry >= 0 && away_[static_cast<std::size_t>(entry)]) continue;
            out.insert(out.end(), all.begin() + i, all.begin() + i + 3);
        }
        // A run of closed triangles alone never reaches that point in the loop, so its figure is
        // taken here.
        if (run.closed == run.count) kept.closed = static_cast<int>(out.size()) - kept.first;
        kept.count = static_cast<int>(out.size()) - kept.first;
        // Pushed even when nothing is left, so that runs matches runs_ entry for entry.
        runs.push_back(kept);
    }
}

VertexArrays ModelBuffers::arrays(bool lit) const {
    const GLuint b = set(lit).vertices;
    const GLsizei stride = kFloats * sizeof(float);
    VertexArrays a;
    // The floats of a corner are interleaved, 36 bytes each: position at 0, coordinates at 12,
    // normal at 20, bone slot at 32.
    a.position = {b, 3, GL_FLOAT, stride, 0, GL_FALSE};
    a.texCoord0 = {b, 2, GL_FLOAT, stride, 3 * sizeof(float), GL_FALSE};
    a.normal = {b, 3, GL_FLOAT, stride, 5 * sizeof(float), GL_FALSE};
    a.bone = {b, 1, GL_FLOAT, stride, 8 * sizeof(float), GL_FALSE};
    return a;
}

void ModelBuffers::boneRows(const float* joints, int numJoints, std::vector<float>& out) const {
    out.resize(static_cast<std::size_t>(slots(numJoints)) * 12);
    static const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(out.data(), kIdentity, sizeof kIdentity);
    for (int j = 0; j < numJoints; ++j) {
        // Copies the first three rows and drops the fourth, which an affine matrix does not need.
        // Joint 2 lands in slot 3, at float 36.
        std::memcpy(&out[(static_cast<std::size_t>(j) + 1) * 12], joints + j * 16, 12 * sizeof(float));
    }
}

bool ModelBuffers::posedBox(const float* joints, int numJoints, float lo[3], float hi[3]) const {
    bool any = false;
    for (std::size_t slot = 0; slot < slotUsed_.size(); ++slot) {
        if (!slotUsed_[slot]) continue;
        const int joint = static_cast<int>(slot) - 1;
        // A vertex naming a joint the pose lacks stays where it is stored.
        const float* m = joint >= 0 && joint < numJoints ? joints + joint * 16 : nullptr;
        const float* box = &boxes_[slot * 6];
        // An affine matrix keeps points inside the hull of the moved corners, so the eight corners
        // bound every vertex of the slot, though perhaps loosely.
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit picks low or high on one axis: corner 5 (binary 101) takes high x, low y
            // and high z.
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

void ModelBuffers::skin(bool lit, const float* joints, int numJoints, std::vector<float>& out) const {
    const std::vector<float>& corners = set(lit).corners;
    // Zero when prepare() was not asked to keep the corners; out is then empty.
    const std::size_t n = corners.size() / kFloats;
    out.resize(n * 6);
    for (std::size_t i = 0; i < n; ++i) {
        const float* v = &corners[i * kFloats];
        const int joint = static_cast<int>(v[8]) - 1;
        float* p = &out[i * 3];
        float* q = &out[(n + i) * 3];
        // Slot 0 and joints the pose lacks keep the stored position and normal, as in posedBox().
        if (joint < 0 || joint >= numJoints) {
            std::memcpy(p, v, 3 * sizeof(float));
            std::memcpy(q, v + 5, 3 * sizeof(float));
            continue;
        }
        const float* m = joints + joint * 16;
        for (int a = 0; a < 3; ++a) {
            p[a] = m[a * 4] * v[0] + m[a * 4 + 1] * v[1] + m[a * 4 + 2] * v[2] + m[a * 4 + 3];
            // A normal is a direction, so the translation in m[a * 4 + 3] is left out.
            q[a] = m[a * 4] * v[5] + m[a * 4 + 1] * v[6] + m[a * 4 + 2] * v[7];
        }
        const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        // Takes out any uniform scale in the joint; a zero normal stays zero instead of becoming
        // NaN.
        if (length > 0.0f) q[0] /= length, q[1] /= length, q[2] /= length;
    }
}

}  // namespace gles2
