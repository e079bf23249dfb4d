// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/joint_pose.h"

// Poses a skeleton in a single pass, turning each joint's blended keyframe into a matrix and
// chaining it onto the parent's absolute matrix, which this same pass has already written.
void JointPose::between(ModelJoint* joints, int numJoints, int k0, int k1, float t) {
    for (int i = 0; i < numJoints; ++i) {
        ModelJoint& joint = joints[i];
        const ModelKeyframe& a = joint.keyframes[k0];
        const ModelKeyframe& b = joint.keyframes[k1];
        float rotation[3], translation[3];
        for (int c = 0; c < 3; ++c) {
            // Angles blend as plain numbers: from 3.0 to -3.0, halfway is 0, not the short way
            // round through pi.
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
