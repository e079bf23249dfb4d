// SPDX-License-Identifier: GPL-3.0-or-later
// A model's pose between two keyframes: each joint's rotation and
// translation blended linearly, composed with its bind pose and its
// parent's pose. The vertices follow their joints when the renderer skins
// them.
//
// What it does not do: run the keyframe clock (ModelObject does) or check
// the keyframe indices (the caller clamps them to the model's keyframes).
#pragma once

#include "assets/model_object.h"

class JointPose {
public:
    // Sets every joint's absolute matrix to its pose at t (0 .. 1) of the
    // way from keyframe k0 to keyframe k1; parents come before children.
    static void between(ModelJoint* joints, int numJoints, int k0, int k1, float t);
};
