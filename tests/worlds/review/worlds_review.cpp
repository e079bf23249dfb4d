// SPDX-License-Identifier: GPL-3.0-or-later
// Review pictures of the five worlds, the whole Game's frames on the
// headless backend at 640 x 480 with fixed 1/60 s steps: each world halfway
// through its opening flight, at the end of it, and in a fight (the wizard
// set down next to a monster and ordered to attack it by a click), and for
// water and fire a view over low ground under the layer.
// Usage: vx_worlds_review OUT_DIR   (run from the folder that holds data/)
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "support/game_run.h"
#include "worlds/level.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
using vxtest::kStep;
const char* const kNames[] = {"town", "earth", "water", "wind", "fire"};

class Review {
public:
    explicit Review(const std::string& out)
        : out(out), run(kWidth, kHeight), camera(*run.camera), wizard(*run.wizard), levels(run.levels) {}

    // Pictures that came out black, white or flat, or were not written.
    int faults = 0;
    void frame(bool drawn) { run.frame(kStep, drawn); }

    // Frames with the sky's colour set (a level's tick sets it for the next
    // frame's clear), then one drawn frame saved.
    void shoot(const std::string& name) {
        frame(false);
        frame(true);
        gen::RgbImage image(kWidth, kHeight);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t* p = &rgb[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3];
                image.set(x, y, p[0], p[1], p[2]);
            }
        const std::string path = out + "/" + name + ".png";
        if (!gen::checkPicture(path, image)) faults++;
        if (!gen::writePng(path, image) || !gen::checkFile(path)) faults++;
        std::printf("%s: camera yaw %.1f pitch %.1f distance %.1f, wizard at (%.1f, %.1f, %.1f)\n", path.c_str(),
                    camera.yaw, camera.pitch, camera.distance, wizard.position.x, wizard.position.y, wizard.position.z);
    }

    void world(int w) {
        run.startIn(w);
        while (!levels[w]->isLoaded()) frame(false);
        float seconds = 0.0f;
        const float half = flightSeconds(w) / 2.0f;
        bool halfShot = false;
        while (wizard.mode != MODE_PLAY && seconds < 30.0f) {
            if (!halfShot && seconds >= half) {
                shoot(std::string(kNames[w]) + "_flight_half");
                halfShot = true;
            }
            frame(false);
            seconds += kStep;
        }
        std::printf("%s: flight %.2f s\n", kNames[w], seconds);
        shoot(std::string(kNames[w]) + "_flight_end");
        if (w != 0) fight(w);
        if (w == 2 || w == 4) layer(w);
    }

    // The camera over the lowest ground near the start, where the water or
    // lava layer lies over it.
    void layer(int w) {
        Terrain* t = levels[w]->terrain;
        Vector3 low = wizard.position;
        for (float x = low.x - 250.0f; x <= low.x + 250.0f; x += 10.0f)
            for (float z = low.z - 250.0f; z <= low.z + 250.0f; z += 10.0f)
                if (x > 20.0f && z > 20.0f && t->heightAt(x, z) < low.y) low = Vector3(x, t->heightAt(x, z), z);
        const int mode = wizard.mode;
        wizard.mode = MODE_CINEMATIC;
        camera.target = Vector3(low.x, 30.0f, low.z);
        camera.pitch = 30.0f;
        camera.distance = 35.0f;
        std::printf("%s: lowest ground near the start %.1f at (%.0f, %.0f)\n", kNames[w], low.y, low.x, low.z);
        shoot(std::string(kNames[w]) + "_layer");
        wizard.mode = mode;
    }

    // The wizard set down near the first monster, ordered to attack it.
    void fight(int w) {
        Level* level = levels[w];
        Creature* monster = level->monsters[0];
        Terrain* t = level->terrain;
        const float x = monster->position.x - 8.0f, z = monster->position.z - 8.0f;
        wizard.position = Vector3(x, t->heightAt(x, z) + wizard.radius, z);
        camera.target = wizard.position;
        camera.update();
        level->pick(PickRay{camera.eye, monster->position - camera.eye, true});
        std::printf("%s: order %d on monster 0\n", kNames[w], wizard.getState());
        for (int i = 0; i < 150; ++i) frame(false);
        shoot(std::string(kNames[w]) + "_fight");
    }

    static float flightSeconds(int w) {
        const float seconds[] = {7.5f, 9.5f, 3.0f, 12.8f, 10.9f};
        return seconds[w];
    }

private:
    std::string out;
    vxtest::GameRun run;
    Camera& camera;
    Wizard& wizard;
    std::array<Level*, 5>& levels;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    gen::makeDirs(argv[1]);
    return vxtest::withHeadlessBackend([&](platform::HeadlessBackend&) {
        Review review(argv[1]);
        Level::firstEntrySeen = true;
        for (int w = 0; w < 5; ++w) review.world(w);
        return review.faults > 0 ? 1 : 0;
    });
}
