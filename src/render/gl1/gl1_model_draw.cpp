// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gl1/gl1_model_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/view_volume.h"

namespace render {

Gl1ModelDraw::Gl1ModelDraw(const ModelShape& shape, const float* bindPositions) {
    hidden_.build(shape.meshes, shape.numMeshes, shape.triangles, bindPositions);
    plain_.build(shape.meshes, shape.numMeshes, shape.triangles, false);
    lit_.build(shape.meshes, shape.numMeshes, shape.triangles, true);
}

void Gl1ModelDraw::skinVertices(const ModelShape& shape, const ModelPose& pose) {
    // Each vertex is shared by several corners: carry its position to model
    // space once per draw (the joint's transformPoint, written out).
    const int numVertices = shape.numVertices;
    skinned_.resize(static_cast<std::size_t>(std::max(numVertices, 0)) * 3);
    for (int i = 0; i < numVertices; ++i) {
        const ModelVertex& v = shape.vertices[i];
        float* p = &skinned_[static_cast<std::size_t>(i) * 3];
        if (v.boneIndex == -1) {
            p[0] = v.position[0], p[1] = v.position[1], p[2] = v.position[2];
        } else {
            const float* m = pose.joints + static_cast<std::size_t>(v.boneIndex) * 16;
            const float* q = v.position;
            p[0] = m[0] * q[0] + m[1] * q[1] + m[2] * q[2];
            p[1] = m[4] * q[0] + m[5] * q[1] + m[6] * q[2];
            p[2] = m[8] * q[0] + m[9] * q[1] + m[10] * q[2];
            p[0] += m[3], p[1] += m[7], p[2] += m[11];
        }
        for (int c = 0; c < 3; ++c) {
            boxMin_[c] = i == 0 ? p[c] : std::min(boxMin_[c], p[c]);
            boxMax_[c] = i == 0 ? p[c] : std::max(boxMax_[c], p[c]);
        }
    }
}

void Gl1ModelDraw::turnNormal(const ModelShape& shape, const ModelPose& pose, const ModelTriangle& tri, int c,
                              float* out) const {
    const int bone = shape.vertices[tri.vertexIndices[c]].boneIndex;
    const float* stored = tri.normals[c];
    if (bone == -1) {
        out[0] = stored[0], out[1] = stored[1], out[2] = stored[2];
        return;
    }
    // The joint's rotation, written out: this runs for every corner.
    const float* r = pose.joints + static_cast<std::size_t>(bone) * 16;
    float n[3] = {r[0] * stored[0] + r[1] * stored[1] + r[2] * stored[2],
                  r[4] * stored[0] + r[5] * stored[1] + r[6] * stored[2],
                  r[8] * stored[0] + r[9] * stored[1] + r[10] * stored[2]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f) {
        const float inverse = 1.0f / length;
        n[0] *= inverse;
        n[1] *= inverse;
        n[2] *= inverse;
    }
    out[0] = n[0], out[1] = n[1], out[2] = n[2];
}

void Gl1ModelDraw::fillArrays(const ModelShape& shape, const ModelPose& pose, const SharedCorners& corners,
                              const std::uint8_t* keep, bool withNormals) {
    const std::size_t n = static_cast<std::size_t>(corners.size());
    positions_.resize(n * 3);
    if (withNormals) normals_.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const SharedCorners::Corner& c = corners.corner(static_cast<int>(i));
        const float* p = &skinned_[static_cast<std::size_t>(c.vertex) * 3];
        positions_[i * 3] = p[0], positions_[i * 3 + 1] = p[1], positions_[i * 3 + 2] = p[2];
        if (withNormals) turnNormal(shape, pose, shape.triangles[c.triangle], c.corner, &normals_[i * 3]);
    }
    meshCorners_.assign(static_cast<std::size_t>(shape.numMeshes), 0);
    // Two-byte indices wherever they reach: half the bytes for the GL to read.
    shortIndices_ = n <= 65536;
    const std::size_t most = static_cast<std::size_t>(hidden_.size()) * 3;
    if (shortIndices_ && indices16_.size() < most) indices16_.resize(most);
    if (!shortIndices_ && indices_.size() < most) indices_.resize(most);
    std::uint16_t* out16 = indices16_.data();
    std::uint32_t* out32 = indices_.data();
    int slot = 0;
    for (int i = 0; i < shape.numMeshes; ++i) {
        for (int k = 0; k < shape.meshes[i].numTriangles; ++k, ++slot) {
            if (keep != nullptr && !keep[slot]) continue;
            const std::uint32_t* t = corners.triangle(slot);
            if (shortIndices_) {
                out16[0] = static_cast<std::uint16_t>(t[0]);
                out16[1] = static_cast<std::uint16_t>(t[1]);
                out16[2] = static_cast<std::uint16_t>(t[2]);
                out16 += 3;
            } else {
                out32[0] = t[0], out32[1] = t[1], out32[2] = t[2];
                out32 += 3;
            }
            meshCorners_[static_cast<std::size_t>(i)] += 3;
        }
    }
}

