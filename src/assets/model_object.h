// SPDX-License-Identifier: GPL-3.0-or-later
// A scene object with a skinned, textured model read from an MS3D file
// (versions 3 and 4): vertices bound to one joint each, stored in their
// joint's space so that each frame only needs the joints' current matrices.
// The keyframe clock plays a range of keyframes; when it leaves the range,
// onAnimationEnd lets the subclass choose the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/hidden_faces.h"
#include "assets/matrix.h"
#include "assets/shared_corners.h"
#include "assets/texture.h"
#include "scene/scene_object.h"

class ViewVolume;

struct ModelVertex {
    std::int8_t boneIndex = -1;  // -1: not bound to a joint
    float position[3] = {0, 0, 0};  // in its joint's space after loading
};

struct ModelTriangle {
    float normals[3][3] = {};  // one a corner, in joint space after loading
    float s[3] = {0, 0, 0};
    float t[3] = {0, 0, 0};  // already turned to 1 - t
    int vertexIndices[3] = {0, 0, 0};
};

struct ModelMesh {
    int materialIndex = -1;  // -1: untextured
    int numTriangles = 0;
    std::unique_ptr<int[]> triangleIndices;
};

struct ModelMaterial {
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float shininess = 0;
    // The skin, shared with every material of every model that names the
    // same file (TextureCache); null while textureFile is empty. GL keeps
    // its picture; its pixels are not kept.
    std::shared_ptr<Texture> texture;
    std::string textureFile;  // possibly empty
};

struct ModelKeyframe {
    int jointIndex = 0;
    float translation[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};  // radians
};

struct ModelJoint {
    Matrix relative;  // bind pose relative to the parent
    Matrix absolute;  // relative composed with every ancestor: this frame's pose
    std::shared_ptr<ModelKeyframe[]> keyframes;  // numKeyframes of them, shared by the model's copies
    int parentIndex = -1;  // -1: a root; parents come before their children
};

class ModelObject : public SceneObject {
public:
    // Largest model file read: some 100 times the game's largest.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(16) << 20;

    ModelObject();
    ~ModelObject() override;

    // Reads an MS3D file; true when the whole file was taken. Objects that
    // load the same bytes share one copy of what never changes after the
    // load (vertices, triangles, meshes, materials and their skins,
    // keyframes, the draw's corner tables and scratch arrays), held for as
    // long as any of them holds it; each keeps its own pose, clock and flash. A file that
    // cannot be read, has the wrong identifier or version, runs past its
    // end, holds an index out of range, names a parent that is not an
    // earlier joint, or has joints with differing key counts gives false and
    // leaves the object without a model (it then draws and animates nothing).
    // Needs a current GL context for the textures.
    bool loadModel(const char* path);
    // The same from a whole file held in memory (not kept): directory is the
    // folder that a material's ".\name" texture lies in (the model file's
    // folder; empty for the working directory). Textures are still read from
    // their files.
    bool loadModelFromMemory(const std::uint8_t* data, std::size_t size, const char* directory);
    // Loads and uploads the picture each material names, or shares it
    // where another model holds it already.
    void loadTextures();

    // Moves the keyframe clock on and poses every joint between the two
    // keyframes around the current time.
    void advanceAnimation(float deltaTime);
    // Draws every mesh with its material, each bound vertex and normal
    // carried by its joint's current matrix: each distinct corner goes once
    // into the arrays (normals only when lighting or texture generation
    // reads them), drawn with one glDrawElements per run of meshes that
    // share their state, and a material, bind or enable is set only where
    // it changes. A model wholly outside the view only sets its state.
    // While flash is above 0 the drawn model is drawn once more, added on
    // top of itself in a warm white of that strength (a blow just taken);
    // that pass leaves the GL state as it found it.
    void drawModel();

    // Triangles of mesh i, counted from its start, that lie on a closed
    // surface facing outwards: within the mesh every edge of theirs is met
    // by exactly one other triangle running it the other way, no corner
    // repeats, and their surface encloses a positive volume in the bind pose.
    // drawModel culls their back faces where that cannot show.
    int closedTriangles(int mesh) const;

    void reservedHookB() override;
    // Called when the clock leaves the playing range (and at the end of a
    // load): the subclass picks the next range. Holds keyframe 0 by default.
    virtual void onAnimationEnd();

