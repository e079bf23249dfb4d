// SPDX-License-Identifier: GPL-3.0-or-later
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/asset_files.h"
#include "support/closed_shapes.h"
#include "assets/model_object.h"
#include "support/gl_test.h"

namespace {

using fx::Bytes;
using fx::Ms3d;

// Records each end of the playing range and then sets the next one.
class RecordingModel : public ModelObject {
public:
    // Runs once during a successful load and again when the clock leaves the range, so the range a
    // test sets directly on the model lasts only until the next end.
    void onAnimationEnd() override {
        ++ends;
        rangeStart = nextStart;
        rangeEnd = nextEnd;
    }
    int ends = 0;
    // Left at 0 and 0, these give the default range, which holds keyframe 0.
    int nextStart = 0;
    int nextEnd = 0;
};

// A model of two joints (the child named with a parent in other case), two
// materials (one with a ".\" skin) and two groups, one without material.
Ms3d richModel() {
    Ms3d m;
    // Each entry is x, y, z and the joint index, with -1 for a vertex bound to no joint.
    m.vertices = {{1, 0, 0, 0}, {2, 1, 0, 1}, {5, 5, 5, -1}, {0, 3, 0, 1}};
    Ms3d::Triangle a;
    a.v[0] = 0;
    a.v[1] = 1;
    a.v[2] = 2;
    a.normals[0][0] = 0;
    a.normals[0][1] = 1;
    a.normals[0][2] = 0;
    a.s[0] = 0.25f;
    a.t[0] = 0.25f;
    a.t[1] = 1.0f;
    Ms3d::Triangle b = a;
    // Only the first corner differs, so the same normal (0, 1, 0) is tested once on joint 0 and
    // once on the turned joint 1.
    b.v[0] = 3;
    m.triangles = {a, b};
    // Each group is a list of triangles and a material index. Triangle 1 is in both groups, which
    // the loader has to accept.
    m.groups = {{{0, 1}, 1}, {{1}, -1}};
    Ms3d::Material plain;
    plain.diffuse[0] = 0.5f;
    plain.shininess = 12;
    plain.texture = "plain.tga";
    Ms3d::Material skin;
    skin.texture = ".\\skin.tga";
    m.materials = {plain, skin};
    Ms3d::Joint root;
    root.name = "Root";
    root.position[0] = 1;  // the root translates by (1, 0, 0)
    Ms3d::Joint arm;
    arm.name = "arm";
    arm.parent = "ROOT";
    arm.position[1] = 2;
    arm.rotation[2] = static_cast<float>(M_PI / 2);  // turned a quarter about z
    for (Ms3d::Joint* j : {&root, &arm}) {
        // The gaps are uneven, 0.5 and 1.0 s, so that a mix-up of the interval lengths shows.
        for (float time : {0.0f, 0.5f, 1.5f}) {
            j->rotationKeys.push_back({time, 0, 0, 0});
            j->translationKeys.push_back({time, 0, 0, 0});
        }
    }
    // The parent has to come before its child; the reversed order is one of the bad files below.
    m.joints = {root, arm};
    return m;
}

std::string writeModel(const std::string& name, const Ms3d& m) { return fx::writeScratch(name, m.bytes()); }

void expectNoModel(const ModelObject& m) {
    EXPECT_EQ(m.numVertices, 0);
    EXPECT_EQ(m.numTriangles, 0);
    EXPECT_EQ(m.numMeshes, 0);
    EXPECT_EQ(m.numMaterials, 0);
    EXPECT_EQ(m.numJoints, 0);
    EXPECT_EQ(m.numKeyframes, 0);
}

class ModelLoad : public vxtest::GLTest {};

TEST_F(ModelLoad, ReadsEverySectionInVersions3And4) {
    fx::Tga skin;
    skin.data = {10, 20, 30};
    fx::writeScratch("models/wind/skin.tga", skin.bytes());
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        Ms3d file = richModel();
        file.version = version;
        RecordingModel m;
        ASSERT_TRUE(m.loadModel(writeModel("models/wind/SandStormS.ms3d", file).c_str()));

        ASSERT_EQ(m.numVertices, 4);
        EXPECT_EQ(m.vertices[2].boneIndex, -1);
        EXPECT_FLOAT_EQ(m.vertices[2].position[0], 5);  // unbound: as in the file
        EXPECT_EQ(m.vertices[1].boneIndex, 1);

        ASSERT_EQ(m.numTriangles, 2);
        EXPECT_EQ(m.triangles[1].vertexIndices[0], 3);
        EXPECT_FLOAT_EQ(m.triangles[0].s[0], 0.25f);
        EXPECT_FLOAT_EQ(m.triangles[0].t[0], 0.75f);
        EXPECT_FLOAT_EQ(m.triangles[0].t[1], 0.0f);
        EXPECT_FLOAT_EQ(m.triangles[0].t[2], 1.0f);

        ASSERT_EQ(m.numMeshes, 2);
        EXPECT_EQ(m.meshes[0].materialIndex, 1);
        EXPECT_EQ(m.meshes[0].numTriangles, 2);
        EXPECT_EQ(m.meshes[0].triangleIndices[1], 1);
        EXPECT_EQ(m.meshes[1].materialIndex, -1);  // byte 0xFF

        ASSERT_EQ(m.numMaterials, 2);
        EXPECT_FLOAT_EQ(m.materials[0].diffuse[0], 0.5f);
        EXPECT_FLOAT_EQ(m.materials[0].shininess, 12);
        EXPECT_EQ(m.materials[0].textureFile, "plain.tga");
        EXPECT_EQ(m.materials[1].textureFile, fx::scratchDir() + "/models/wind\\skin.tga");
        // The skin loads through the backslash and is uploaded.
        ASSERT_NE(m.materials[1].texture, nullptr);
        EXPECT_GT(m.materials[1].texture->width, 0);
        EXPECT_TRUE(glIsTexture(m.materials[1].texture->glName));
        ASSERT_NE(m.materials[0].texture, nullptr);
        EXPECT_EQ(m.materials[0].texture->width, 0);  // no such file

        ASSERT_EQ(m.numJoints, 2);
        EXPECT_EQ(m.joints[0].parentIndex, -1);
        EXPECT_EQ(m.joints[1].parentIndex, 0);  // "ROOT" finds "Root"
        EXPECT_EQ(m.numKeyframes, 3);
        EXPECT_EQ(m.joints[1].keyframes[2].jointIndex, 1);

        // Keys at 0.0, 0.5 and 1.5 s.
        EXPECT_FLOAT_EQ(m.keyframeDurations[0], 0.5f);
        EXPECT_FLOAT_EQ(m.keyframeDurations[1], 1.0f);
        EXPECT_FLOAT_EQ(m.keyframeDurations[2], 0.0f);

        EXPECT_EQ(m.ends, 1);  // the load lets the object choose its range
    }
}