void Gl1ModelDraw::findLastCorner(const ModelShape& shape, const ModelPose& pose) {
    hasLastCorner_ = false;
    for (int i = shape.numMeshes - 1; i >= 0 && !hasLastCorner_; --i) {
        const ModelMesh& mesh = shape.meshes[i];
        if (mesh.numTriangles == 0) continue;
        const ModelTriangle& tri = shape.triangles[mesh.triangleIndices[mesh.numTriangles - 1]];
        lastCorner_[0] = tri.s[2];
        lastCorner_[1] = tri.t[2];
        turnNormal(shape, pose, tri, 2, lastCorner_ + 2);
        hasLastCorner_ = true;
    }
}

namespace {

// What one draw has set so far, so that a mesh whose state equals the one
// before it sets nothing and joins that mesh's glDrawArrays.
struct DrawState {
    bool any = false;                    // nothing set yet in this draw
    bool textured = false;               // GL_TEXTURE_2D as this draw left it
    const Material* material = nullptr;  // colours last given to glMaterial
    GLuint boundTexture = 0;

    static bool sameColours(const Material& a, const Material& b) {
        return std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0 &&
               std::memcmp(a.diffuse, b.diffuse, sizeof a.diffuse) == 0 &&
               std::memcmp(a.specular, b.specular, sizeof a.specular) == 0 &&
               std::memcmp(a.emissive, b.emissive, sizeof a.emissive) == 0 &&
               std::memcmp(&a.shininess, &b.shininess, sizeof a.shininess) == 0;
    }
    // True when the mesh's material needs no call after what is set.
    bool holds(const Material* m) const {
        if (!any) return false;
        if (m == nullptr) return !textured;
        return textured && boundTexture == m->skin && material != nullptr && sameColours(*material, *m);
    }
    // Sets what differs: texturing off for no material, else the colours,
    // the skin's bind and texturing on.
    void apply(const Material* m) {
        if (m == nullptr) {
            glDisable(GL_TEXTURE_2D);
            textured = false;
        } else {
            if (!any || material == nullptr || !sameColours(*material, *m)) {
                glMaterialfv(GL_FRONT, GL_AMBIENT, m->ambient);
                glMaterialfv(GL_FRONT, GL_DIFFUSE, m->diffuse);
                glMaterialfv(GL_FRONT, GL_SPECULAR, m->specular);
                glMaterialfv(GL_FRONT, GL_EMISSION, m->emissive);
                glMaterialf(GL_FRONT, GL_SHININESS, m->shininess);
                material = m;
            }
            if (!any || boundTexture != m->skin) {
                glBindTexture(GL_TEXTURE_2D, m->skin);
                boundTexture = m->skin;
            }
            if (!any || !textured) glEnable(GL_TEXTURE_2D);
            textured = true;
        }
        any = true;
    }
};

}  // namespace

