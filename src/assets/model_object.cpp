// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/model_object.h"

#include <GL/gl.h>
#include <GL/glu.h>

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
#include "assets/hidden_faces.h"
#include "assets/texture_cache.h"
#include "assets/texture_upload.h"
#include "scene/view_volume.h"

namespace {

// The GL name of a material's skin; 0 (no picture) when it names none.
GLuint skinName(const ModelMaterial& m) { return m.texture ? m.texture->glName : 0; }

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
      currentKeyframe(0), keyframeTime(0.0f), animation(0), rangeStart(0), rangeEnd(0),
      faces_(std::make_shared<Faces>()), scratch_(std::make_shared<DrawScratch>()) {}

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
    faces_ = std::make_shared<Faces>();
    scratch_ = std::make_shared<DrawScratch>();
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
    std::shared_ptr<const Faces> faces;
    std::shared_ptr<DrawScratch> scratch;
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
    faces_ = kind->faces;
    scratch_ = kind->scratch;
}

int ModelObject::closedTriangles(int mesh) const {
    int first = 0;
    for (int i = 0; i < mesh; ++i) first += meshes[i].numTriangles;
    return faces_->hidden.closedTriangles(first, meshes[mesh].numTriangles);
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
    auto faces = std::make_shared<Faces>();
    faces->hidden.build(kind->meshes.get(), kind->numMeshes, kind->triangles.get(), bindPositions.data());
    faces->plain.build(kind->meshes.get(), kind->numMeshes, kind->triangles.get(), false);
    faces->lit.build(kind->meshes.get(), kind->numMeshes, kind->triangles.get(), true);
    kind->faces = faces;
    kind->scratch = std::make_shared<DrawScratch>();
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
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < numMaterials; ++i) {
        ModelMaterial& m = materials[i];
        if (m.textureFile.empty()) continue;
        // The upload reads the pixels in the layout their file gave them
        // (3 bytes for 24-bit TGA skins, 4 for BMP and 32-bit TGA); a skin
        // that failed to load leaves the name without an image. Linear
        // filtering reads no mipmaps, so none are built.
        m.texture = TextureCache::shared(m.textureFile, TextureUpload{GL_RGB, GL_LINEAR, GL_LINEAR, GL_REPEAT});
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

void ModelObject::skinVertices() {
    // Each vertex is shared by several corners: carry its position to model
    // space once per draw (the joint's transformPoint, written out).
    if (scratch_->skinnedCount != numVertices) {
        scratch_->skinned.reset(numVertices > 0 ? new float[static_cast<std::size_t>(numVertices) * 3] : nullptr);
        scratch_->skinnedCount = numVertices;
    }
    for (int i = 0; i < numVertices; ++i) {
        const ModelVertex& v = vertices[i];
        float* p = &scratch_->skinned[static_cast<std::size_t>(i) * 3];
        if (v.boneIndex == -1) {
            p[0] = v.position[0], p[1] = v.position[1], p[2] = v.position[2];
        } else {
            const float* m = joints[v.boneIndex].absolute.m;
            const float* q = v.position;
            p[0] = m[0] * q[0] + m[1] * q[1] + m[2] * q[2];
            p[1] = m[4] * q[0] + m[5] * q[1] + m[6] * q[2];
            p[2] = m[8] * q[0] + m[9] * q[1] + m[10] * q[2];
            p[0] += m[3], p[1] += m[7], p[2] += m[11];
        }
        for (int c = 0; c < 3; ++c) {
            scratch_->boxMin[c] = i == 0 ? p[c] : std::min(scratch_->boxMin[c], p[c]);
            scratch_->boxMax[c] = i == 0 ? p[c] : std::max(scratch_->boxMax[c], p[c]);
        }
    }
}

void ModelObject::turnNormal(const ModelTriangle& tri, int c, float* out) const {
    const int bone = vertices[tri.vertexIndices[c]].boneIndex;
    const float* stored = tri.normals[c];
    if (bone == -1) {
        out[0] = stored[0], out[1] = stored[1], out[2] = stored[2];
        return;
    }
    // The joint's rotation, written out: this runs for every corner.
    const float* r = joints[bone].absolute.m;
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

void ModelObject::fillArrays(const SharedCorners& corners, const std::uint8_t* keep, bool withNormals) {
    const std::size_t n = static_cast<std::size_t>(corners.size());
    scratch_->positions.resize(n * 3);
    if (withNormals) scratch_->normals.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const SharedCorners::Corner& c = corners.corner(static_cast<int>(i));
        const float* p = &scratch_->skinned[static_cast<std::size_t>(c.vertex) * 3];
        scratch_->positions[i * 3] = p[0], scratch_->positions[i * 3 + 1] = p[1], scratch_->positions[i * 3 + 2] = p[2];
        if (withNormals) turnNormal(triangles[c.triangle], c.corner, &scratch_->normals[i * 3]);
    }
    scratch_->meshCorners.assign(static_cast<std::size_t>(numMeshes), 0);
    // Two-byte indices wherever they reach: half the bytes for the GL to read.
    scratch_->shortIndices = n <= 65536;
    const std::size_t most = static_cast<std::size_t>(faces_->hidden.size()) * 3;
    if (scratch_->shortIndices && scratch_->indices16.size() < most) scratch_->indices16.resize(most);
    if (!scratch_->shortIndices && scratch_->indices.size() < most) scratch_->indices.resize(most);
    std::uint16_t* out16 = scratch_->indices16.data();
    std::uint32_t* out32 = scratch_->indices.data();
    int slot = 0;
    for (int i = 0; i < numMeshes; ++i) {
        for (int k = 0; k < meshes[i].numTriangles; ++k, ++slot) {
            if (keep != nullptr && !keep[slot]) continue;
            const std::uint32_t* t = corners.triangle(slot);
            if (scratch_->shortIndices) {
                out16[0] = static_cast<std::uint16_t>(t[0]);
                out16[1] = static_cast<std::uint16_t>(t[1]);
                out16[2] = static_cast<std::uint16_t>(t[2]);
                out16 += 3;
            } else {
                out32[0] = t[0], out32[1] = t[1], out32[2] = t[2];
                out32 += 3;
            }
            scratch_->meshCorners[static_cast<std::size_t>(i)] += 3;
        }
    }
}

void ModelObject::findLastCorner() {
    hasLastCorner_ = false;
    for (int i = numMeshes - 1; i >= 0 && !hasLastCorner_; --i) {
        if (meshes[i].numTriangles == 0) continue;
        const ModelTriangle& tri = triangles[meshes[i].triangleIndices[meshes[i].numTriangles - 1]];
        lastCorner_[0] = tri.s[2];
        lastCorner_[1] = tri.t[2];
        turnNormal(tri, 2, lastCorner_ + 2);
        hasLastCorner_ = true;
    }
}

namespace {

// What one draw has set so far, so that a mesh whose state equals the one
// before it sets nothing and joins that mesh's glDrawArrays.
struct DrawState {
    bool any = false;           // nothing set yet in this draw
    bool textured = false;      // GL_TEXTURE_2D as this draw left it
    const ModelMaterial* material = nullptr;  // colours last given to glMaterial
    GLuint boundTexture = 0;

    static bool sameColours(const ModelMaterial& a, const ModelMaterial& b) {
        return std::memcmp(a.ambient, b.ambient, sizeof a.ambient) == 0 &&
               std::memcmp(a.diffuse, b.diffuse, sizeof a.diffuse) == 0 &&
               std::memcmp(a.specular, b.specular, sizeof a.specular) == 0 &&
               std::memcmp(a.emissive, b.emissive, sizeof a.emissive) == 0 &&
               std::memcmp(&a.shininess, &b.shininess, sizeof a.shininess) == 0;
    }
    // True when the mesh's material needs no call after what is set.
    bool holds(const ModelMaterial* m) const {
        if (!any) return false;
        if (m == nullptr) return !textured;
        return textured && boundTexture == skinName(*m) && material != nullptr && sameColours(*material, *m);
    }
    // Sets what differs: texturing off for no material, else the colours,
    // the skin's bind and texturing on.
    void apply(const ModelMaterial* m) {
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
            if (!any || boundTexture != skinName(*m)) {
                glBindTexture(GL_TEXTURE_2D, skinName(*m));
                boundTexture = skinName(*m);
            }
            if (!any || !textured) glEnable(GL_TEXTURE_2D);
            textured = true;
        }
        any = true;
    }
};

}  // namespace

