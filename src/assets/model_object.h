// SPDX-License-Identifier: GPL-3.0-or-later
// A scene object with a skinned, textured model read from an MS3D file
// (versions 3 and 4): vertices bound to one joint each, stored in their
// joint's space so that each frame only needs the joints' current matrices.
// The keyframe clock plays a range of keyframes; when it leaves the range,
// onAnimationEnd lets the subclass choose the next one. The file is read by
// Ms3dReader, the pose between two keyframes set by JointPose, and the
// renderer skins and draws the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/matrix.h"
#include "assets/texture.h"
#include "render/model_shape.h"
#include "render/renderer.h"
#include "scene/scene_object.h"

struct ModelMaterial {
    float ambient[4] = {0, 0, 0, 0};
    float diffuse[4] = {0, 0, 0, 0};
    float specular[4] = {0, 0, 0, 0};
    float emissive[4] = {0, 0, 0, 0};
    float shininess = 0;
    // The skin, shared with every material of every model that names the
    // same file (TextureCache); null while textureFile is empty. The
    // renderer keeps its picture; its pixels are not kept.
    std::shared_ptr<Texture> texture;
    std::string textureFile;  // possibly empty
};

struct ModelKeyframe {
    int jointIndex = 0;
    float translation[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};  // radians
};

struct ModelJoint {
    Matrix relative;                             // bind pose relative to the parent
    Matrix absolute;                             // relative composed with every ancestor: this frame's pose
    std::shared_ptr<ModelKeyframe[]> keyframes;  // numKeyframes of them, shared by the model's copies
    int parentIndex = -1;                        // -1: a root; parents come before their children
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
    // Draws every mesh with its material through the renderer, each bound
    // vertex and normal carried by its joint's current matrix; the renderer
    // keeps the model's draw tables (made at the load). While flash is above
    // 0 the drawn model is drawn once more, added on top of itself in a warm
    // white of that strength (a blow just taken). A model not loaded from a
    // file draws nothing.
    void drawModel();

    // Triangles of mesh i, counted from its start, that lie on a closed
    // surface facing outwards: within the mesh every edge of theirs is met
    // by exactly one other triangle running it the other way, no corner
    // repeats, and their surface encloses a positive volume in the bind pose.
    // The renderer leaves their back faces out where that cannot show.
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
    float keyframeTime;                          // seconds since currentKeyframe
    int animation;
    int rangeStart;
    int rangeEnd;
    float flash = 0.0f;  // 0 .. 1, the strength of the flash pass of drawModel

    // Most keyframe boundaries one advance passes; a longer stall drops the
    // time left over instead of spinning through thousands of cycles.
    static constexpr int kMaxPassesPerAdvance = 1024;

    // What the objects of one file share; defined with the loader.
    struct Kind;

private:
    void clearModel();
    // Takes the shared part of kind and a copy of its joints in the bind pose.
    void adopt(const std::shared_ptr<const Kind>& kind);
    // The end of every load: the subclass chooses its first range.
    void onLoaded();
    int clampKeyframe(int index) const;

    std::shared_ptr<const Kind> kind_;  // null for a model not loaded from bytes
    // This draw's joint matrices and materials, as the renderer takes them.
    std::vector<float> pose_;
    std::vector<render::Material> drawMaterials_;
};