float Gl1ModelDraw::boxMargin() const {
    float extent = 0.0f;
    for (int c = 0; c < 3; ++c) extent = std::max(extent, boxMax_[c] - boxMin_[c]);
    return 0.01f * extent + 1e-3f;
}

bool Gl1ModelDraw::outsideView(int numVertices, const ViewVolume& view) const {
    if (numVertices <= 0) return true;
    // The box's eight corners, widened a little against rounding: wholly
    // beyond one side of the view volume, the model draws nothing.
    const float margin = boxMargin();
    unsigned common = ~0u;
    for (int corner = 0; corner < 8 && common != 0; ++corner) {
        const float x = corner & 1 ? boxMax_[0] + margin : boxMin_[0] - margin;
        const float y = corner & 2 ? boxMax_[1] + margin : boxMin_[1] - margin;
        const float z = corner & 4 ? boxMax_[2] + margin : boxMin_[2] - margin;
        common &= view.outcode(x, y, z);
    }
    return common != 0;
}

bool Gl1ModelDraw::eyeInModel(int numVertices, const float proj[16], const float mv[16], float eye[4]) const {
    if (numVertices <= 0 || !glIsEnabled(GL_DEPTH_TEST) || glIsEnabled(GL_BLEND) || glIsEnabled(GL_ALPHA_TEST) ||
        glIsEnabled(GL_STENCIL_TEST))
        return false;
    GLint func = 0, polygonMode[2] = {0, 0};
    GLboolean depthWrites = GL_FALSE;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    if ((func != GL_LESS && func != GL_LEQUAL) || polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL ||
        !depthWrites)
        return false;
    const bool perspective = proj[3] == 0.0f && proj[7] == 0.0f && proj[11] == -1.0f && proj[15] == 0.0f;
    const bool parallel = proj[3] == 0.0f && proj[7] == 0.0f && proj[11] == 0.0f && proj[15] == 1.0f;
    if ((!perspective && !parallel) || mv[3] != 0.0f || mv[7] != 0.0f || mv[11] != 0.0f || mv[15] != 1.0f) return false;
    // The inverse of the model view's 3 x 3 part (column-major a[col * 4 + row]).
    const float* a = mv;
    const double adj[9] = {double(a[5]) * a[10] - double(a[9]) * a[6], double(a[8]) * a[6] - double(a[4]) * a[10],
                           double(a[4]) * a[9] - double(a[8]) * a[5],  double(a[9]) * a[2] - double(a[1]) * a[10],
                           double(a[0]) * a[10] - double(a[8]) * a[2], double(a[8]) * a[1] - double(a[0]) * a[9],
                           double(a[1]) * a[6] - double(a[5]) * a[2],  double(a[4]) * a[2] - double(a[0]) * a[6],
                           double(a[0]) * a[5] - double(a[4]) * a[1]};  // row-major adjugate
    const double det = a[0] * adj[0] + a[4] * adj[3] + a[8] * adj[6];
    if (!(det > 0.0)) return false;  // mirrored: the winding turns
    // The near plane in model space: clip z + w >= 0. The box, widened a
    // little against rounding, must lie wholly on its far side.
    const float margin = boxMargin();
    double nearest = 0.0;
    for (int j = 0; j < 4; ++j) {
        double r = 0.0;
        for (int k = 0; k < 4; ++k) r += double(proj[k * 4 + 2] + proj[k * 4 + 3]) * mv[j * 4 + k];
        nearest += j == 3 ? r : r * (r > 0.0 ? boxMin_[j] - margin : boxMax_[j] + margin);
    }
    if (!(nearest > 0.0)) return false;
    // The eye: the origin of eye space, or its +z direction for a parallel view.
    const double from[3] = {perspective ? -a[12] : 0.0, perspective ? -a[13] : 0.0, perspective ? -a[14] : 1.0};
    for (int r = 0; r < 3; ++r) {
        eye[r] = static_cast<float>((adj[r * 3] * from[0] + adj[r * 3 + 1] * from[1] + adj[r * 3 + 2] * from[2]) / det);
    }
    eye[3] = perspective ? 1.0f : 0.0f;
    return true;
}

