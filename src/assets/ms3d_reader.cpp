// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/ms3d_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "assets/byte_reader.h"

namespace {

// Record sizes of the file.
constexpr std::size_t kVertexBytes = 15;
// Adds up as flags 2, three indices 6, nine normal floats 36, s and t 12 each, and two single
// bytes: 70. readTriangles must consume exactly this much a record.
constexpr std::size_t kTriangleBytes = 70;
constexpr std::size_t kGroupHeadBytes = 35;  // flags, name, triangle count
// Name 32, four colours of 16, shininess and transparency 4 each, mode 1 and two file names of
// 128: 361 bytes.
constexpr std::size_t kMaterialBytes = 361;
constexpr std::size_t kAnimationHeaderBytes = 12;
// Flags 1, two names of 32, six floats 24 and two key counts 4: 93. The keys follow each head, so
// joints vary in length.
constexpr std::size_t kJointHeadBytes = 93;  // up to and with the two key counts
// A time and three values, 4 bytes each; rotation and translation keys share this shape.
constexpr std::size_t kKeyBytes = 16;

// A zero-terminated name in a fixed field (the terminator may be missing).
std::string fixedText(const std::uint8_t* field, std::size_t size) {
    // The scan stops at size as well as at a zero, so a field filled to its last byte is not read
    // beyond.
    std::size_t n = 0;
    while (n < size && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, hence the casts for characters
        // above 127.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void readFloats(ByteReader& r, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = r.f32();
}


// Each section is checked against what is left of the file before anything
// is allocated, and every index against what it points into.
bool readVertices(ByteReader& r, Ms3dModel& m) {
    int n = r.u16();
    // This bounds the allocation: a 16-bit count can claim up to 65535 records, whatever the
    // file's real length.
    if (!r.hasRecords(n, kVertexBytes)) return false;
    m.vertices.reset(new ModelVertex[n]);
    m.numVertices = n;
    for (int i = 0; i < n; ++i) {
        r.u8();  // flags
        readFloats(r, m.vertices[i].position, 3);
        // Signed, with -1 for a vertex bound to no joint. The joint count comes later in the file,
        // so readJoints makes the range check.
        m.vertices[i].boneIndex = r.s8();
        r.u8();  // reference count
    }
    return r.ok();
}

// Must follow readVertices, because the corner indices are checked against numVertices: with 10
// vertices, 0 to 9 pass.
bool readTriangles(ByteReader& r, Ms3dModel& m) {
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
        // Flips the vertical texture coordinate, so 0.25 becomes 0.75.
        for (float& v : t.t) v = 1.0f - v;
        r.u8();  // smoothing group
        r.u8();  // group index
    }
    return r.ok();
}

bool readGroups(ByteReader& r, Ms3dModel& m) {
    int n = r.u16();
    // The smallest group has no triangles: 35 bytes of head and the one material byte. The real
    // length is checked again below for each group.
    if (!r.hasRecords(n, kGroupHeadBytes + 1)) return false;
    m.meshes.reset(new ModelMesh[n]);
    m.numMeshes = n;
    for (int i = 0; i < n; ++i) {
        ModelMesh& mesh = m.meshes[i];
        r.skip(1 + 32);  // flags, name
        int count = r.u16();
        // The added 1 is the material byte after the indices: 100 triangles need 201 bytes.
        if (!r.hasRecords(count, 2) || !r.has(static_cast<std::size_t>(count) * 2 + 1)) return false;
        mesh.numTriangles = count;
        mesh.triangleIndices.reset(new int[count]);
        for (int k = 0; k < count; ++k) {
            mesh.triangleIndices[k] = r.u16();
            if (mesh.triangleIndices[k] >= m.numTriangles) return false;
        }
        // Signed, and not checked here because the materials have not been read yet; readMaterials
        // does it once their count is known.
        mesh.materialIndex = r.s8();
    }
    return r.ok();
}

bool readMaterials(ByteReader& r, const std::string& directory, Ms3dModel& m) {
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
        // here() gives a raw pointer and does not advance, so the skip below must step over the
        // whole field, however short the name. The record check above covers these 128 bytes.
        std::string name = fixedText(r.here(), 128);
        r.skip(128);
        r.skip(128);  // alpha map
        // ".\name" lies in the model's own folder; the backslash stays.
        if (name.size() >= 2 && name[0] == '.' && name[1] == '\\') {
            // Only the dot is dropped: directory "models/orc" and ".\skin.bmp" give
            // "models/orc\skin.bmp".
            material.textureFile = directory + name.substr(1);
        } else {
            material.textureFile = name;
        }
    }
    for (int i = 0; i < m.numMeshes; ++i) {
        // Only the upper end is tested, so a group with a negative index passes and keeps that
        // value.
        if (m.meshes[i].materialIndex >= n) return false;
    }
    return r.ok();
}

