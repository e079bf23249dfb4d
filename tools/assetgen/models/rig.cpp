// SPDX-License-Identifier: GPL-3.0-or-later
#include "models/rig.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace gen {

// Turns joint keys into 3 x 4 matrices, blends poses between keys and exports the skeleton with
// its timing. Poses are indexed by joint number and kept as long as the joint list. For playback,
// poseInRange yields a pose and skin chains each joint's matrix onto its parent's. That single
// forward pass needs a parent to have a lower index than its children.
Transform Transform::fromKey(const V3& r, const V3& t) {
    const double cr = std::cos(r.x), sr = std::sin(r.x);
    const double cp = std::cos(r.y), sp = std::sin(r.y);
    const double cy = std::cos(r.z), sy = std::sin(r.z);
    Transform x;
    x.m[0] = static_cast<float>(cp * cy);
    x.m[1] = static_cast<float>(sr * sp * cy - cr * sy);
    x.m[2] = static_cast<float>(cr * sp * cy + sr * sy);
    x.m[3] = t.x;
    x.m[4] = static_cast<float>(cp * sy);
    x.m[5] = static_cast<float>(sr * sp * sy + cr * cy);
    x.m[6] = static_cast<float>(cr * sp * sy - sr * cy);
    x.m[7] = t.y;
    x.m[8] = static_cast<float>(-sp);
    x.m[9] = static_cast<float>(sr * cp);
    x.m[10] = static_cast<float>(cr * cp);
    x.m[11] = t.z;
    return x;
}

// The product applies b first, then this transform. The absent fourth row counts as 0 0 0 1, so
// only the last column adds this transform's own translation.
Transform Transform::operator*(const Transform& b) const {
    Transform r;
    for (int row = 0; row < 3; ++row) {
        for (int c = 0; c < 4; ++c) {
            float v = m[row * 4 + 0] * b.m[c] + m[row * 4 + 1] * b.m[4 + c] + m[row * 4 + 2] * b.m[8 + c];
            if (c == 3) v += m[row * 4 + 3];
            r.m[row * 4 + c] = v;
        }
    }
    return r;
}

V3 Transform::vector(const V3& v) const {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[4] * v.x + m[5] * v.y + m[6] * v.z,
            m[8] * v.x + m[9] * v.y + m[10] * v.z};
}

V3 Transform::point(const V3& p) const { return vector(p) + V3(m[3], m[7], m[11]); }

int Rig::addJoint(const std::string& name, int parent, const V3& pivot) {
    joints_.push_back({name, parent, pivot});
    for (auto& k : keys_) k.resize(joints_.size());
    return static_cast<int>(joints_.size()) - 1;
}

