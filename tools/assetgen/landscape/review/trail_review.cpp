// SPDX-License-Identifier: GPL-3.0-or-later
// Review pictures of the marked trails: for each world with a trail, the
// game's terrain and fog at 640 x 480 through the play camera (35 units
// behind a wizard standing on the trail, pitch 30, facing along it) at the
// start, a third and two thirds of the way, and just before the boss; and
// earth's ravine seen from the foot of its ramp, looking along its floor.
// Prints the colour drawn under the wizard at each place.
// Usage: vx_trail_review DATA_DIR OUT_DIR   (DATA_DIR relative, e.g. "data")
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "landscape/marked_trail.h"
#include "landscape/review/world_view.h"
#include "landscape/world_marks.h"
#include "landscape/world_plan.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The point `share` of the way along the path, and the point 30 units on.
void along(const std::vector<gen::WorldPoint>& path, float share, gen::WorldPoint& at, gen::WorldPoint& on) {
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += std::hypot(path[i].x - path[i - 1].x, path[i].z - path[i - 1].z);
    auto point = [&](float walked) {
        for (std::size_t i = 1; i < path.size(); ++i) {
            const float len = std::hypot(path[i].x - path[i - 1].x, path[i].z - path[i - 1].z);
            if (walked <= len) {
                const float t = walked / len;
                return gen::WorldPoint{path[i - 1].x + (path[i].x - path[i - 1].x) * t,
                                       path[i - 1].z + (path[i].z - path[i - 1].z) * t};
            }
            walked -= len;
        }
        return path.back();
    };
    const float walked = std::min(share * total, total - 110.0f);
    at = point(walked);
    on = point(walked + 30.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(kWidth, kHeight)) return 1;
    gen::makeDirs(argv[2]);
    int written = 0;
    for (const auto& plan : gen::worldPlans()) {
        const auto path = gen::trailPath(plan);
        if (path.empty()) continue;
        gen::WorldView view(argv[1], plan);
        const float shares[] = {0.0f, 0.33f, 0.66f, 1.0f};
        const char* names[] = {"start", "third", "two_thirds", "boss"};
        for (int k = 0; k < 4; ++k) {
            gen::WorldPoint at, on;
            along(path, shares[k], at, on);
            Camera camera;
            camera.yaw = std::atan2(-(on.x - at.x), -(on.z - at.z)) * 57.29578f;
            camera.pitch = 30.0f;
            camera.distance = 35.0f;
            camera.target = Vector3(at.x, view.terrain().heightAt(at.x, at.z) + 3.5f, at.z);
            camera.update();
            const gen::RgbImage image = view.draw(camera, kWidth, kHeight);
            const std::string out = std::string(argv[2]) + "/" + plan.name + "_trail_" + names[k] + ".png";
            // The wizard's spot shows at the middle of the picture.
            const unsigned char* under = image.at(kWidth / 2, kHeight / 2);
            std::printf("%s: trail at (%.0f, %.0f), drawn %d %d %d under the wizard\n", out.c_str(), at.x, at.z,
                        under[0], under[1], under[2]);
            if (gen::writePng(out, image)) ++written;
        }
        if (plan.kind == gen::WorldKind::Earth) {
            // From beyond the west end (a), looking east along the line.
            const gen::GroundStroke line = gen::earthRavineLine(plan);
            const float dx = line.bx - line.ax, dz = line.bz - line.az, len = std::hypot(dx, dz);
            const float x = (line.ax - dx / len * 2.0f) * plan.scaleX, z = (line.az - dz / len * 2.0f) * plan.scaleZ;
            Camera camera;
            camera.yaw = std::atan2(-dx, -dz) * 57.29578f;
            camera.pitch = 30.0f;
            camera.distance = 35.0f;
            camera.target = Vector3(x, view.terrain().heightAt(x, z) + 3.5f, z);
            camera.update();
            const std::string out = std::string(argv[2]) + "/earth_ravine_ramp.png";
            std::printf("%s: ramp's foot at (%.0f, %.0f)\n", out.c_str(), x, z);
            if (gen::writePng(out, view.draw(camera, kWidth, kHeight))) ++written;
        }
    }
    backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    return written > 0 ? 0 : 1;
}
