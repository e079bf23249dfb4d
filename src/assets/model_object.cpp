// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model_object.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/byte_reader.h"
#include "assets/joint_pose.h"
#include "assets/ms3d_reader.h"
#include "assets/texture_cache.h"
#include "assets/texture_upload.h"
#include "render/hidden_faces.h"
#include "render/renderer.h"

// Loads animated models, shares their fixed data between objects, runs each object's keyframe
// clock and hands the result to the renderer. A load hashes the file's bytes and looks for a live
// Kind under that key; only on a miss does it parse the bytes, prepare the renderer's tables and
// load the skins. Either way adopt points the object at the shared arrays and gives it joints of
// its own. In a frame, advanceAnimation has to run before drawModel, because drawing sends the
// joints' absolute matrices as they were last posed.
ModelObject::ModelObject()
    : numMeshes(0),
      numMaterials(0),
      numTriangles(0),
      numVertices(0),
      numJoints(0),
      numKeyframes(0),
      currentKeyframe(0),
      keyframeTime(0.0f),
      animation(0),
      rangeStart(0),
      rangeEnd(0) {}

ModelObject::~ModelObject() = default;

void ModelObject::reservedHookB() {}

// An empty range, 0 to 0, makes advanceAnimation blend keyframe 0 with itself, so the pose stands
// still while the clock goes on cycling.
void ModelObject::onAnimationEnd() {
    rangeStart = 0;
    rangeEnd = 0;
}

// Drops this object's hold only: other objects with the same model keep the shared arrays alive.
// The range, animation and flash stay as they are; a load that succeeds has the range chosen anew
// through onLoaded.
void ModelObject::clearModel() {
    meshes.reset();
    materials.reset();
    triangles.reset();
    vertices.reset();
    joints.reset();
    keyframeDurations.reset();
    kind_.reset();
    numMeshes = numMaterials = numTriangles = numVertices = numJoints = numKeyframes = 0;
    currentKeyframe = 0;
    keyframeTime = 0.0f;
}

namespace {

// The loaded models by their bytes and folder; an entry whose model no
// object holds any more is dropped on the next look.
std::map<std::string, std::weak_ptr<const ModelObject::Kind>>& kinds() {
    static std::map<std::string, std::weak_ptr<const ModelObject::Kind>> map;
    return map;
}

// The folder (a skin's ".\name" lies in it), the size and a 64-bit FNV-1a
// hash of the bytes: the same key for the same model.
std::string kindKey(const std::uint8_t* data, std::size_t size, const char* directory) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
    char text[48];
    std::snprintf(text, sizeof text, "|%zu|%016llx", size, static_cast<unsigned long long>(hash));
    return std::string(directory ? directory : "") + text;
}

std::shared_ptr<const ModelObject::Kind> findKind(const std::string& key) {
    auto& map = kinds();
    for (auto it = map.begin(); it != map.end();) it = it->second.expired() ? map.erase(it) : std::next(it);
    auto found = map.find(key);
    return found == map.end() ? nullptr : found->second.lock();
}

}  // namespace

// Owned jointly by the objects that adopted it; the map in kinds holds it weakly, so the last
// object to let go frees it.
struct ModelObject::Kind {
    int numVertices = 0, numTriangles = 0, numMeshes = 0, numMaterials = 0, numJoints = 0, numKeyframes = 0;
    std::shared_ptr<ModelVertex[]> vertices;
    std::shared_ptr<ModelTriangle[]> triangles;
    std::shared_ptr<ModelMesh[]> meshes;
    std::shared_ptr<ModelMaterial[]> materials;
    std::unique_ptr<ModelJoint[]> joints;  // in the bind pose; each object poses a copy
    std::shared_ptr<float[]> durations;
    std::vector<float> bindPositions;           // model space, 3 floats a vertex
    std::shared_ptr<render::ModelCache> cache;  // the renderer's tables for the model
};

void ModelObject::adopt(const std::shared_ptr<const Kind>& kind) {
    kind_ = kind;
    numVertices = kind->numVertices;
    vertices = kind->vertices;
    numTriangles = kind->numTriangles;
    triangles = kind->triangles;
    numMeshes = kind->numMeshes;
    meshes = kind->meshes;
    numMaterials = kind->numMaterials;
    materials = kind->materials;
    numKeyframes = kind->numKeyframes;
    keyframeDurations = kind->durations;
    numJoints = kind->numJoints;
    joints.reset(numJoints > 0 ? new ModelJoint[numJoints] : nullptr);
    // Copies both matrices by value but only the pointer to the keyframes, so posing this object
    // leaves the other objects and the bind pose in kind alone.
    for (int i = 0; i < numJoints; ++i) joints[i] = kind->joints[i];
}