// Objects that load the same bytes share the model and its skin but each
// poses its own joints; other bytes under the same name are another model;
// the skin goes when the last holder does.
TEST_F(ModelLoad, CopiesOfOneFileShareTheModelAndKeepTheirOwnPose) {
    fx::Tga skin;
    skin.data = {10, 20, 30};
    fx::writeScratch("models/shared/skin.tga", skin.bytes());
    Ms3d file = richModel();
    file.joints[1].rotationKeys[1].x = 1.0f;  // the arm turns between keys 0 and 1
    const std::string path = writeModel("models/shared/model.ms3d", file);
    GLuint skinName = 0;
    {
        RecordingModel a, b;
        a.nextEnd = b.nextEnd = 2;
        ASSERT_TRUE(a.loadModel(path.c_str()));
        ASSERT_TRUE(b.loadModel(path.c_str()));
        EXPECT_EQ(a.triangles.get(), b.triangles.get());
        EXPECT_EQ(a.materials.get(), b.materials.get());
        EXPECT_EQ(a.joints[1].keyframes.get(), b.joints[1].keyframes.get());
        EXPECT_NE(a.joints.get(), b.joints.get());
        EXPECT_EQ(b.ends, 1);  // a shared load still lets the object choose its range
        ASSERT_NE(b.materials[1].texture, nullptr);
        skinName = b.materials[1].texture->glName;
        EXPECT_TRUE(glIsTexture(skinName));
        EXPECT_EQ(b.materials[1].texture->pixels, nullptr);  // GL holds the skin; no copy is kept

        a.advanceAnimation(0.25f);
        b.advanceAnimation(0.0f);
        EXPECT_NE(a.joints[1].absolute.m[5], b.joints[1].absolute.m[5]);  // a turned its arm, b did not
        RecordingModel fresh;
        fresh.nextEnd = 2;
        ASSERT_TRUE(fresh.loadModel(path.c_str()));
        fresh.advanceAnimation(0.0f);
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(fresh.joints[1].absolute.m[k], b.joints[1].absolute.m[k]);

        Ms3d other = Ms3d::simple({0, 1});
        writeModel("models/shared/model.ms3d", other);
        RecordingModel changed;
        ASSERT_TRUE(changed.loadModel(path.c_str()));
        EXPECT_NE(changed.triangles.get(), a.triangles.get());
        EXPECT_EQ(changed.numJoints, static_cast<int>(other.joints.size()));
    }
    EXPECT_FALSE(glIsTexture(skinName));
}

