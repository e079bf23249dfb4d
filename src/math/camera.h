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
    // Multiplies the view of eye looking at target, y up, onto the current
    // GL matrix (the caller loads the identity first).
    void apply();

    float yaw;       // degrees
    float pitch;     // degrees
    float distance;  // world units
    Vector3 eye;     // written only by update
    Vector3 target;
};