// Meshes take consecutive runs of the triangle array, so a mesh starts at the sum of the counts
// before it: with counts 10, 20 and 5, mesh 2 starts at 30. HiddenFaces is built anew on each call
// from the bind-pose positions, whatever the current animation.
int ModelObject::closedTriangles(int mesh) const {
    if (!kind_ || mesh < 0 || mesh >= numMeshes) return 0;
    int first = 0;
    for (int i = 0; i < mesh; ++i) first += meshes[i].numTriangles;
    HiddenFaces faces;
    faces.build(meshes.get(), numMeshes, triangles.get(), kind_->bindPositions.data());
    return faces.closedTriangles(first, meshes[mesh].numTriangles);
}

bool ModelObject::loadModel(const char* path) {
    clearModel();
    if (!path) return false;
    std::vector<std::uint8_t> file;
    if (!ByteReader::readFile(path, file, kMaxFileBytes)) return false;
    std::string directory(path);
    std::size_t slash = directory.find_last_of("/\\");
    directory = slash == std::string::npos ? std::string() : directory.substr(0, slash);
    return loadModelFromMemory(file.data(), file.size(), directory.c_str());
}

bool ModelObject::loadModelFromMemory(const std::uint8_t* data, std::size_t size, const char* directory) {
    clearModel();
    if (!data) size = 0;
    const std::string key = kindKey(data, size, directory);
    // A hit skips parsing and skins, but onLoaded still runs because the range and clock belong to
    // the object.
    if (std::shared_ptr<const Kind> known = findKind(key)) {
        adopt(known);
        onLoaded();
        return true;
    }
    Ms3dModel p;
    std::vector<float> bindPositions;
    if (!Ms3dReader::read(data, size, directory ? directory : "", p, bindPositions)) return false;

    auto kind = std::make_shared<Kind>();
    kind->vertices = std::move(p.vertices);
    kind->numVertices = p.numVertices;
    kind->triangles = std::move(p.triangles);
    kind->numTriangles = p.numTriangles;
    kind->meshes = std::move(p.meshes);
    kind->numMeshes = p.numMeshes;
    kind->materials = std::move(p.materials);
    kind->numMaterials = p.numMaterials;
    kind->joints = std::move(p.joints);
    kind->numJoints = p.numJoints;
    kind->numKeyframes = p.numKeyframes;
    kind->durations = std::move(p.durations);
    render::ModelShape shape;
    shape.vertices = kind->vertices.get();
    shape.numVertices = kind->numVertices;
    shape.triangles = kind->triangles.get();
    shape.numTriangles = kind->numTriangles;
    shape.meshes = kind->meshes.get();
    shape.numMeshes = kind->numMeshes;
    // Has to come before the move below, which takes the positions away.
    kind->cache = render::Renderer::current().prepareModel(shape, bindPositions.data());
    kind->bindPositions = std::move(bindPositions);
    adopt(kind);
    // Works on the object's own materials pointer, so adopt has to come first; the array is the
    // one kind holds, so later objects find the skins already in place.
    loadTextures();
    kinds()[key] = kind;
    onLoaded();
    return true;
}

// onAnimationEnd goes first because an override may choose the range whose start becomes the
// current keyframe.
void ModelObject::onLoaded() {
    onAnimationEnd();
    currentKeyframe = rangeStart;
    keyframeTime = 0.0f;
}

void ModelObject::loadTextures() {
    for (int i = 0; i < numMaterials; ++i) {
        ModelMaterial& m = materials[i];
        if (m.textureFile.empty()) continue;
        // The upload reads the pixels in the layout their file gave them
        // (3 bytes for 24-bit TGA skins, 4 for BMP and 32-bit TGA); a skin
        // that failed to load leaves the name without an image. Linear
        // filtering reads no mipmaps, so none are built.
        const TextureUpload skin{false, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat};
        m.texture = TextureCache::shared(m.textureFile, skin);
    }
}

// Needs at least one keyframe: with none, index 0 would give -1. advanceAnimation returns before
// its first call in that case.
int ModelObject::clampKeyframe(int index) const {
    if (index < 0) return 0;
    if (index >= numKeyframes) return numKeyframes - 1;
    return index;
}

