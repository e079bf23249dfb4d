// SPDX-License-Identifier: GPL-3.0-or-later
// The orbit camera: looks at target from distance, turned yaw degrees about
// the vertical axis and raised pitch degrees above the target's plane.
#pragma once

#include "math/vector3.h"

class Camera {
public:
    Camera();
    ~Camera();

    // Recomputes eye from target, yaw, pitch and distance. Yaw 0 puts the
    // eye on the +z side of the target, yaw 90 on the +x side.
    void update();
    // Multiplies the view of eye looking at target, y up, onto the
    // renderer's model-view matrix (the caller loads the identity first).
    void apply();

    // Replaces the renderer's projection with the game's view: at depth 1 in front of the eye,
    // y from -0.75 to 0.75 and x from -halfWidth to halfWidth; near plane 1,
    // far plane 400. The default is the 4:3 view, x from -1 to 1.
    static void loadProjection(float halfWidth = 1.0f);
    // Half the width of that view for a window of this size: the height
    // always spans 1.5 units, the width follows the window's shape, so a
    // 4:3 window gives exactly 1, 16:9 gives 1.333 and 21:9 1.75. A window
    // without a size gives 1.
    static float viewHalfWidth(int width, int height);

    float yaw;       // degrees
    float pitch;     // degrees
    float distance;  // world units
    Vector3 eye;     // written only by update
    Vector3 target;
};