// Joint i: its parent among the earlier joints, its bind pose and its keys.
// Every joint writes the duration table again from its own rotation keys.
bool readJoint(ByteReader& r, int i, std::vector<std::string>& names, Ms3dModel& m) {
    ModelJoint& joint = m.joints[i];
    // fixedText reads the names straight from memory, so the whole head must be known to be
    // present before here() is used.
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
        // Only joints before i are searched, so no joint can be its own ancestor, and bindPose can
        // go through the array once. If names repeat, the earliest joint wins.
        for (int p = 0; p < i && joint.parentIndex < 0; ++p) {
            if (equalsIgnoringCase(names[p], parentName)) joint.parentIndex = p;
        }
        if (joint.parentIndex < 0) return false;
    }
    joint.relative.loadIdentity();
    joint.relative.setTranslation(position[0], position[1], position[2]);
    joint.relative.setRotationRadians(rotation[0], rotation[1], rotation[2]);

    // One ModelKeyframe holds both a rotation and a translation, so the two lists must pair up one
    // to one.
    if (rotationKeys != translationKeys) return false;
    // The first joint sets the key count for the model and allocates the shared duration table.
    // Later joints must have the same count, or their writes to durations would not fit it.
    if (i == 0) {
        m.numKeyframes = rotationKeys;
        m.durations.reset(m.numKeyframes > 0 ? new float[m.numKeyframes] : nullptr);
    } else if (rotationKeys != m.numKeyframes) {
        return false;
    }
    const int keyCount = m.numKeyframes;
    // Both key lists are checked at once: 10 keyframes need 20 records, or 320 bytes.
    if (!r.hasRecords(static_cast<std::size_t>(keyCount) * 2, kKeyBytes)) return false;
    joint.keyframes.reset(keyCount > 0 ? new ModelKeyframe[keyCount] : nullptr);
    float previousTime = 0.0f;
    for (int j = 0; j < keyCount; ++j) {
        ModelKeyframe& key = joint.keyframes[j];
        float time = r.f32();
        key.jointIndex = i;
        readFloats(r, key.rotation, 3);
        // Entry j is for now the time leading up to key j, counted from 0 for the first. Times
        // 0.5, 1.0 and 2.0 give 0.5, 0.5 and 1.0; bindPose shifts them later.
        m.durations[j] = time - previousTime;
        previousTime = time;
    }
    // The translation keys form a second block after all the rotation keys, so they need their own
    // pass.
    for (int j = 0; j < keyCount; ++j) {
        r.f32();  // time: the rotation keys' times serve
        readFloats(r, joint.keyframes[j].translation, 3);
    }
    return r.ok();
}

bool readJoints(ByteReader& r, Ms3dModel& m) {
    int n = r.u16();
    if (!r.hasRecords(n, kJointHeadBytes)) return false;
    m.joints.reset(new ModelJoint[n]);
    m.numJoints = n;
    std::vector<std::string> names(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!readJoint(r, i, names, m)) return false;
    }
    // The bone indices read with the vertices can be checked only now. bindPose uses them without
    // a further test, so this must come before it.
    for (int i = 0; i < m.numVertices; ++i) {
        int bone = m.vertices[i].boneIndex;
        if (bone < -1 || bone >= n) return false;
    }
    return r.ok();
}

// The bind pose, then every bound vertex and normal into its joint's space,
// and the duration table turned so that entry j is the time from keyframe j
// to keyframe j + 1.
void bindPose(Ms3dModel& m) {
    for (int i = 0; i < m.numJoints; ++i) {  // parents come first
        ModelJoint& joint = m.joints[i];
        if (joint.parentIndex < 0) {
            joint.absolute = joint.relative;
        } else {
            // The parent has a lower index, so its absolute matrix is already final here.
            joint.absolute = m.joints[joint.parentIndex].absolute;
            joint.absolute.postMultiply(joint.relative);
        }
    }
    for (int i = 0; i < m.numVertices; ++i) {
        ModelVertex& v = m.vertices[i];
        if (v.boneIndex == -1) continue;
        const Matrix& joint = m.joints[v.boneIndex].absolute;
        // The translation is undone before the rotation; exchanging the two calls would give a
        // different point.
        joint.inverseTranslateVector(v.position);
        joint.inverseRotateVector(v.position);
    }
    for (int i = 0; i < m.numTriangles; ++i) {
        ModelTriangle& t = m.triangles[i];
        for (int k = 0; k < 3; ++k) {
            int bone = m.vertices[t.vertexIndices[k]].boneIndex;
            // A normal is a direction, so only the rotation is undone. Each corner uses its own
            // vertex's joint, so one triangle may span several joints.
            if (bone != -1) m.joints[bone].absolute.inverseRotateVector(t.normals[k]);
        }
    }
    // Without keyframes the table is null or was never allocated. Otherwise it moves one place
    // left and the first entry goes last: 0.5, 0.5, 1.0 becomes 0.5, 1.0, 0.5.
    if (m.numKeyframes > 0) {
        float first = m.durations[0];
        for (int j = 0; j + 1 < m.numKeyframes; ++j) m.durations[j] = m.durations[j + 1];
        m.durations[m.numKeyframes - 1] = first;
    }
}

}  // namespace

// The sections are read in file order, and later ones are checked against counts set by earlier
// ones, so the calls cannot be reordered. On false, p may be partly filled and should be
// discarded.
bool Ms3dReader::read(const std::uint8_t* data, std::size_t size, const std::string& directory, Ms3dModel& p,
                      std::vector<float>& bindPositions) {
    ByteReader r(data, size);
    char identifier[10];
    r.bytes(identifier, sizeof identifier);
    std::int32_t version = r.s32();
    if (!r.ok() || std::memcmp(identifier, "MS3D000000", 10) != 0) return false;
    if (version != 3 && version != 4) return false;

    if (!readVertices(r, p) || !readTriangles(r, p) || !readGroups(r, p) || !readMaterials(r, directory, p))
        return false;
    if (!r.skip(kAnimationHeaderBytes) || !readJoints(r, p)) return false;
    // The positions are copied out before bindPose, which overwrites them with joint-space values.
    bindPositions.assign(static_cast<std::size_t>(p.numVertices) * 3, 0.0f);
    for (int i = 0; i < p.numVertices; ++i) {
        std::copy(p.vertices[i].position, p.vertices[i].position + 3, &bindPositions[static_cast<std::size_t>(i) * 3]);
    }
    bindPose(p);
    return true;
}