TEST_F(ModelLoad, FromMemoryTheCallerNamesTheModelsFolder) {
    fx::Tga skin;
    skin.data = {10, 20, 30};
    fx::writeScratch("models/wind/skin.tga", skin.bytes());
    const fx::Bytes bytes = richModel().bytes();
    const std::string folder = fx::scratchDir() + "/models/wind";
    for (const char* directory : {folder.c_str(), "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(directory ? directory : "null");
        RecordingModel m;
        ASSERT_TRUE(m.loadModelFromMemory(bytes.data(), bytes.size(), directory));
        ASSERT_EQ(m.numMaterials, 2);
        EXPECT_EQ(m.materials[1].textureFile, std::string(directory ? directory : "") + "\\skin.tga");
        EXPECT_EQ(m.materials[1].texture->width > 0, directory == folder.c_str());
    }
}

TEST_F(ModelLoad, BindPoseMovesVerticesAndNormalsIntoJointSpace) {
    RecordingModel m;
    ASSERT_TRUE(m.loadModel(writeModel("bind.ms3d", richModel()).c_str()));
    // Joint 0 translates by (1, 0, 0): the vertex at (1, 0, 0) is its origin.
    EXPECT_NEAR(m.vertices[0].position[0], 0, 1e-6);
    EXPECT_NEAR(m.vertices[0].position[1], 0, 1e-6);
    // Joint 1 sits at (1, 2, 0) turned a quarter about z: (2, 1, 0) is
    // (1, -1, 0) from it, which turned back a quarter is (-1, -1, 0).
    const float* p = m.vertices[1].position;
    EXPECT_NEAR(p[0], -1, 1e-5);
    EXPECT_NEAR(p[1], -1, 1e-5);
    // Elements 3 and 7 hold the x and y of the translation. The joint's own offset (0, 2, 0) adds
    // to its parent's (1, 0, 0), giving (1, 2, 0).
    EXPECT_NEAR(m.joints[1].absolute.m[3], 1, 1e-6);
    EXPECT_NEAR(m.joints[1].absolute.m[7], 2, 1e-6);
    // The corner normal (0, 1, 0) of vertex 0 (joint 0, no turn) stays;
    // triangle 1's first corner is vertex 3 on joint 1: (0, 1, 0) turned back
    // a quarter about z is (1, 0, 0).
    EXPECT_NEAR(m.triangles[0].normals[0][1], 1, 1e-6);
    EXPECT_NEAR(m.triangles[1].normals[0][0], 1, 1e-5);
    EXPECT_NEAR(m.triangles[1].normals[0][1], 0, 1e-5);
}

TEST_F(ModelLoad, FirstRangeComesFromOnAnimationEnd) {
    Ms3d file = Ms3d::simple({0, 0.5f, 1, 1.5f, 2});
    RecordingModel m;
    // Set before the load, which calls onAnimationEnd and has to start the clock at keyframe 2
    // rather than 0.
    m.nextStart = 2;
    m.nextEnd = 4;
    ASSERT_TRUE(m.loadModel(writeModel("range.ms3d", file).c_str()));
    EXPECT_EQ(m.currentKeyframe, 2);
    EXPECT_FLOAT_EQ(m.keyframeTime, 0);
}

TEST_F(ModelLoad, BadFilesFailAndLeaveNoModel) {
    auto change = [](auto edit) {
        Ms3d m = richModel();
        edit(m);
        return m.bytes();
    };
    Bytes good = richModel().bytes();
    Bytes lyingVertexCount = good;
    lyingVertexCount[14] = 0xFF;  // 65535 vertices in a small file
    lyingVertexCount[15] = 0xFF;
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 2", change([](Ms3d& m) { m.version = 2; })},
        {"version 5", change([](Ms3d& m) { m.version = 5; })},
        {"identifier", change([](Ms3d& m) { m.identifier = "MS3D000001"; })},
        {"vertex count past the end", lyingVertexCount},
        {"triangle corner past the vertices", change([](Ms3d& m) { m.triangles[1].v[2] = 4; })},
        {"group triangle past the triangles", change([](Ms3d& m) { m.groups[1].triangles = {2}; })},
        {"material past the materials", change([](Ms3d& m) { m.groups[0].material = 2; })},
        {"bone past the joints", change([](Ms3d& m) { m.vertices[0].bone = 2; })},
        {"bone below -1", change([](Ms3d& m) { m.vertices[0].bone = -2; })},
        {"parent after its child", change([](Ms3d& m) { std::swap(m.joints[0], m.joints[1]); })},
        {"parent missing", change([](Ms3d& m) { m.joints[1].parent = "nobody"; })},
        {"own name as parent", change([](Ms3d& m) { m.joints[0].parent = "Root"; })},
        {"rotation and translation key counts differ", change([](Ms3d& m) { m.joints[1].translationKeys.pop_back(); })},
        {"second joint has other key count", change([](Ms3d& m) {
             m.joints[1].rotationKeys.pop_back();
             m.joints[1].translationKeys.pop_back();
         })},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModel m;
        // What an earlier load held is dropped too.
        ASSERT_TRUE(m.loadModel(writeModel("good.ms3d", richModel()).c_str()));
        EXPECT_FALSE(m.loadModel(fx::writeScratch("bad.ms3d", c.bytes).c_str()));
        expectNoModel(m);
        m.advanceAnimation(0.1f);
        m.drawModel();
    }
    RecordingModel missing;
    EXPECT_FALSE(missing.loadModel((fx::scratchDir() + "/no-such-model.ms3d").c_str()));
    // A good model followed by more bytes than any model may have is not read;
    // nor is a folder.
    const std::string large = fx::writeScratch("large.ms3d", richModel().bytes());
    std::filesystem::resize_file(large, ModelObject::kMaxFileBytes + 1);  // sparse
    std::filesystem::create_directories(fx::scratchDir() + "/folder.ms3d");
    for (const std::string& path : {large, fx::scratchDir() + "/folder.ms3d"}) {
        RecordingModel m;
        EXPECT_FALSE(m.loadModel(path.c_str())) << path;
        expectNoModel(m);
    }
    std::filesystem::remove(large);
}

