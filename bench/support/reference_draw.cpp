// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/reference_draw.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <memory>

#include "assets/model_object.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "scene/terrain.h"

namespace reference {

namespace {

constexpr GLenum kUnit0 = 0x84C0;  // GL_TEXTURE0_ARB
constexpr GLenum kUnit1 = 0x84C1;  // GL_TEXTURE1_ARB

// The multitexture entry points, GL's own.
void multiTexCoord(GLenum unit, float s, float t) {
    typedef void(APIENTRY * Proc)(GLenum, GLfloat, GLfloat);
    // Looked up on the first call and kept for the rest of the process. drawTerrain comes here
    // only when the terrain has hasMultitexture set.
    static const Proc proc = reinterpret_cast<Proc>(platform::glProcAddress("glMultiTexCoord2fARB"));
    proc(unit, s, t);
}

void activeTexture(GLenum unit) {
    typedef void(APIENTRY * Proc)(GLenum);
    static const Proc proc = reinterpret_cast<Proc>(platform::glProcAddress("glActiveTextureARB"));
    proc(unit);
}

// Sends one grid corner. The texture coordinates must come before glVertex3fv, which closes the
// vertex with whatever is current. The base map spans the grid once with v flipped, while the
// detail map repeats 50 times and is not flipped: at x = 64 of a gridWidth of 128, u is 0.5 and
// the detail coordinate 25.
void emitVertex(const Terrain& t, int x, int z) {
    const float u = static_cast<float>(x) / static_cast<float>(t.gridWidth);
    const float v = static_cast<float>(z) / static_cast<float>(t.gridDepth);
    if (t.hasMultitexture) {
        multiTexCoord(kUnit0, u, 1.0f - v);
        multiTexCoord(kUnit1, static_cast<float>(x) * 50.0f / static_cast<float>(t.gridWidth),
                      static_cast<float>(z) * 50.0f / static_cast<float>(t.gridDepth));
    } else {
        glTexCoord2f(u, 1.0f - v);
    }
    // Heights lie row by row along x, so x = 3, z = 2 in a grid 128 wide reads entry 259. The
    // index is not checked here, and drawTerrain also asks for row z + 1, so its window has to
    // leave one more row after the last.
    const float vertex[3] = {static_cast<float>(x) * t.scale.x, t.heights[z * t.gridWidth + x] * t.scale.y,
                             static_cast<float>(z) * t.scale.z};
    glVertex3fv(vertex);
}

}  // namespace

// Draws nothing without heights. Otherwise it binds the textures, sends the window as one strip,
// and turns culling and texturing off again.
void drawTerrain(const Terrain& t, const Camera& camera) {
    if (t.heights == nullptr) return;
    if (t.baseTexture != nullptr) {
        if (t.hasMultitexture) activeTexture(kUnit0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, t.baseTexture->glName);
    }
    if (t.hasMultitexture && t.detailTexture != nullptr) {
        activeTexture(kUnit1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, t.detailTexture->glName);
    }
    // White keeps a texture environment that modulates from tinting the maps with a colour left
    // over from earlier drawing.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    const Terrain::StripWindow w = t.stripWindow(camera.eye);
    glEnable(GL_CULL_FACE);
    glBegin(GL_TRIANGLE_STRIP);
    // The strip runs like a snake: one row with x rising, the next with x falling, so a single
    // glBegin covers the window. Culling is on, so both directions must wind alike. Going back
    // reverses x and also swaps the pair to z + 1 first, and the two reversals cancel out. Each
    // column sends two vertices, so a row never shifts the strip's alternation.
    bool forward = true;
    for (int z = w.rowBegin; z < w.rowEnd; ++z) {
        if (forward) {
            for (int x = w.forwardBegin; x < w.forwardEnd; ++x) {
                emitVertex(t, x, z);
                emitVertex(t, x, z + 1);
            }
        } else {
            // If row 4 ended on (2,4), (2,5) and row 5 starts back at x = 2, it sends (2,6),
            // (2,5). The triangles joining the rows then have all their corners at one x or repeat
            // a corner, so they cover no ground seen from above.
            for (int x = w.backwardFirst; x >= w.backwardLast; --x) {
                emitVertex(t, x, z + 1);
                emitVertex(t, x, z);
            }
        }
        forward = !forward;
    }
    glEnd();
    glDisable(GL_CULL_FACE);
    if (t.hasMultitexture) {
        // Unit 1 is switched off first so that unit 0 is the active one on return.
        activeTexture(kUnit1);
        glDisable(GL_TEXTURE_2D);
        activeTexture(kUnit0);
        glDisable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

// Works in two passes: each vertex is moved by its joint once into a buffer, then the meshes draw
// their triangles from that buffer by index. Corners that share a vertex thus get exactly the same
// position. The joints' absolute matrices must already hold the pose to be drawn.
void drawModel(const ModelObject& model) {
    std::unique_ptr<float[]> skinned(new float[static_cast<std::size_t>(model.numVertices) * 3 + 3]);
    for (int i = 0; i < model.numVertices; ++i) {
        const ModelVertex& v = model.vertices[i];
        float* p = &skinned[static_cast<std::size_t>(i) * 3];
        p[0] = v.position[0];
        p[1] = v.position[1];
        p[2] = v.position[2];
        // Bone -1 means the vertex follows no joint and keeps its stored position.
        if (v.boneIndex != -1) model.joints[v.boneIndex].absolute.transformPoint(p);
    }
    for (int i = 0; i < model.numMeshes; ++i) {
        const ModelMesh& mesh = model.meshes[i];
        if (mesh.materialIndex < 0) {
            glDisable(GL_TEXTURE_2D);
        } else {
            const ModelMaterial& m = model.materials[mesh.materialIndex];
            glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, m.diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular);
            glMaterialfv(GL_FRONT, GL_EMISSION, m.emissive);
            glMaterialf(GL_FRONT, GL_SHININESS, m.shininess);
            glBindTexture(GL_TEXTURE_2D, (m.texture ? m.texture->glName : 0));
            glEnable(GL_TEXTURE_2D);
        }
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < mesh.numTriangles; ++k) {
            // A mesh holds indices into the model's common triangle list, not triangles of its
            // own.
            const ModelTriangle& tri = model.triangles[mesh.triangleIndices[k]];
            for (int c = 0; c < 3; ++c) {
                const int index = tri.vertexIndices[c];
                const int bone = model.vertices[index].boneIndex;
                // Texture coordinates and normals belong to the triangle's corner, positions to
                // the shared vertex. Two triangles can therefore meet at one vertex with different
                // normals.
                glTexCoord2f(tri.s[c], tri.t[c]);
                if (bone == -1) {
                    glNormal3fv(tri.normals[c]);
                } else {
                    const float* r = model.joints[bone].absolute.m;
                    const float* stored = tri.normals[c];
                    // Multiplies by the three rows of the joint matrix, four floats to a row, and
                    // leaves out entries 3, 7 and 11: a normal is a direction and must not be
                    // moved by the translation.
                    float n[3] = {r[0] * stored[0] + r[1] * stored[1] + r[2] * stored[2],
                                  r[4] * stored[0] + r[5] * stored[1] + r[6] * stored[2],
                                  r[8] * stored[0] + r[9] * stored[1] + r[10] * stored[2]};
                    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    // Brings the turned normal back to length 1, so (0, 0, 2) becomes (0, 0, 1). A
                    // zero normal has no direction and is passed on as it is, which avoids
                    // dividing by zero.
                    if (length > 0.0f) {
                        const float inverse = 1.0f / length;
                        n[0] *= inverse;
                        n[1] *= inverse;
                        n[2] *= inverse;
                    }
                    glNormal3fv(n);
                }
                glVertex3fv(&skinned[static_cast<std::size_t>(index) * 3]);
            }
        }
        glEnd();
    }
}

}  // namespace reference