    // The model, shared by the objects that loaded the same file: read only
    // once loaded. The joints are each object's own (their absolute matrices
    // are its pose); their keyframes are shared.
    int numMeshes;
    std::shared_ptr<ModelMesh[]> meshes;
    int numMaterials;
    std::shared_ptr<ModelMaterial[]> materials;
    int numTriangles;
    std::shared_ptr<ModelTriangle[]> triangles;
    int numVertices;
    std::shared_ptr<ModelVertex[]> vertices;
    int numJoints;
    std::unique_ptr<ModelJoint[]> joints;
    int numKeyframes;  // keyframes per joint, the same for every joint
    int currentKeyframe;
    std::shared_ptr<float[]> keyframeDurations;  // entry j: seconds from keyframe j to j + 1
    float keyframeTime;  // seconds since currentKeyframe
    int animation;
    int rangeStart;
    int rangeEnd;
    float flash = 0.0f;  // 0 .. 1, the strength of the flash pass of drawModel

    // Most keyframe boundaries one advance passes; a longer stall drops the
    // time left over instead of spinning through thousands of cycles.
    static constexpr int kMaxPassesPerAdvance = 1024;

    // What the objects of one file share; defined with the loader.
    struct Kind;
    // The corner tables of a model, built once at its load.
    struct Faces {
        HiddenFaces hidden;
        SharedCorners plain;  // one a vertex and texture coordinate pair
        SharedCorners lit;    // one as well a stored normal
    };
    // One draw's arrays, refilled by every draw: the objects of a kind draw
    // one after the other, so they share one set.
    struct DrawScratch {
        std::vector<std::uint8_t> keep;  // this draw's triangles to draw, in draw order
        std::vector<int> meshCorners;    // this draw's corner indices of each mesh
        // Model-space vertex positions, 3 floats a vertex, and the box round them.
        std::unique_ptr<float[]> skinned;
        int skinnedCount = -1;
        float boxMin[3] = {0, 0, 0}, boxMax[3] = {0, 0, 0};
        // Per corner a position and a normal, and the corner indices of the
        // triangles drawn.
        std::vector<float> positions, normals;
        std::vector<std::uint32_t> indices;
        std::vector<std::uint16_t> indices16;  // instead, for up to 65536 corners
        bool shortIndices = false;
    };

private:
    void clearModel();
    // Takes the shared part of kind and a copy of its joints in the bind pose.
    void adopt(const std::shared_ptr<const Kind>& kind);
    // The end of every load: the subclass chooses its first range.
    void onLoaded();
    int clampKeyframe(int index) const;

    // Carries every vertex's position to model space with its joint.
    void skinVertices();
    // Draws this draw's arrays mesh by mesh, setting state where it changes.
    void drawMeshes();
    // Fills this draw's arrays from the corners: their skinned positions,
    // their turned normals when asked, and the corner indices of every
    // triangle in order (only those keep marks when it is given), counted
    // into meshCorners_.
    void fillArrays(const SharedCorners& corners, const std::uint8_t* keep, bool withNormals);
    // Keeps the model's last corner (the last mesh's last triangle's third):
    // its values stay current after a draw, whatever was drawn.
    void findLastCorner();
    // Corner c's stored normal turned by its joint into out[0..2].
    void turnNormal(const ModelTriangle& tri, int c, float* out) const;

    // A hundredth of the box's largest side, and a little more: how far
    // the view tests widen the box against rounding.
    float boxMargin() const;
    // True when the model's box lies wholly outside one side of the view.
    bool outsideView(const ViewVolume& view) const;
    // The eye in model space (eye[3] = 1; 0 and a direction for a parallel
    // projection) when this draw may leave hidden faces out: depth test on
    // with writes, no blending, alpha or stencil test, filled polygons, the
    // model wholly beyond the near plane and not mirrored. False otherwise.
    // The matrices are GL's current ones, column-major.
    bool eyeInModel(const float projection[16], const float modelView[16], float eye[4]) const;

    std::shared_ptr<const Kind> kind_;  // null for a model not loaded from bytes
    std::shared_ptr<const Faces> faces_;
    std::shared_ptr<DrawScratch> scratch_;
    float lastCorner_[5] = {0, 0, 0, 0, 0};  // the model's last corner: coordinates, turned normal
    bool hasLastCorner_ = false;
};