void ModelObject::advanceAnimation(float deltaTime) {
    keyframeTime += deltaTime;
    // A NaN or infinite step, or a negative one larger than the time so far, restarts the current
    // interval instead of reaching the loop.
    if (!std::isfinite(keyframeTime) || keyframeTime < 0.0f) keyframeTime = 0.0f;
    if (numKeyframes <= 0 || numJoints <= 0) return;

    // A range may name keyframes the model does not have: play the nearest.
    currentKeyframe = clampKeyframe(currentKeyframe);
    float t = 0.0f;
    bool wrapped = false;   // the clock went back to rangeStart in this advance
    bool consumed = false;  // time was used up since then
    for (int pass = 0;; ++pass) {
        float duration = keyframeDurations[currentKeyframe];
        // An interval of no length (equal or falling key times) passes at once.
        if (duration > 0.0f) {
            // With durations of 0.5 and the clock at 1.2, t is 2.4, then 1.4, then 0.4: two
            // keyframes are passed and 0.2 seconds remain. A t of exactly 1 stays in the interval
            // and shows its end keyframe.
            t = keyframeTime / duration;
            if (!(t > 1.0f)) break;
            keyframeTime -= duration;
            consumed = true;
        }
        if (pass >= kMaxPassesPerAdvance) {
            keyframeTime = 0.0f;
            t = 0.0f;
            break;
        }
        currentKeyframe += 1;
        // A range of 2 to 5 plays the intervals that start at 2, 3 and 4; the model's last
        // keyframe starts none, whatever rangeEnd says.
        if (currentKeyframe < rangeStart || currentKeyframe >= rangeEnd || currentKeyframe >= numKeyframes - 1) {
            if (wrapped && !consumed) {
                // A whole cycle of the range takes no time: hold its first pose.
                currentKeyframe = clampKeyframe(rangeStart);
                keyframeTime = 0.0f;
                t = 0.0f;
                break;
            }
            // The call may change the range, so rangeStart is read only after it.
            onAnimationEnd();
            currentKeyframe = clampKeyframe(rangeStart);
            wrapped = true;
            consumed = false;
        }
    }
    if (t > 1.0f) t = 1.0f;

    int k0 = currentKeyframe;
    // Outside the range the pose blends towards its first keyframe: at keyframe 7, with the range
    // just set to 10 to 14, k1 is 10.
    int k1 = (rangeStart <= currentKeyframe && currentKeyframe < rangeEnd) ? currentKeyframe + 1 : rangeStart;
    k1 = clampKeyframe(k1);
    JointPose::between(joints.get(), numJoints, k0, k1, t);
}

void ModelObject::drawModel() {
    if (!kind_ || !kind_->cache) return;
    // This draw's joint matrices and materials, as the renderer takes them.
    pose_.resize(static_cast<std::size_t>(numJoints) * 16);
    for (int i = 0; i < numJoints; ++i) {
        std::copy(joints[i].absolute.m, joints[i].absolute.m + 16, &pose_[static_cast<std::size_t>(i) * 16]);
    }
    drawMaterials_.resize(static_cast<std::size_t>(numMaterials));
    for (int i = 0; i < numMaterials; ++i) {
        const ModelMaterial& m = materials[i];
        render::Material& d = drawMaterials_[static_cast<std::size_t>(i)];
        std::copy(m.ambient, m.ambient + 4, d.ambient);
        std::copy(m.diffuse, m.diffuse + 4, d.diffuse);
        std::copy(m.specular, m.specular + 4, d.specular);
        std::copy(m.emissive, m.emissive + 4, d.emissive);
        d.shininess = m.shininess;
        d.skin = m.texture ? m.texture->glName : 0;
    }
    render::ModelShape shape;
    shape.vertices = vertices.get();
    shape.numVertices = numVertices;
    shape.triangles = triangles.get();
    shape.numTriangles = numTriangles;
    shape.meshes = meshes.get();
    shape.numMeshes = numMeshes;
    render::ModelPose pose;
    pose.joints = pose_.data();
    pose.numJoints = numJoints;
    pose.materials = drawMaterials_.data();
    pose.numMaterials = numMaterials;
    pose.flash = flash;
    // pose points into pose_ and drawMaterials_, so neither may be resized until this call
    // returns. The cache can be passed as writable although kind_ points to a const Kind, since
    // constness does not reach through a shared_ptr.
    render::Renderer::current().drawModel(*kind_->cache, shape, pose);
}