TEST_F(ModelLoad, EveryTruncationFails) {
    Bytes good = richModel().bytes();
    // Stops one byte short of the full size, so each proper prefix is tried, the empty file
    // included.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        RecordingModel m;
        ASSERT_FALSE(m.loadModel(fx::writeScratch("cut.ms3d", cut).c_str())) << n << " bytes";
        expectNoModel(m);
    }
    RecordingModel m;
    EXPECT_TRUE(m.loadModel(fx::writeScratch("cut.ms3d", good).c_str()));
    // Bytes after the joints are not read.
    good.insert(good.end(), 50, 0xAB);
    EXPECT_TRUE(m.loadModel(fx::writeScratch("tail.ms3d", good).c_str()));
}

// ---- the keyframe clock ------------------------------------------------------

// The root joint's translation keys are x = 1, 2, 3, ...: its pose's x
// tells where between which keyframes the clock stands.
float poseX(const ModelObject& m) { return m.joints[0].absolute.m[3]; }

class ModelAnimation : public vxtest::GLTest {
protected:
    // The range goes in before the load, which asks for it through onAnimationEnd.
    void load(RecordingModel& m, const std::vector<float>& times, int start, int end) {
        m.nextStart = start;
        m.nextEnd = end;
        ASSERT_TRUE(m.loadModel(writeModel("clock.ms3d", Ms3d::simple(times)).c_str()));
        // Drops the end counted by the load itself, so the tests see only those caused by
        // advancing.
        m.ends = 0;
    }
    const std::vector<float> halfSeconds{0, 0.5f, 1, 1.5f, 2, 2.5f};
};

