// SPDX-License-Identifier: GPL-3.0-or-later
// Review pictures of the water and fire worlds' trails, the whole Game's
// frames on the headless backend at 640 x 480: the opening flight at
// 30 to 70 % of its length and its last frame, and the play camera along the
// trail every 20 cells, looking along it. Prints each flight frame's
// luminance spread between the bars and the colour under the wizard.
// Usage: vx_water_fire_review OUT_DIR   (run from the folder that holds data/)
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/wizard.h"
#include "kit/image_writer.h"
#include "landscape/water_fire_route.h"
#include "landscape/world_plan.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "support/frame_measure.h"
#include "support/game_run.h"
#include "worlds/level.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
using vxtest::kStep;

void save(const vxtest::Frame& f, const std::string& path) {
    gen::RgbImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.set(x, y, f.at(x, y)[0], f.at(x, y)[1], f.at(x, y)[2]);
    if (!gen::writePng(path, image)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

void review(vxtest::GameRun& run, int world, const std::string& out) {
    const gen::WorldPlan& plan = gen::worldPlans()[world];
    Wizard& wizard = *run.wizard;
    run.startIn(world);
    run.enterCurrent();
    float seconds = 0.0f;
    const float length = world == 2 ? 3.0f : 10.85f;
    int shot = 3;
    while (wizard.mode != MODE_PLAY && seconds < 30.0f) {
        const bool drawn = shot <= 7 && seconds >= length * shot / 10.0f;
        run.frame(kStep, drawn);
        seconds += kStep;
        if (!drawn) continue;
        const vxtest::Frame f = vxtest::readFrame(kWidth, kHeight);
        const std::string path = out + "/" + plan.name + "_flight_" + std::to_string(shot * 10) + ".png";
        save(f, path);
        std::printf("%s: luminance deviation %.1f\n", path.c_str(), vxtest::luminanceDeviation(f));
        ++shot;
    }
    run.frame(kStep, false);
    run.frame(kStep, true);
    {
        const vxtest::Frame f = vxtest::readFrame(kWidth, kHeight);
        save(f, out + "/" + plan.name + "_flight_end.png");
        // The trail round the wizard's feet: a ring of pixels round the middle
        // from above (water), the ground between him and the camera (fire).
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float r = std::hypot(x - kWidth / 2.0f, y - kHeight / 2.0f);
                const bool take = world == 2 ? r > 30 && r < 45 : y > 400 && std::abs(x - kWidth / 2) < 60;
                if (!take) continue;
                for (int k = 0; k < 3; ++k) sum[k] += f.at(x, y)[k];
                ++n;
            }
        std::printf("%s first frame of play: deviation %.1f, trail at the wizard's feet (%.0f, %.0f, %.0f)\n",
                    plan.name.c_str(), vxtest::luminanceDeviation(f), sum[0] / n, sum[1] / n, sum[2] / n);
    }
    // Along the trail in play, the camera following the wizard where the
    // review sets him down, as aimed.
    const gen::MarkedTrail route = gen::markedTrail(plan);
    Terrain* terrain = run.current()->terrain;
    for (float s = 0.0f; s < route.length(); s += 20.0f) {
        const gen::WorldPoint p = route.at(s), q = route.at(s + 3.0f);
        const float x = p.x * plan.scaleX, z = p.z * plan.scaleZ;
        wizard.position = Vector3(x, terrain->heightAt(x, z) + wizard.radius, z);
        vxtest::aimAlong(*run.camera, wizard.position, q.x - p.x, q.z - p.z);
        run.frame(kStep, false);
        run.frame(kStep, true);
        char name[64];
        std::snprintf(name, sizeof name, "%s_trail_%03d.png", plan.name.c_str(), static_cast<int>(s));
        const vxtest::Frame f = vxtest::readFrame(kWidth, kHeight);
        save(f, out + "/" + name);
        // The boss's stones as drawn, where they stand within 120 units.
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; x += 2) {
                Vector3 w;
                if (!vxtest::worldPointAt(f, x, y, w) || (w - run.camera->eye).length() > 120.0f) continue;
                if (route.ringDistance(w.x / plan.scaleX, w.z / plan.scaleZ) > 0.0f ||
                    w.y < terrain->heightAt(w.x, w.z) - 0.5f)
                    continue;
                for (int k = 0; k < 3; ++k) sum[k] += f.at(x, y)[k];
                ++n;
            }
        if (n > 100)
            std::printf("%s: the boss's stones, %d pixels, mean (%.0f, %.0f, %.0f)\n", name, n, sum[0] / n, sum[1] / n,
                        sum[2] / n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    gen::makeDirs(argv[1]);
    return vxtest::withHeadlessBackend([&](platform::HeadlessBackend&) {
        vxtest::GameRun run(kWidth, kHeight);
        Level::firstEntrySeen = true;
        for (int world : {2, 4}) review(run, world, argv[1]);
        return 0;
    });
}
