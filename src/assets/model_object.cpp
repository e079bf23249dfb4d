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
#include "assets/texture_cache.h"
#include "assets/texture_upload.h"
#include "render/hidden_faces.h"
#include "render/renderer.h"

namespace {

// Record sizes of the file.
constexpr std::size_t kVertexBytes = 15;
constexpr std::size_t kTriangleBytes = 70;
constexpr std::size_t kGroupHeadBytes = 35;  // flags, name, triangle count
constexpr std::size_t kMaterialBytes = 361;
constexpr std::size_t kAnimationHeaderBytes = 12;
constexpr std::size_t kJointHeadBytes = 93;  // up to and with the two key counts
constexpr std::size_t kKeyBytes = 16;

// A zero-terminated name in a fixed field (the terminator may be missing).
std::string fixedText(const std::uint8_t* field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void readFloats(ByteReader& r, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = r.f32();
}

}  // namespace

ModelObject::ModelObject()
    : numMeshes(0), numMaterials(0), numTriangles(0), numVertices(0), numJoints(0), numKeyframes(0),
      currentKeyframe(0), keyframeTime(0.0f), animation(0), rangeStart(0), rangeEnd(0) {}

ModelObject::~ModelObject() = default;

void ModelObject::reservedHookB() {}

void ModelObject::onAnimationEnd() {
    rangeStart = 0;
    rangeEnd = 0;
}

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

// A model as read from a file: built aside, and taken by the object only
// when the whole file is good.
struct ParsedModel {
    int numVertices = 0, numTriangles = 0, numMeshes = 0, numMaterials = 0, numJoints = 0, numKeyframes = 0;
    std::unique_ptr<ModelVertex[]> vertices;
    std::unique_ptr<ModelTriangle[]> triangles;
    std::unique_ptr<ModelMesh[]> meshes;
    std::unique_ptr<ModelMaterial[]> materials;
    std::unique_ptr<ModelJoint[]> joints;
    std::unique_ptr<float[]> durations;
};

// Each section is checked against what is left of the file before anything
// is allocated, and every index against what it points into.
bool readVertices(ByteReader& r, ParsedModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kVertexBytes)) return false;
    m.vertices.reset(new ModelVertex[n]);
    m.numVertices = n;
    for (int i = 0; i < n; ++i) {
        r.u8();  // flags
        readFloats(r, m.vertices[i].position, 3);
        m.vertices[i].boneIndex = r.s8();
        r.u8();  // reference count
    }
    return r.ok();
}

bool readTriangles(ByteReader& r, ParsedModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kTriangleBytes)) return false;
    m.triangles.reset(new ModelTriangle[n]);
    m.numTriangles = n;
    for (int i = 0; i < n; ++i) {
        ModelTriangle& t = m.triangles[i];
        r.u16();  // flags
        for (int k = 0; k < 3; ++k) {
            t.vertexIndices[k] = r.u16();
            if (t.vertexIndices[k] >= m.numVertices) return false;
        }
        for (int k = 0; k < 3; ++k) readFloats(r, t.normals[k], 3);
        readFloats(r, t.s, 3);
        readFloats(r, t.t, 3);
        for (float& v : t.t) v = 1.0f - v;
        r.u8();  // smoothing group
        r.u8();  // group index
    }
    return r.ok();
}

bool readGroups(ByteReader& r, ParsedModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kGroupHeadBytes + 1)) return false;
    m.meshes.reset(new ModelMesh[n]);
    m.numMeshes = n;
    for (int i = 0; i < n; ++i) {
        ModelMesh& mesh = m.meshes[i];
        r.skip(1 + 32);  // flags, name
        int count = r.u16();
        if (!r.hasRecords(count, 2) || !r.has(static_cast<std::size_t>(count) * 2 + 1)) return false;
        mesh.numTriangles = count;
        mesh.triangleIndices.reset(new int[count]);
        for (int k = 0; k < count; ++k) {
            mesh.triangleIndices[k] = r.u16();
            if (mesh.triangleIndices[k] >= m.numTriangles) return false;
        }
        mesh.materialIndex = r.s8();
    }
    return r.ok();
}

