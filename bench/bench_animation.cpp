// SPDX-License-Identifier: GPL-3.0-or-later
// One creature's share of a frame: advanceAnimation and drawModel of a
// skinned model of 2,000 triangles on 20 joints, on the headless OSMesa
// context. Each pass clears, as a frame does. "Submit" measures the work on
// the game's thread (skinning and the immediate-mode calls); "Finished" also
// waits for the software rasteriser. The floor sends the same corners with
// the same calls, already skinned: the cost of immediate mode itself.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "assets/model_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

// Builds an animated tube in memory and times how long posing and drawing it take, against a
// baseline that replays corners posed once beforehand. Each benchmark first constructs a Scene,
// which makes the GL context current, and only then calls makeModel, because that function uploads
// a texture. The timed loops then advance the model, draw it or do both, and the finish flag
// decides whether each pass also waits for GL. Scene is declared before the model in every
// benchmark, so the model is destroyed first and the backend goes last.
constexpr int kJoints = 20;
constexpr int kKeyframes = 30;
constexpr int kRings = 20;     // one ring of the tube per joint
constexpr int kSegments = 50;  // 20 x 50 x 2 = 2,000 triangles

class BenchModel : public ModelObject {
public:
    // Selects keyframes 2 to 20 (5 + 30 / 2), which stay inside the 30 that makeModel allocates.
    // Lowering kKeyframes needs a check that rangeEnd still falls below it.
    void onAnimationEnd() override {
        rangeStart = 2;
        rangeEnd = 5 + kKeyframes / 2;
    }
};

// A tube of rings along y, ring r bound to joint r of a chain; the joints
// bend to and fro over the keyframes.
std::unique_ptr<BenchModel> makeModel() {
    auto m = std::make_unique<BenchModel>();
    m->numVertices = kRings * kSegments;
    m->vertices.reset(new ModelVertex[m->numVertices]);
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            ModelVertex& v = m->vertices[r * kSegments + s];
            float a = 2.0f * static_cast<float>(M_PI) * s / kSegments;
            v.boneIndex = static_cast<std::int8_t>(r);
            v.position[0] = std::cos(a);
            v.position[1] = 0.0f;  // joint space: each ring sits at its joint
            v.position[2] = std::sin(a);
        }
    }
    // 19 bands between neighbouring rings give 1,900 triangles and the closing band adds 100. The
    // total must match what the loops below write through t, since the array is sized from it.
    m->numTriangles = (kRings - 1) * kSegments * 2 + kSegments * 2;
    m->triangles.reset(new ModelTriangle[m->numTriangles]);
    int t = 0;
    for (int r = 0; r < kRings; ++r) {
        int next = (r + 1) % kRings;  // the last ring closes onto the first
        for (int s = 0; s < kSegments; ++s) {
            int s1 = (s + 1) % kSegments;
            // Both triangles share the diagonal from (r, s) to (next, s1). Where next lies above
            // r, the corners run counter-clockwise seen from outside, which GL takes as
            // front-facing by default, so face culling keeps the outer side.
            int quad[2][3] = {{r * kSegments + s, next * kSegments + s, next * kSegments + s1},
                              {r * kSegments + s, next * kSegments + s1, r * kSegments + s1}};
            for (auto& corners : quad) {
                ModelTriangle& tri = m->triangles[t++];
                for (int k = 0; k < 3; ++k) {
                    tri.vertexIndices[k] = corners[k];
                    // On a unit circle around the y axis, a corner's x and z already form its unit
                    // normal, so nothing needs normalising.
                    const float* p = m->vertices[corners[k]].position;
                    tri.normals[k][0] = p[0];
                    tri.normals[k][1] = 0.0f;
                    tri.normals[k][2] = p[2];
                    // The vertex number is split back into segment and ring: corner 123 is segment
                    // 23 of ring 2, giving s = 23 / 50 = 0.46 and t = 2 / 20 = 0.1.
                    tri.s[k] = static_cast<float>(corners[k] % kSegments) / kSegments;
                    tri.t[k] = static_cast<float>(corners[k] / kSegments) / kRings;
                }
            }
        }
    }
    m->numMeshes = 1;
    m->meshes = std::make_unique<ModelMesh[]>(1);
    m->meshes[0].materialIndex = 0;
    m->meshes[0].numTriangles = m->numTriangles;
    m->meshes[0].triangleIndices.reset(new int[m->numTriangles]);
    // The single mesh lists every triangle in its stored order, so the index table is the
    // identity.
    for (int i = 0; i < m->numTriangles; ++i) m->meshes[0].triangleIndices[i] = i;

    m->numMaterials = 1;
    m->materials.reset(new ModelMaterial[1]);
    ModelMaterial& mat = m->materials[0];
    for (int c = 0; c < 4; ++c) mat.ambient[c] = mat.diffuse[c] = 0.8f;
    static std::uint8_t skin[64 * 64 * 3];
    // The cast keeps the low eight bits, so the pattern wraps: i = 7 gives 259, stored as 3. The
    // result is the same on every run.
    for (int i = 0; i < 64 * 64 * 3; ++i) skin[i] = static_cast<std::uint8_t>(i * 37);
    mat.texture = std::make_shared<Texture>();
    glGenTextures(1, &mat.texture->glName);
    glBindTexture(GL_TEXTURE_2D, mat.texture->glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, 64, 64, GL_RGB, GL_UNSIGNED_BYTE, skin);

    m->numJoints = kJoints;
    m->numKeyframes = kKeyframes;
    m->joints.reset(new ModelJoint[kJoints]);
    m->keyframeDurations.reset(new float[kKeyframes]);
    // At the benchmarks' step of 1/60 s, one keyframe lasts about four passes.
    for (int k = 0; k < kKeyframes; ++k) m->keyframeDurations[k] = 1.0f / 15.0f;
    for (int j = 0; j < kJoints; ++j) {
        ModelJoint& joint = m->joints[j];
        // Joint 0 gets parent -1 and so is the root; every other joint follows its parent in the
        // array.
        joint.parentIndex = j - 1;
        // The root sits at y = -5 and each further joint 0.5 above its parent, so the unbent chain
        // ends at -5 + 19 x 0.5 = 4.5, roughly centred on the point the camera looks at.
        joint.relative.setTranslation(0.0f, j == 0 ? -5.0f : 0.5f, 0.0f);
        joint.keyframes.reset(new ModelKeyframe[kKeyframes]);
        for (int k = 0; k < kKeyframes; ++k) {
            ModelKeyframe& key = joint.keyframes[k];
            key.jointIndex = j;
            // The 0.3 * j term shifts the phase from joint to joint, so the bend travels along the
            // chain, while the x rotation below is equal for all joints of a keyframe.
            key.rotation[2] = 0.08f * std::sin(0.4f * k + 0.3f * j);
            key.rotation[0] = 0.05f * std::cos(0.3f * k);
        }
    }
    // Called by hand to set the range before rangeStart is read on the next line.
    m->onAnimationEnd();
    m->currentKeyframe = m->rangeStart;
    return m;
}

