// SPDX-License-Identifier: GPL-3.0-or-later
// Review pictures of what the worlds show back to the player, the whole
// Game's frames on the headless backend at 640 x 480: the ring of a click that was taken, the
// cross of one beyond reach, in every element world a blow of the staff
// (the frame of its burst and the frame of the monster's flash), the boss
// from 60 units, and the frozen world's quiet line.
// Usage: vx_feedback_review OUT_DIR   (run from the folder that holds data/)
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "game/game.h"
#include "kit/image_writer.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "support/game_run.h"
#include "worlds/level.h"
#include "worlds/play_feedback.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
using vxtest::kStep;
const char* const kNames[] = {"town", "earth", "water", "wind", "fire"};

class Review {
public:
    explicit Review(const std::string& out)
        : out(out), run(kWidth, kHeight), camera(*run.camera), wizard(*run.wizard) {}

    void frame(bool drawn = false, float seconds = kStep) { run.frame(seconds, drawn); }
    Level* level() const { return run.current(); }

    // The picture as the last drawn frame left it.
    void save(const std::string& name) {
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
        if (!gen::writePng(path, image)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::printf("%s\n", path.c_str());
    }
    // One frame that moves nothing on, drawn and saved.
    void shoot(const std::string& name) {
        frame(true, 0.0f);
        save(name);
    }

    void play(int w) {
        run.startIn(w);
        while (!level()->isLoaded()) frame();
        for (int i = 0; i < 60 * 30 && wizard.mode != MODE_PLAY; ++i) frame();
        frame();
        frame();
    }
    // A ground point a distance beyond the wizard as the camera looks, and
    // some units to the right of it.
    Vector3 ahead(float distance, float right = 0.0f) const {
        Vector3 d = wizard.position - camera.eye;
        d.y = 0.0f;
        d.normalize();
        const float x = wizard.position.x + d.x * distance - d.z * right;
        const float z = wizard.position.z + d.z * distance + d.x * right;
        return Vector3(x, level()->terrain->heightAt(x, z), z);
    }

    void markers() {
        play(1);
        const Vector3 spot = ahead(6.0f, 6.0f);
        level()->pick(PickRay{camera.eye, spot - camera.eye, true});
        for (int i = 0; i < 5; ++i) frame();
        std::printf("ring: kind %d at (%.1f %.1f %.1f) age %.2f\n",
                    static_cast<int>(level()->feedback->marker().kind()), level()->feedback->marker().point().x,
                    level()->feedback->marker().point().y, level()->feedback->marker().point().z,
                    level()->feedback->marker().age());
        shoot("earth_click_ring");
        const Vector3 far = ahead(230.0f);
        level()->pick(PickRay{far + Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), true});
        for (int i = 0; i < 12; ++i) frame();
        std::printf("refused: plans given up %u, marker %d\n", wizard.plansGivenUp,
                    static_cast<int>(level()->feedback != nullptr));
        shoot("earth_refused_cross");
    }

    // The wizard beside the first monster, attacking it, seen from the side:
    // the frame where the burst stands out, and the frame just after the
    // blow lands, when the monster flashes.
    void blow(int w) {
        play(w);
        Creature* monster = level()->monsters[0];
        Terrain* t = level()->terrain;
        const float x = monster->position.x - 6.0f, z = monster->position.z - 6.0f;
        wizard.position = Vector3(x, t->heightAt(x, z) + wizard.radius, z);
        camera.target = wizard.position;
        camera.update();
        level()->pick(PickRay{camera.eye, monster->position - camera.eye, true});
        const std::uint32_t before = monster->blowsTaken;
        bool burst = false, flash = false;
        for (int i = 0; i < 600 && !flash; ++i) {
            frame();
            // Beside the pair, looking across at them.
            wizard.mode = MODE_CINEMATIC;
            const Vector3 d = monster->position - wizard.position;
            camera.yaw = static_cast<float>(std::atan2(-d.z, d.x) * RAD_TO_DEG);
            camera.pitch = 20.0f;
            camera.distance = 16.0f;
            camera.target = (wizard.position + monster->position) * 0.5f;
            if (!burst && monster->blowsTaken == before + 1 && wizard.currentKeyframe == 16) {
                shoot(std::string(kNames[w]) + "_blow_burst");
                burst = true;
            } else if (burst && monster->blowsTaken == before + 2) {
                shoot(std::string(kNames[w]) + "_blow_flash");
                flash = true;
            }
            wizard.mode = MODE_PLAY;
        }
        std::printf("%s: blows taken %u, monster health %d\n", kNames[w], monster->blowsTaken - before,
                    monster->health);
    }

    // The boss seen from 60 units, the camera looking at it.
    void boss(int w) {
        play(w);
        Creature* boss = level()->monsters[level()->bossIndex];
        wizard.mode = MODE_CINEMATIC;  // the camera stays where it is put
        camera.target = boss->position;
        camera.distance = 60.0f;
        camera.pitch = 25.0f;
        frame();
        shoot(std::string(kNames[w]) + "_boss_60");
        wizard.mode = MODE_PLAY;
    }

    // The town frozen after "Return": the front end's line over it.
    void frozen() {
        play(0);
        run.game->paused = true;
        frame(true);
        frame(true);
        save("town_frozen_line");
        run.game->paused = false;
    }

private:
    std::string out;
    vxtest::GameRun run;
    Camera& camera;
    Wizard& wizard;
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
        review.markers();
        for (int w = 1; w < 5; ++w) review.blow(w);
        for (int w = 1; w < 5; ++w) review.boss(w);
        review.frozen();
        return 0;
    });
}