bool readMaterials(ByteReader& r, const std::string& directory, ParsedModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kMaterialBytes)) return false;
    m.materials.reset(new ModelMaterial[n]);
    m.numMaterials = n;
    for (int i = 0; i < n; ++i) {
        ModelMaterial& material = m.materials[i];
        r.skip(32);  // name
        readFloats(r, material.ambient, 4);
        readFloats(r, material.diffuse, 4);
        readFloats(r, material.specular, 4);
        readFloats(r, material.emissive, 4);
        material.shininess = r.f32();
        r.f32();  // transparency
        r.u8();   // mode
        std::string name = fixedText(r.here(), 128);
        r.skip(128);
        r.skip(128);  // alpha map
        // ".\name" lies in the model's own folder; the backslash stays.
        if (name.size() >= 2 && name[0] == '.' && name[1] == '\\') {
            material.textureFile = directory + name.substr(1);
        } else {
            material.textureFile = name;
        }
    }
    for (int i = 0; i < m.numMeshes; ++i) {
        if (m.meshes[i].materialIndex >= n) return false;
    }
    return r.ok();
}

// Joint i: its parent among the earlier joints, its bind pose and its keys.
// Every joint writes the duration table again from its own rotation keys.
bool readJoint(ByteReader& r, int i, std::vector<std::string>& names, ParsedModel& m) {
    ModelJoint& joint = m.joints[i];
    if (!r.has(kJointHeadBytes)) return false;
    r.u8();  // flags
    names[i] = fixedText(r.here(), 32);
    r.skip(32);
    std::string parentName = fixedText(r.here(), 32);
    r.skip(32);
    float rotation[3], position[3];
    readFloats(r, rotation, 3);
    readFloats(r, position, 3);
    int rotationKeys = r.u16();
    int translationKeys = r.u16();

    joint.parentIndex = -1;
    if (!parentName.empty()) {
        for (int p = 0; p < i && joint.parentIndex < 0; ++p) {
            if (equalsIgnoringCase(names[p], parentName)) joint.parentIndex = p;
        }
        if (joint.parentIndex < 0) return false;
    }
    joint.relative.loadIdentity();
    joint.relative.setTranslation(position[0], position[1], position[2]);
    joint.relative.setRotationRadians(rotation[0], rotation[1], rotation[2]);

    if (rotationKeys != translationKeys) return false;
    if (i == 0) {
        m.numKeyframes = rotationKeys;
        m.durations.reset(m.numKeyframes > 0 ? new float[m.numKeyframes] : nullptr);
    } else if (rotationKeys != m.numKeyframes) {
        return false;
    }
    const int keyCount = m.numKeyframes;
    if (!r.hasRecords(static_cast<std::size_t>(keyCount) * 2, kKeyBytes)) return false;
    joint.keyframes.reset(keyCount > 0 ? new ModelKeyframe[keyCount] : nullptr);
    float previousTime = 0.0f;
    for (int j = 0; j < keyCount; ++j) {
        ModelKeyframe& key = joint.keyframes[j];
        float time = r.f32();
        key.jointIndex = i;
        readFloats(r, key.rotation, 3);
        m.durations[j] = time - previousTime;
        previousTime = time;
    }
    for (int j = 0; j < keyCount; ++j) {
        r.f32();  // time: the rotation keys' times serve
        readFloats(r, joint.keyframes[j].translation, 3);
    }
    return r.ok();
}

bool readJoints(ByteReader& r, ParsedModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kJointHeadBytes)) return false;
    m.joints.reset(new ModelJoint[n]);
    m.numJoints = n;
    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!readJoint(r, i, names, m)) return false;
    }
    for (int i = 0; i < m.numVertices; ++i) {
        int bone = m.vertices[i].boneIndex;
        if (bone < -1 || bone >= n) return false;
    }
    return r.ok();
}

// The bind pose, then every bound vertex and normal into its joint's space,
// and the duration table turned so that entry j is the time from keyframe j
// to keyframe j + 1.
void bindPose(ParsedModel& m) {
    for (int i = 0; i < m.numJoints; ++i) {  // parents come first
        ModelJoint& joint = m.joints[i];
        if (joint.parentIndex < 0) {
            joint.absolute = joint.relative;
        } else {
            joint.absolute = m.joints[joint.parentIndex].absolute;
            joint.absolute.postMultiply(joint.relative);
        }
    }
    for (int i = 0; i < m.numVertices; ++i) {
        ModelVertex& v = m.vertices[i];
        if (v.boneIndex == -1) continue;
        const Matrix& joint = m.joints[v.boneIndex].absolute;
        joint.inverseTranslateVector(v.position);
        joint.inverseRotateVector(v.position);
    }
    for (int i = 0; i < m.numTriangles; ++i) {
        ModelTriangle& t = m.triangles[i];
        for (int k = 0; k < 3; ++k) {
            int bone = m.vertices[t.vertexIndices[k]].boneIndex;
            if (bone != -1) m.joints[bone].absolute.inverseRotateVector(t.normals[k]);
        }
    }
    if (m.numKeyframes > 0) {
        float first = m.durations[0];
        for (int j = 0; j + 1 < m.numKeyframes; ++j) m.durations[j] = m.durations[j + 1];
        m.durations[m.numKeyframes - 1] = first;
    }
}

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