float ModelObject::boxMargin() const {
    float extent = 0.0f;
    for (int c = 0; c < 3; ++c) extent = std::max(extent, scratch_->boxMax[c] - scratch_->boxMin[c]);
    return 0.01f * extent + 1e-3f;
}

bool ModelObject::outsideView(const ViewVolume& view) const {
    if (numVertices <= 0) return true;
    // The box's eight corners, widened a little against rounding: wholly
    // beyond one side of the view volume, the model draws nothing.
    const float margin = boxMargin();
    unsigned common = ~0u;
    for (int corner = 0; corner < 8 && common != 0; ++corner) {
        const float x = corner & 1 ? scratch_->boxMax[0] + margin : scratch_->boxMin[0] - margin;
        const float y = corner & 2 ? scratch_->boxMax[1] + margin : scratch_->boxMin[1] - margin;
        const float z = corner & 4 ? scratch_->boxMax[2] + margin : scratch_->boxMin[2] - margin;
        common &= view.outcode(x, y, z);
    }
    return common != 0;
}

bool ModelObject::eyeInModel(const float proj[16], const float mv[16], float eye[4]) const {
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
    if ((!perspective && !parallel) || mv[3] != 0.0f || mv[7] != 0.0f || mv[11] != 0.0f || mv[15] != 1.0f)
        return false;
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
        nearest += j == 3 ? r : r * (r > 0.0 ? scratch_->boxMin[j] - margin : scratch_->boxMax[j] + margin);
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

void ModelObject::drawMeshes() {
    DrawState state;
    int first = 0, pending = 0;  // corner indices drawn, and queued under the current state
    auto flush = [&] {
        if (pending > 0 && scratch_->shortIndices) {
            glDrawElements(GL_TRIANGLES, pending, GL_UNSIGNED_SHORT, scratch_->indices16.data() + first);
        } else if (pending > 0) {
            glDrawElements(GL_TRIANGLES, pending, GL_UNSIGNED_INT, scratch_->indices.data() + first);
        }
        first += pending;
        pending = 0;
    };
    for (int i = 0; i < numMeshes; ++i) {
        const ModelMesh& mesh = meshes[i];
        const ModelMaterial* material = mesh.materialIndex < 0 ? nullptr : &materials[mesh.materialIndex];
        if (!state.holds(material)) {
            flush();
            state.apply(material);
        }
        pending += scratch_->meshCorners[static_cast<std::size_t>(i)];
    }
    flush();
}

void ModelObject::drawModel() {
    skinVertices();
    findLastCorner();
    // A model wholly outside the view sets its state as a drawn one would
    // and draws nothing.
    float modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const bool visible = !outsideView(ViewVolume(projection, modelView));
    // Back faces of closed, outward surfaces lie behind their own front
    // faces: the inner ones are left out, which leaves every pixel as it was.
    float eye[4];
    const bool leaveOut = visible && eyeInModel(projection, modelView, eye);
    if (leaveOut) faces_->hidden.select(eye, scratch_->skinned.get(), scratch_->keep);
    // Without lighting or texture generation the normals change no pixel.
    const bool normalsRead = glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_TEXTURE_GEN_S) ||
                             glIsEnabled(GL_TEXTURE_GEN_T) || glIsEnabled(GL_TEXTURE_GEN_R) ||
                             glIsEnabled(GL_TEXTURE_GEN_Q);
    const SharedCorners& corners = normalsRead ? faces_->lit : faces_->plain;
    if (visible) {
        fillArrays(corners, leaveOut ? scratch_->keep.data() : nullptr, normalsRead);
    } else {
        scratch_->meshCorners.assign(static_cast<std::size_t>(numMeshes), 0);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, scratch_->positions.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, corners.coordinates());
    if (normalsRead) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, scratch_->normals.data());
    } else {
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    drawMeshes();
    if (visible && flash > 0.0f) {
        // The same corners again, added onto the pixels they have just drawn.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        const float f = std::min(flash, 1.0f);
        glColor4f(0.95f * f, 0.85f * f, 0.7f * f, 1.0f);
        drawMeshes();
        glPopAttrib();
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