void Gl1ModelDraw::drawMeshes(const ModelShape& shape, const ModelPose& pose) {
    DrawState state;
    int first = 0, pending = 0;  // corner indices drawn, and queued under the current state
    auto flush = [&] {
        if (pending > 0 && shortIndices_) {
            glDrawElements(GL_TRIANGLES, pending, GL_UNSIGNED_SHORT, indices16_.data() + first);
        } else if (pending > 0) {
            glDrawElements(GL_TRIANGLES, pending, GL_UNSIGNED_INT, indices_.data() + first);
        }
        first += pending;
        pending = 0;
    };
    for (int i = 0; i < shape.numMeshes; ++i) {
        const ModelMesh& mesh = shape.meshes[i];
        const Material* material = mesh.materialIndex < 0 || mesh.materialIndex >= pose.numMaterials
                                       ? nullptr
                                       : &pose.materials[mesh.materialIndex];
        if (!state.holds(material)) {
            flush();
            state.apply(material);
        }
        pending += meshCorners_[static_cast<std::size_t>(i)];
    }
    flush();
}

void Gl1ModelDraw::draw(const ModelShape& shape, const ModelPose& pose) {
    skinVertices(shape, pose);
    findLastCorner(shape, pose);
    // A model wholly outside the view sets its state as a drawn one would
    // and draws nothing.
    float modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const bool visible = !outsideView(shape.numVertices, ViewVolume(projection, modelView));
    // Back faces of closed, outward surfaces lie behind their own front
    // faces: the inner ones are left out, which leaves every pixel as it was.
    float eye[4];
    const bool leaveOut = visible && eyeInModel(shape.numVertices, projection, modelView, eye);
    if (leaveOut) hidden_.select(eye, skinned_.data(), keep_);
    // Without lighting or texture generation the normals change no pixel.
    const bool normalsRead = glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_TEXTURE_GEN_S) ||
                             glIsEnabled(GL_TEXTURE_GEN_T) || glIsEnabled(GL_TEXTURE_GEN_R) ||
                             glIsEnabled(GL_TEXTURE_GEN_Q);
    const SharedCorners& corners = normalsRead ? lit_ : plain_;
    if (visible) {
        fillArrays(shape, pose, corners, leaveOut ? keep_.data() : nullptr, normalsRead);
    } else {
        meshCorners_.assign(static_cast<std::size_t>(shape.numMeshes), 0);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions_.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, corners.coordinates());
    if (normalsRead) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals_.data());
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    drawMeshes(shape, pose);
    if (visible && pose.flash > 0.0f) {
        // The same corners again, added onto the pixels they have just drawn;
        // what this changes is read first and put back after (not pushed on
        // GL's attribute stack, which costs Mesa megabytes for good).
        const GLboolean blend = glIsEnabled(GL_BLEND);
        GLint source = GL_ONE, destination = GL_ZERO, depthFunc = GL_LESS;
        GLboolean depthMask = GL_TRUE;
        GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        const float f = std::min(pose.flash, 1.0f);
        glColor4f(0.95f * f, 0.85f * f, 0.7f * f, 1.0f);
        drawMeshes(shape, pose);
        if (!blend) glDisable(GL_BLEND);
        glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
        glDepthFunc(static_cast<GLenum>(depthFunc));
        glDepthMask(depthMask);
        glColor4fv(colour);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Leave the current coordinate and normal as the last corner gave them,
    // as drawing corner by corner would.
    if (hasLastCorner_) {
        glTexCoord2f(lastCorner_[0], lastCorner_[1]);
        glNormal3fv(lastCorner_ + 2);
    }
}

}  // namespace render