TEST_F(ModelAnimation, AdvancesAndBlendsBetweenKeyframes) {
    // All intervals take 0.5 s. A step of 1.2 s uses 1.0 s on two of them and leaves 0.2 s, or t =
    // 0.4, in the third. With the range 0 to 2 the same 1.0 s uses up the range, so it ends once
    // and the 0.2 s count from keyframe 0. In the default range 0.4 + 0.2 s passes 0.5 s and
    // leaves 0.1 s; adding 0.6 s passes it again and leaves 0.2 s, so there are two ends.
    struct Case {
        const char* name;
        int start, end;
        std::vector<float> steps;
        int keyframe;
        float t;
        float x;
        int ends;
    } cases[] = {
        {"a quarter second: halfway", 0, 5, {0.25f}, 0, 0.5f, 1.5f, 0},
        {"1.2 s passes two keyframes", 0, 5, {1.2f}, 2, 0.4f, 3.4f, 0},
        {"range 0 to 2 plays 0-1, 1-2, then restarts", 0, 2, {1.2f}, 0, 0.4f, 1.4f, 1},
        {"in steps", 0, 2, {0.3f, 0.3f, 0.3f, 0.3f}, 0, 0.4f, 1.4f, 1},
        {"default range holds keyframe 0", 0, 0, {0.4f}, 0, 0.8f, 1.0f, 0},
        {"default range ends each time t passes 1", 0, 0, {0.4f, 0.2f, 0.6f}, 0, 0.4f, 1.0f, 2},
        {"range 2 to 4", 2, 4, {0.75f}, 3, 0.5f, 4.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModel m;
        load(m, halfSeconds, c.start, c.end);
        for (float step : c.steps) m.advanceAnimation(step);
        EXPECT_EQ(m.currentKeyframe, c.keyframe);
        // keyframeTime is in seconds since the keyframe began; dividing by the length of the
        // interval gives the blend fraction.
        EXPECT_NEAR(m.keyframeTime / m.keyframeDurations[m.currentKeyframe], c.t, 1e-5);
        EXPECT_NEAR(poseX(m), c.x, 1e-5);
        EXPECT_EQ(m.ends, c.ends);
    }
}

TEST_F(ModelAnimation, OutsideTheNewRangeBlendsTowardItsStart) {
    RecordingModel m;
    load(m, halfSeconds, 0, 5);
    m.advanceAnimation(0.25f);  // between keyframes 0 and 1
    m.rangeStart = 3;
    m.rangeEnd = 5;
    // A step of zero keeps the clock where it is and works out the pose again for the changed
    // range.
    m.advanceAnimation(0.0f);
    EXPECT_EQ(m.currentKeyframe, 0);
    EXPECT_NEAR(poseX(m), 1 + (4 - 1) * 0.5f, 1e-5);  // toward keyframe 3 (x = 4)
    // The next advance ends the range and takes its successor from these two; left at 0 and 5 they
    // would send the clock back to keyframe 0.
    m.nextStart = 3;
    m.nextEnd = 5;
    // The clock stands at 0.25 s, so this step reaches 0.75 s and passes the 0.5 s of keyframe 0.
    m.advanceAnimation(0.5f);  // leaves keyframe 0: outside the range, restart at 3
    EXPECT_EQ(m.ends, 1);
    EXPECT_EQ(m.currentKeyframe, 3);
}

TEST_F(ModelAnimation, DegenerateClocksStopAndStayFinite) {
    // Each case takes away something the clock relies on: intervals longer than zero, rising
    // times, a range inside the keyframes, or a step that is finite, moderate and not negative.
    struct Case {
        const char* name;
        std::vector<float> times;
        int start, end;
        float step;
    } cases[] = {
        {"all keys at one time, default range", {0, 0, 0, 0}, 0, 0, 0.1f},
        {"all keys at one time, whole range", {0, 0, 0, 0}, 0, 3, 0.1f},
        {"zero-length interval inside the range", {0, 0.5f, 0.5f, 1}, 0, 3, 0.3f},
        {"falling key times", {0, 1, 0.5f, 0.2f}, 0, 3, 0.3f},
        {"one keyframe", {0.5f}, 0, 0, 0.7f},
        {"range past the last keyframe", {0, 0.5f, 1}, 40, 45, 0.3f},
        {"negative range", {0, 0.5f, 1}, -5, -2, 0.3f},
        {"a huge step", {0, 0.5f, 1, 1.5f}, 0, 3, 1e30f},
        {"a step of NaN", {0, 0.5f, 1, 1.5f}, 0, 3, std::nanf("")},
        {"a negative step", {0, 0.5f, 1, 1.5f}, 0, 3, -3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModel m;
        load(m, c.times, c.start, c.end);
        // Several frames in a row, as a bad value left by one advance may only show in the next.
        for (int frame = 0; frame < 5; ++frame) m.advanceAnimation(c.step);
        EXPECT_TRUE(std::isfinite(poseX(m)));
        EXPECT_TRUE(std::isfinite(m.keyframeTime));
        EXPECT_GE(m.currentKeyframe, 0);
        EXPECT_LT(m.currentKeyframe, m.numKeyframes);
        // The number of passes within one advance is bounded, which keeps the huge step from
        // looping on and on.
        EXPECT_LE(m.ends, 5 * (ModelObject::kMaxPassesPerAdvance + 1));
        // A range that takes no time ends at most once a frame.
        if (c.times.size() > 1 && c.times[0] == c.times.back()) {
            EXPECT_LE(m.ends, 5);
        }
    }
}

TEST_F(ModelAnimation, ModelsWithoutJointsOrKeysStandStill) {
    Ms3d noJoints = Ms3d::simple({});
    noJoints.joints.clear();
    // Without joints a bone index of 0 would be out of range and the load would fail, so the
    // vertices are unbound first.
    for (auto& v : noJoints.vertices) v.bone = -1;
    Ms3d noKeys = Ms3d::simple({});
    for (const Ms3d* file : {&noJoints, &noKeys}) {
        RecordingModel m;
        ASSERT_TRUE(m.loadModel(writeModel("still.ms3d", *file).c_str()));
        EXPECT_EQ(m.numKeyframes, 0);
        m.advanceAnimation(0.5f);
        m.advanceAnimation(0.5f);
        m.drawModel();
        EXPECT_EQ(m.currentKeyframe, 0);
    }
}

// ---- drawing -----------------------------------------------------------------

class ModelDraw : public vxtest::GLTest {
protected:
    ModelDraw() : GLTest(64, 64) {}
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 8, 0, 8, -10, 10);  // 8 pixels a unit
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 1);
    }
    bool lit(float x, float y) { return pixel(static_cast<int>(x * 8), static_cast<int>(y * 8))[0] > 128; }
    // The model drawn into a cleared frame under the matrices set, blending
    // on (every face drawn) or off (hidden faces left out).
    std::vector<std::uint8_t> drawn(ModelObject& m, bool blend) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        m.drawModel();
        std::vector<std::uint8_t> rgba(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
};