class Scene {
public:
    Scene() {
        platform::setBackend(&backend);
        ok = backend.makeOffscreenContext(640, 480);
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 640.0 / 480.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 0, 30, 0, 0, 0, 0, 1, 0);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_CULL_FACE);
    }
    ~Scene() {
        // The context is released while the backend is still registered; the backend member itself
        // is destroyed after this body.
        backend.releaseOffscreenContext();
        platform::setBackend(nullptr);
    }
    platform::HeadlessBackend backend;
    bool ok = false;
};

void run(benchmark::State& state, bool finish) {
    Scene scene;
    if (!scene.ok) {
        state.SkipWithError("no OSMesa context");
        return;
    }
    std::unique_ptr<BenchModel> model = makeModel();
    for (auto _ : state) {
        // Cleared every pass, as a frame does, so the rasteriser's queue stays steady.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        model->advanceAnimation(1.0f / 60.0f);
        model->drawModel();
        if (finish) glFinish();
    }
    // Drains work still queued by the Submit variant, after the timed loop has ended.
    glFinish();
    state.counters["triangles"] = model->numTriangles;
    state.counters["joints"] = model->numJoints;
}

void runFloor(benchmark::State& state, bool finish) {
    Scene scene;
    std::unique_ptr<BenchModel> model = makeModel();
    // A step of zero length, taken before the joints' absolute matrices are read below.
    model->advanceAnimation(0.0f);
    // Each triangle takes 18 floats: three corners, each with a position followed by a normal.
    std::unique_ptr<float[]> corners(new float[model->numTriangles * 9 * 2]);
    for (int i = 0; i < model->numTriangles; ++i) {
        for (int k = 0; k < 3; ++k) {
            const ModelVertex& v = model->vertices[model->triangles[i].vertexIndices[k]];
            float* p = &corners[(i * 3 + k) * 6];
            for (int c = 0; c < 3; ++c) {
                p[c] = v.position[c];
                p[3 + c] = model->triangles[i].normals[k][c];
            }
            // Positions take the joint's whole transform, but normals are only rotated, since a
            // translation would spoil a direction.
            model->joints[v.boneIndex].absolute.transformPoint(p);
            model->joints[v.boneIndex].absolute.rotateVector(p + 3);
        }
    }
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, model->materials[0].texture->glName);
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < model->numTriangles * 3; ++i) {
            // Corner i = 7 belongs to triangle 2, corner 1, and its data starts at float 42,
            // matching the layout filled above.
            const ModelTriangle& tri = model->triangles[i / 3];
            glTexCoord2f(tri.s[i % 3], tri.t[i % 3]);
            glNormal3fv(&corners[i * 6 + 3]);
            glVertex3fv(&corners[i * 6]);
        }
        glEnd();
        if (finish) glFinish();
    }
    glFinish();
}

void BM_ImmediateModeFloor_Submit(benchmark::State& state) { runFloor(state, false); }
void BM_ImmediateModeFloor_Finished(benchmark::State& state) { runFloor(state, true); }

void BM_AnimateAndDraw_Submit(benchmark::State& state) { run(state, false); }
void BM_AnimateAndDraw_Finished(benchmark::State& state) { run(state, true); }

// The game's own share: the same advance and draw with no context current,
// so every GL call lands in the library's no-op table.
void BM_AnimateAndDraw_GameSideOnly(benchmark::State& state) {
    Scene scene;
    std::unique_ptr<BenchModel> model = makeModel();
    // Must come after makeModel, which needs the context for its texture. Scene's destructor
    // releases again at the end.
    scene.backend.releaseOffscreenContext();
    for (auto _ : state) {
        model->advanceAnimation(1.0f / 60.0f);
        model->drawModel();
    }
    state.counters["triangles"] = model->numTriangles;
}

void BM_AdvanceAnimationOnly(benchmark::State& state) {
    Scene scene;
    std::unique_ptr<BenchModel> model = makeModel();
    for (auto _ : state) {
        model->advanceAnimation(1.0f / 60.0f);
        // The last joint ends the parent chain; using its matrix keeps the compiler from
        // discarding the work.
        benchmark::DoNotOptimize(model->joints[kJoints - 1].absolute.m[3]);
    }
}

}  // namespace

BENCHMARK(BM_AnimateAndDraw_Submit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateAndDraw_Finished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImmediateModeFloor_Submit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImmediateModeFloor_Finished)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimateAndDraw_GameSideOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdvanceAnimationOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
