// SPDX-License-Identifier: GPL-3.0-or-later
#include "math/camera.h"
#include "render/renderer.h"

#include <cmath>

// Places an eye on a sphere around a target and hands the view and projection to the current
// renderer. Changed angles, distance or target reach the view only after update, so it must run
// before apply.
Camera::Camera() : yaw(0.0f), pitch(30.0f), distance(20.0f), eye(0.0f, 0.0f, 0.0f), target(0.0f, 0.0f, 0.0f) {}

Camera::~Camera() {}

void Camera::update() {
    const float yawRadians = static_cast<float>(yaw * DEG_TO_RAD);
    const float pitchRadians = static_cast<float>(pitch * DEG_TO_RAD);
    const double cosPitch = std::cos(static_cast<double>(pitchRadians));
    // With yaw 0, pitch 30 and distance 20 the offset is about (0, 10, 17.3).
    const Vector3 offset(static_cast<float>(cosPitch * std::sin(static_cast<double>(yawRadians)) * distance),
                         static_cast<float>(std::sin(static_cast<double>(pitchRadians)) * distance),
                         static_cast<float>(cosPitch * std::cos(static_cast<double>(yawRadians)) * distance));
    eye = target + offset;
}

void Camera::apply() {
    render::Renderer::current().lookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, 0.0, 1.0, 0.0);
}

void Camera::loadProjection(float halfWidth) {
    render::Renderer::current().setFrustum(-halfWidth, halfWidth, -0.75, 0.75, 1.0, 400.0);
}

float Camera::viewHalfWidth(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0f;
    // Multiplying by 0.75 first keeps the arithmetic in double, so 16:9 is not cut to 1.
    return static_cast<float>(0.75 * width / height);
}