TEST_F(ModelDraw, BoundCornersFollowTheirJointUnboundOnesStay) {
    // A square of two triangles: the left corners unbound at x = 1, the right
    // ones on the root joint, which moves them from x = 2 (key 0) to x = 6 (key 1).
    Ms3d file;
    file.vertices = {{1, 1, 0, -1}, {0, 1, 0, 0}, {0, 3, 0, 0}, {1, 3, 0, -1}};
    Ms3d::Triangle a, b;
    a.v[0] = 0, a.v[1] = 1, a.v[2] = 2;
    b.v[0] = 0, b.v[1] = 2, b.v[2] = 3;
    file.triangles = {a, b};
    file.groups = {{{0, 1}, -1}};
    Ms3d::Joint root;
    root.name = "root";
    // Each key is a time followed by x, y and z; the rotations stay zero, so only the translation
    // moves the corners.
    root.rotationKeys = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}};
    root.translationKeys = {{0, 2, 0, 0}, {1, 6, 0, 0}, {2, 6, 0, 0}};
    file.joints = {root};
    RecordingModel m;
    // Widens the range to keyframes 0 to 2; with the default range the clock would hold keyframe 0
    // and the square would not stretch.
    m.nextEnd = 2;
    ASSERT_TRUE(m.loadModel(writeModel("square.ms3d", file).c_str()));
    // Switched on first, so that finding it off afterwards shows that the draw did it.
    glEnable(GL_TEXTURE_2D);
    m.advanceAnimation(0.0f);
    m.drawModel();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // material -1: untextured
    // At key 0 the square reaches from x = 1 to x = 2, so 1.5 is inside and the points at 0.5 and
    // 2.5 are not.
    EXPECT_TRUE(lit(1.5f, 2));
    EXPECT_FALSE(lit(2.5f, 2));
    EXPECT_FALSE(lit(0.5f, 2));  // the unbound corners stay at x = 1

    glClear(GL_COLOR_BUFFER_BIT);
    m.advanceAnimation(0.5f);  // halfway: the joint stands at x = 4
    m.drawModel();
    // The right edge is now at x = 4 while the left one is still at 1: the square has stretched,
    // not moved.
    EXPECT_TRUE(lit(3.5f, 2));
    EXPECT_FALSE(lit(4.5f, 2));
    EXPECT_FALSE(lit(0.5f, 2));
}

TEST_F(ModelDraw, ModelOutsideTheViewDrawsNothingButSetsItsState) {
    fx::Tga skin;
    skin.width = skin.height = 2;
    skin.data.assign(12, 200);
    fx::writeScratch("outside/skin.tga", skin.bytes());
    Ms3d file = Ms3d::simple({0, 1});
    Ms3d::Material mat;
    mat.texture = ".\\skin.tga";
    file.materials = {mat};
    file.groups[0].material = 0;
    file.triangles[0].s[2] = 0.375f;
    RecordingModel m;
    ASSERT_TRUE(m.loadModel(writeModel("outside/model.ms3d", file).c_str()));
    for (float shift : {0.0f, 20.0f}) {
        SCOPED_TRACE(shift);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexCoord2f(0.0f, 0.0f);
        glLoadIdentity();
        glTranslatef(shift, 0.0f, 0.0f);
        m.drawModel();
        bool anyLit = false;
        for (int y = 0; y < 64; y += 2) {
            for (int x = 0; x < 64; x += 2) anyLit = anyLit || pixel(x, y)[0] > 0;
        }
        EXPECT_EQ(anyLit, shift == 0.0f);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), m.materials[0].texture->glName);
        float coord[4];
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coord);
        EXPECT_FLOAT_EQ(coord[0], 0.375f);
    }
    glLoadIdentity();
}