int Rig::find(const std::string& name) const {
    for (std::size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Growing the list fills skipped keys with the rest pose and a gap of one frame. The pose is cut
// or padded to the joint count, and a gap below 1 becomes 1, so poseInRange does not divide by a
// zero duration.
void Rig::setKey(int index, const Pose& pose, int framesToNext) {
    if (index >= static_cast<int>(keys_.size())) {
        keys_.resize(index + 1, rest());
        frames_.resize(index + 1, 1);
    }
    keys_[index] = pose;
    keys_[index].resize(joints_.size());
    frames_[index] = std::max(1, framesToNext);
}

// Adds the gaps before key i to frame 1: after a gap of 50 frames at 30 fps, key 1 sits at 51 / 30
// = 1.7 seconds.
float Rig::keyTime(int i) const {
    int f = 1;
    for (int k = 0; k < i; ++k) f += frames_[k];
    return static_cast<float>(f) / fps_;
}

float Rig::duration(int i) const { return static_cast<float>(frames_[i]) / fps_; }

void Rig::transform(float scale, const V3& offset) {
    // Pivots are points and take the offset; key translations are displacements in the parent's
    // frame, so they only scale.
    for (auto& j : joints_) j.pivot = j.pivot * scale + offset;
    for (auto& k : keys_)
        for (auto& jk : k) jk.trans = jk.trans * scale;
}

void Rig::stretch(const V3& s) {
    auto mul = [&](const V3& v) { return V3(v.x * s.x, v.y * s.y, v.z * s.z); };
    for (auto& j : joints_) j.pivot = mul(j.pivot);
    for (auto& k : keys_)
        for (auto& jk : k) jk.trans = mul(jk.trans);
}

Rig::Pose Rig::poseInRange(int start, int end, float fraction) const {
    if (keys_.empty()) return rest();
    start = std::clamp(start, 0, keyCount() - 1);
    // Clamping start first keeps these bounds in order; an end before start collapses to a single
    // key.
    end = std::clamp(end, start, keyCount() - 1);
    if (end == start) return keys_[start];
    float total = 0;
    for (int k = start; k < end; ++k) total += duration(k);
    float left = std::clamp(fraction, 0.0f, 1.0f) * total;
    int k = start;
    // Gaps of 15, 6 and 18 frames at fraction 0.5 give 19.5 frames: the first gap comes off, and
    // 4.5 of 6 makes t = 0.75. Stopping at end - 1 keeps key k + 1 inside the range.
    while (k < end - 1 && left > duration(k)) {
        left -= duration(k);
        ++k;
    }
    const float t = std::min(1.0f, left / duration(k));
    Pose p(joints_.size());
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        p[j].rot = lerp(keys_[k][j].rot, keys_[k + 1][j].rot, t);
        p[j].trans = lerp(keys_[k][j].trans, keys_[k + 1][j].trans, t);
    }
    return p;
}

std::vector<Transform> Rig::skin(const Pose& pose) const {
    // Absolute joint matrices as the game builds them (relative bind matrix
    // = translation to the pivot from the parent's pivot, no bind rotation),
    // each followed by the inverse bind matrix (a translation by -pivot).
    std::vector<Transform> absolute(joints_.size()), result(joints_.size());
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        const Joint& jt = joints_[j];
        V3 rel = jt.parent < 0 ? jt.pivot : jt.pivot - joints_[jt.parent].pivot;
        Transform relative = Transform::fromKey(V3(), rel);
        Transform key = Transform::fromKey(pose[j].rot, pose[j].trans);
        Transform f = relative * key;
        absolute[j] = jt.parent < 0 ? f : absolute[jt.parent] * f;
        // In the rest pose absolute[j] is just a move to the pivot, which this cancels, so points
        // stay where they were.
        result[j] = absolute[j] * Transform::fromKey(V3(), -jt.pivot);
    }
    return result;
}

void Rig::write(Ms3dFile& file) const {
    file.fps = fps_;
    file.currentTime = 0;
    // Ends as the last key's frame, without that key's own gap. Two keys 50 frames apart give 51,
    // so totalFrames is 52.
    int frames = 1;
    for (int k = 0; k + 1 < keyCount(); ++k) frames += frames_[k];
    file.totalFrames = frames + 1;
    file.joints.clear();
    for (std::size_t j = 0; j < joints_.size(); ++j) {
        const Joint& jt = joints_[j];
        Ms3dFile::Joint out;
        out.name = jt.name;
        // Parents are stored by name, so joints need distinct names; a root gets an empty parent.
        out.parent = jt.parent < 0 ? std::string() : joints_[jt.parent].name;
        V3 rel = jt.parent < 0 ? jt.pivot : jt.pivot - joints_[jt.parent].pivot;
        out.position[0] = rel.x;
        out.position[1] = rel.y;
        out.position[2] = rel.z;
        for (int k = 0; k < keyCount(); ++k) {
            Ms3dFile::Key r, t;
            r.time = t.time = keyTime(k);
            const JointKey& jk = keys_[k][j];
            r.value[0] = jk.rot.x;
            r.value[1] = jk.rot.y;
            r.value[2] = jk.rot.z;
            t.value[0] = jk.trans.x;
            t.value[1] = jk.trans.y;
            t.value[2] = jk.trans.z;
            out.rotations.push_back(r);
            out.translations.push_back(t);
        }
        file.joints.push_back(out);
    }
}

}  // namespace gen