struct ModelObject::Kind {
    int numVertices = 0, numTriangles = 0, numMeshes = 0, numMaterials = 0, numJoints = 0, numKeyframes = 0;
    std::shared_ptr<ModelVertex[]> vertices;
    std::shared_ptr<ModelTriangle[]> triangles;
    std::shared_ptr<ModelMesh[]> meshes;
    std::shared_ptr<ModelMaterial[]> materials;
    std::unique_ptr<ModelJoint[]> joints;  // in the bind pose; each object poses a copy
    std::shared_ptr<float[]> durations;
    std::vector<float> bindPositions;  // model space, 3 floats a vertex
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
    for (int i = 0; i < numJoints; ++i) joints[i] = kind->joints[i];
}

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
    if (std::shared_ptr<const Kind> known = findKind(key)) {
        adopt(known);
        onLoaded();
        return true;
    }
    ByteReader r(data, size);
    char identifier[10];
    r.bytes(identifier, sizeof identifier);
    std::int32_t version = r.s32();
    if (!r.ok() || std::memcmp(identifier, "MS3D000000", 10) != 0) return false;
    if (version != 3 && version != 4) return false;

    ParsedModel p;
    if (!readVertices(r, p) || !readTriangles(r, p) || !readGroups(r, p) ||
        !readMaterials(r, directory ? directory : "", p))
        return false;
    if (!r.skip(kAnimationHeaderBytes) || !readJoints(r, p)) return false;
    std::vector<float> bindPositions(static_cast<std::size_t>(p.numVertices) * 3);
    for (int i = 0; i < p.numVertices; ++i) {
        std::copy(p.vertices[i].position, p.vertices[i].position + 3, &bindPositions[static_cast<std::size_t>(i) * 3]);
    }
    bindPose(p);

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
    kind->cache = render::Renderer::current().prepareModel(shape, bindPositions.data());
    kind->bindPositions = std::move(bindPositions);
    adopt(kind);
    loadTextures();
    kinds()[key] = kind;
    onLoaded();
    return true;
}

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
        m.texture = TextureCache::shared(m.textureFile, TextureUpload{false, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat});
    }
}

int ModelObject::clampKeyframe(int index) const {
    if (index < 0) return 0;
    if (index >= numKeyframes) return numKeyframes - 1;
    return index;
}

void ModelObject::advanceAnimation(float deltaTime) {
    keyframeTime += deltaTime;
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
        if (currentKeyframe < rangeStart || currentKeyframe >= rangeEnd || currentKeyframe >= numKeyframes - 1) {
            if (wrapped && !consumed) {
                // A whole cycle of the range takes no time: hold its first pose.
                currentKeyframe = clampKeyframe(rangeStart);
                keyframeTime = 0.0f;
                t = 0.0f;
                break;
            }
            onAnimationEnd();
            currentKeyframe = clampKeyframe(rangeStart);
            wrapped = true;
            consumed = false;
        }
    }
    if (t > 1.0f) t = 1.0f;

    int k0 = currentKeyframe;
    int k1 = (rangeStart <= currentKeyframe && currentKeyframe < rangeEnd) ? currentKeyframe + 1 : rangeStart;
    k1 = clampKeyframe(k1);
    for (int i = 0; i < numJoints; ++i) {
        ModelJoint& joint = joints[i];
        const ModelKeyframe& a = joint.keyframes[k0];
        const ModelKeyframe& b = joint.keyframes[k1];
        float rotation[3], translation[3];
        for (int c = 0; c < 3; ++c) {
            rotation[c] = a.rotation[c] + (b.rotation[c] - a.rotation[c]) * t;
            translation[c] = a.translation[c] + (b.translation[c] - a.translation[c]) * t;
        }
        Matrix key;
        key.setRotationRadians(rotation[0], rotation[1], rotation[2]);
        key.setTranslation(translation[0], translation[1], translation[2]);
        Matrix frame = joint.relative;
        frame.postMultiply(key);
        if (joint.parentIndex < 0) {
            joint.absolute = frame;
        } else {
            joint.absolute = joints[joint.parentIndex].absolute;
            joint.absolute.postMultiply(frame);
        }
    }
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
    render::Renderer::current().drawModel(*kind_->cache, shape, pose);
}