TEST_F(ModelDraw, ModelOfMoreCornersThanTwoByteIndicesReachDrawsItsLast) {
    // 22000 triangles of distinct texture coordinates off to the side, then
    // one in view: its corners come after the first 65536.
    Ms3d file;
    // The first three vertices lie at x = 20 and beyond, outside the 8 units of the view; the last
    // three form the triangle to be seen.
    file.vertices = {{20, 1, 0, -1}, {21, 1, 0, -1}, {20, 2, 0, -1}, {1, 1, 0, -1}, {2, 1, 0, -1}, {1, 2, 0, -1}};
    std::vector<unsigned> all;
    // The bound is inclusive: triangles 0 to 21999 fill 66000 corners, more than the 65536 that
    // two-byte indices can tell apart, and number 22000 is the visible one.
    for (unsigned k = 0; k <= 22000; ++k) {
        Ms3d::Triangle t;
        const unsigned first = k == 22000 ? 3 : 0;
        for (unsigned c = 0; c < 3; ++c) {
            t.v[c] = first + c;
            // A different coordinate for each corner keeps them from being merged into a few
            // shared ones; the largest is 66002 / 70000, still below 1.
            t.s[c] = static_cast<float>(k * 3 + c) / 70000.0f;
        }
        file.triangles.push_back(t);
        all.push_back(k);
    }
    file.groups = {{all, -1}};
    RecordingModel m;
    ASSERT_TRUE(m.loadModel(writeModel("many/model.ms3d", file).c_str()));
    m.drawModel();
    // Inside the last triangle, whose corners are (1, 1), (2, 1) and (1, 2). An index cut to two
    // bytes would fetch a corner off to the side and leave this dark.
    EXPECT_TRUE(lit(1.25f, 1.25f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A closed ball of 128 faces, each corner's normal its face's, under the
// default light: drawn with blending on (ONE, ZERO: the same colours, but
// no face may be left out) and off, the pictures are the same, through a
// parallel and a perspective view, from several sides.
// The surface, scaled, as one untextured mesh with each face's own normal.
Ms3d surfaceModel(const fx::Surface& surface, float scale) {
    Ms3d file;
    for (std::size_t i = 0; i < surface.positions.size(); i += 3) {
        file.vertices.push_back(
            {surface.positions[i] * scale, surface.positions[i + 1] * scale, surface.positions[i + 2] * scale, -1});
    }
    std::vector<unsigned> all;
    for (const auto& t : surface.triangles) {
        const float* a = &surface.positions[static_cast<std::size_t>(t[0]) * 3];
        const float* b = &surface.positions[static_cast<std::size_t>(t[1]) * 3];
        const float* c = &surface.positions[static_cast<std::size_t>(t[2]) * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        Ms3d::Triangle tri;
        for (int k = 0; k < 3; ++k) {
            tri.v[k] = static_cast<unsigned>(t[static_cast<std::size_t>(k)]);
            for (int e = 0; e < 3; ++e) tri.normals[k][e] = n[e] / length;
        }
        all.push_back(static_cast<unsigned>(file.triangles.size()));
        file.triangles.push_back(tri);
    }
    file.groups = {{all, -1}};
    return file;
}

TEST_F(ModelDraw, LeavingOutHiddenFacesChangesNoPixel) {
    const fx::Surface ball = fx::octahedron(2);
    RecordingModel m;
    ASSERT_TRUE(m.loadModel(writeModel("ball/model.ms3d", surfaceModel(ball, 3)).c_str()));
    ASSERT_EQ(m.closedTriangles(0), 128);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_ONE, GL_ZERO);
    struct View {
        bool perspective;
        float angle, x, y, z;
    } views[] = {{false, 0, 0, 1, 0}, {false, 35, 1, 1, 0}, {false, 160, 0.3f, -1, 0.5f},
                 {true, 0, 0, 1, 0},  {true, 50, 1, 0, 1},  {true, 200, -0.4f, 1, 0.2f}};
    auto picture = [&](const View& view, bool blend) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (view.perspective) {
            glFrustum(-1, 1, -1, 1, 1, 50);
        } else {
            glOrtho(0, 8, 0, 8, -10, 10);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(view.perspective ? 0.0f : 4.0f, view.perspective ? 0.0f : 4.0f, view.perspective ? -9.0f : 0.0f);
        glRotatef(view.angle, view.x, view.y, view.z);
        return drawn(m, blend);
    };
    for (const View& view : views) {
        SCOPED_TRACE(view.angle);
        SCOPED_TRACE(view.perspective);
        EXPECT_EQ(picture(view, true), picture(view, false));
    }
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
}

// A flat closed slab seen nearly edge-on: its top and bottom lie so close
// in depth that the bottom, drawn first, can win depth ties against the
// top, and where a wall meets the top at a corner their depths meet. With
// hidden faces left out (blending off) the picture must match the same draw
// with nothing left out (blending on).
TEST_F(ModelDraw, ThinSlabSeenNearlyEdgeOnDrawsAsWithNothingLeftOut) {
    struct Case {
        const char* name;
        float thickness;  // of a slab 6 units wide
        bool leavesOut;   // some back faces are still left out
    } cases[] = {
        {"sheet-thin: its sides round to one depth", 1e-6f, false},
        {"a fortieth as thick as wide: faces left out", 0.15f, true},
    };
    const float tilts[] = {78, 84, 87, -84, 93};  // degrees about x from face-on
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBlendFunc(GL_ONE, GL_ZERO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModel m;
        ASSERT_TRUE(m.loadModel(writeModel("slab/model.ms3d", surfaceModel(fx::slab(6, c.thickness, 6), 1)).c_str()));
        EXPECT_EQ(m.closedTriangles(0) > 0, c.leavesOut);
        for (float tilt : tilts) {
            SCOPED_TRACE(tilt);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 400);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glTranslatef(0.3f, 0.1f, -14.0f);
            glRotatef(tilt, 1, 0, 0);
            glRotatef(20, 0, 0, 1);
            EXPECT_EQ(drawn(m, true), drawn(m, false));
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
}

TEST_F(ModelDraw, TexturedMeshBindsItsSkin) {
    fx::Tga skin;
    skin.width = skin.height = 2;
    skin.data.assign(12, 200);
    fx::writeScratch("drawn/skin.tga", skin.bytes());
    Ms3d file = Ms3d::simple({0, 1});
    Ms3d::Material mat;
    mat.texture = ".\\skin.tga";
    file.materials = {mat};
    file.groups[0].material = 0;
    RecordingModel m;
    ASSERT_TRUE(m.loadModel(writeModel("drawn/model.ms3d", file).c_str()));
    ASSERT_NE(m.materials[0].texture->glName, 0u);
    glDisable(GL_TEXTURE_2D);
    m.drawModel();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), m.materials[0].texture->glName);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Three squares side by side, one group each, drawn with the given
// materials in turn (-1: untextured). The skins are grey 200 (A) and grey 60
// (B) with the same colours; a texture of grey 120 is bound before the draw.
TEST_F(ModelDraw, EachMeshDrawsWithItsOwnStateAndTheLastOneStays) {
    auto skin = [](const char* name, std::uint8_t grey) {
        fx::Tga t;
        t.width = t.height = 2;
        t.data.assign(12, grey);
        fx::writeScratch(std::string("groups/") + name, t.bytes());
    };
    skin("a.tga", 200);
    skin("b.tga", 60);
    Ms3d file;
    for (int i = 0; i < 3; ++i) {
        const float x0 = 0.5f + 2.5f * static_cast<float>(i), x1 = x0 + 1.5f;
        file.vertices.push_back({x0, 1, 0, -1});
        file.vertices.push_back({x1, 1, 0, -1});
        file.vertices.push_back({x1, 3, 0, -1});
        file.vertices.push_back({x0, 3, 0, -1});
        const unsigned v = static_cast<unsigned>(4 * i);
        Ms3d::Triangle a, b;
        a.v[0] = v, a.v[1] = v + 1, a.v[2] = v + 2;
        b.v[0] = v, b.v[1] = v + 2, b.v[2] = v + 3;
        for (int k = 0; k < 3; ++k) a.s[k] = b.s[k] = a.t[k] = b.t[k] = 0.5f;
        b.s[2] = 0.375f;  // the last corner of each square
        b.t[2] = 0.125f;
        b.normals[2][0] = 0.6f, b.normals[2][1] = 0.0f, b.normals[2][2] = 0.8f;
        file.triangles.push_back(a);
        file.triangles.push_back(b);
        file.groups.push_back({{v / 2, v / 2 + 1}, -1});
    }
    Ms3d::Material a, b;
    a.texture = ".\\a.tga";
    b.texture = ".\\b.tga";
    file.materials = {a, b};

    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);
    const std::vector<std::uint8_t> grey(2 * 2 * 3, 120);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, grey.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    const int kWhite = 255, kA = 200, kB = 60;
    struct Case {
        const char* name;
        int materials[3];
        bool texturedBefore;
        int red[3];     // each square's red byte
        int lastBound;  // 0: A, 1: B
    } cases[] = {
        {"A, none, A", {0, -1, 0}, false, {kA, kWhite, kA}, 0},
        {"none, A, none", {-1, 0, -1}, true, {kWhite, kA, kWhite}, 0},
        {"A, B, A: same colours, other skins", {0, 1, 0}, false, {kA, kB, kA}, 0},
        {"B, B, none", {1, 1, -1}, true, {kB, kB, kWhite}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) file.groups[static_cast<std::size_t>(i)].material = c.materials[i];
        RecordingModel m;
        ASSERT_TRUE(m.loadModel(writeModel("groups/model.ms3d", file).c_str()));
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, before);
        if (c.texturedBefore) {
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        m.drawModel();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pixel(static_cast<int>((1.25f + 2.5f * static_cast<float>(i)) * 8), 16)[0], c.red[i], 2)
                << "square " << i;
        }
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, c.materials[2] >= 0);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), m.materials[c.lastBound].texture->glName);
        // The current coordinate and normal are the last corner's, as
        // drawing corner by corner leaves them; no array stays switched on.
        float coord[4], normal[3];
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coord);
        glGetFloatv(GL_CURRENT_NORMAL, normal);
        EXPECT_FLOAT_EQ(coord[0], 0.375f);
        EXPECT_FLOAT_EQ(coord[1], 1.0f - 0.125f);
        EXPECT_FLOAT_EQ(normal[0], 0.6f);
        EXPECT_FLOAT_EQ(normal[2], 0.8f);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    glDeleteTextures(1, &before);
}

}  // namespace
