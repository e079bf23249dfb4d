// SPDX-License-Identifier: GPL-3.0-or-later
// A skeleton with its keyframes: joints pivot at points of the model, every
// key turns and moves each joint in its parent's frame (the game composes
// them as relative bind matrix times key matrix, parents first).
#pragma once

#include <string>
#include <vector>

#include "models/ms3d_file.h"
#include "models/vec3.h"

namespace gen {

// Rotation (radians, turned about x, then y, then z) and translation of a
// 3 x 4 transform, laid out as the game's row-major matrix.
struct Transform {
    float m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    static Transform fromKey(const V3& rotation, const V3& translation);
    Transform operator*(const Transform& b) const;
    V3 point(const V3& p) const;
    V3 vector(const V3& v) const;
};

class Rig {
public:
    struct JointKey {
        V3 rot;
        V3 trans;
    };
    using Pose = std::vector<JointKey>;

    struct Joint {
        std::string name;
        int parent = -1;
        V3 pivot;  // in model space, bind pose
    };

    int addJoint(const std::string& name, int parent, const V3& pivot);
    int find(const std::string& name) const;
    int jointCount() const { return static_cast<int>(joints_.size()); }
    const Joint& joint(int i) const { return joints_[i]; }
    Pose rest() const { return Pose(joints_.size()); }

    // Sets key `index` (the list grows as needed); `framesToNext` is the time
    // until the next key in frames of `fps`.
    void setKey(int index, const Pose& pose, int framesToNext);
    int keyCount() const { return static_cast<int>(keys_.size()); }
    const Pose& key(int i) const { return keys_[i]; }
    // Moves one joint of key i by `delta` (in its parent's frame).
    void shiftKey(int i, int joint, const V3& delta) { keys_[i][joint].trans += delta; }
    // Seconds of key i (the first key sits one frame after time 0).
    float keyTime(int i) const;
    // Seconds from key i to key i + 1.
    float duration(int i) const;
    float fps() const { return fps_; }

    // Moves the whole model: scales every pivot and key translation, then
    // shifts the pivots by `offset`.
    void transform(float scale, const V3& offset);

    // Stretches pivots and key translations along the axes.
    void stretch(const V3& s);

    // The pose a playing range shows at a fraction 0..1 of its length, blended
    // like the game (angles and translations linearly between two keys).
    Pose poseInRange(int start, int end, float fraction) const;
    // Joint matrices of a pose, mapping bind-pose model points to posed ones.
    std::vector<Transform> skin(const Pose& pose) const;

    void write(Ms3dFile& file) const;

private:
    std::vector<Joint> joints_;
    std::vector<Pose> keys_;
    std::vector<int> frames_;  // frames from key i to key i + 1
    float fps_ = 30;
};

}  // namespace gen
