// SPDX-License-Identifier: GPL-3.0-or-later
// Draws each monster kind in its own world as the game shows it: the game's
// terrain, fog and layer, the monster class itself standing on its point in
// its idle pose, the camera at pitch 30 on the side of the wizard's start, at
// 15, 35 and 60 units. For every monster point it prints the pixels the
// monster changes and its contrast (mean RGB distance of those pixels from
// the ground drawn without it), and writes a sheet of each world's boss.
// Fails when a monster covers fewer than 1,000 pixels or has a contrast
// under 80 at 35 units, when a world's file is missing or not read, and
// when a frame with or without the monster is black, white or flat (a
// ground drawn without its textures is white, and every monster then
// stands out against it).
// Usage: vx_monster_review DATA_DIR OUT.png   (run in the folder holding data/;
// DATA_DIR relative to it, as the game's paths are: "data")
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "actors/phoenix.h"
#include "actors/ripper.h"
#include "actors/rock_monster.h"
#include "actors/sand_storm.h"
#include "kit/picture_check.h"
#include "kit/text_renderer.h"
#include "landscape/review/world_view.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

using gen::RgbImage;

const int kWidth = 640, kHeight = 480;
const float kDistances[3] = {15.0f, 35.0f, 60.0f};
const int kMinPixels = 1000;
const double kMinContrast = 80.0;

std::unique_ptr<Creature> makeMonster(gen::WorldKind kind) {
    switch (kind) {
    case gen::WorldKind::Earth:
        return std::make_unique<RockMonster>();
    case gen::WorldKind::Water:
        return std::make_unique<Ripper>();
    case gen::WorldKind::Wind:
        return std::make_unique<SandStorm>();
    case gen::WorldKind::Fire:
        return std::make_unique<Phoenix>();
    default:
        return nullptr;
    }
}

struct Measure {
    int pixels = 0;
    double contrast = 0;
};

// Pixels that differ from the ground by more than a trace, and their mean distance.
Measure compare(const RgbImage& ground, const RgbImage& shown) {
    Measure m;
    double sum = 0;
    for (std::size_t i = 0; i < ground.pixels.size(); i += 3) {
        double d2 = 0;
        for (int k = 0; k < 3; ++k) {
            const double d = static_cast<double>(shown.pixels[i + k]) - ground.pixels[i + k];
            d2 += d * d;
        }
        if (d2 <= 64.0) continue;
        ++m.pixels;
        sum += std::sqrt(d2);
    }
    m.contrast = m.pixels ? sum / m.pixels : 0;
    return m;
}

void paste(RgbImage& sheet, const RgbImage& img, int ox, int oy) {
    for (int y = 0; y < img.height / 2; ++y)
        for (int x = 0; x < img.width / 2; ++x) {
            int c[3] = {0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    for (int k = 0; k < 3; ++k) c[k] += img.at(2 * x + i, 2 * y + j)[k];
            sheet.set(ox + x, oy + y, c[0] / 4, c[1] / 4, c[2] / 4);
        }
}

void label(RgbImage& sheet, const gen::TextRenderer& font, const std::string& s, int x, int y) {
    if (!font.ok()) return;
    const gen::Mask m = font.render(s, 13);
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) sheet.blend(x + i, y + j, 20, 20, 20, m.get(i, j) / 255.0f);
}

// Draws one monster point at the three distances; returns false when it misses the bar at 35.
bool reviewMonster(gen::WorldView& view, const gen::WorldPlan& plan, std::size_t index, RgbImage* sheet, int row,
                   const gen::TextRenderer& font) {
    Terrain& terrain = view.terrain();
    std::unique_ptr<Creature> monster = makeMonster(plan.kind);
    const gen::WorldPoint at = plan.monsters[index];
    monster->setState(STATE_IDLE);
    monster->attachTo(&terrain);
    monster->setTerrain(&terrain);
    monster->heading = std::atan2(plan.start.x - at.x, plan.start.z - at.z) * 57.29578f;
    monster->position = Vector3(at.x, terrain.heightAt(at.x, at.z), at.z);
    // One collision pass stands it on the ground as in play, half a second of idle poses it.
    terrain.checkCollisionsTree();
    monster->animate(0.5f);
    Camera camera;
    camera.pitch = 30.0f;
    camera.yaw = monster->heading;
    camera.target = monster->position;
    std::printf("%-6s %2zu%s", plan.name.c_str(), index, index + 1 == plan.monsters.size() ? "*" : " ");
    bool ok = true;
    for (int d = 0; d < 3; ++d) {
        camera.distance = kDistances[d];
        camera.update();
        const RgbImage shown = view.draw(camera, kWidth, kHeight);
        monster->detach();
        const RgbImage ground = view.draw(camera, kWidth, kHeight);
        monster->attachTo(&terrain);
        const std::string where = plan.name + " monster " + std::to_string(index) + " at " +
                                  std::to_string(static_cast<int>(kDistances[d])) + " units";
        // The camera looks down at 30 degrees: the lower half of the frame is ground.
        if (!gen::checkPicture(where, shown) ||
            !gen::checkPicture(where + ", the ground", gen::rowsOf(ground, kHeight / 2, kHeight)))
            ok = false;
        const Measure m = compare(ground, shown);
        std::printf("  %6d px %5.1f", m.pixels, m.contrast);
        if (d == 1 && (m.pixels < kMinPixels || m.contrast < kMinContrast)) ok = false;
        if (sheet) {
            const int ox = 8 + d * (kWidth / 2 + 8), oy = 8 + row * (kHeight / 2 + 28);
            paste(*sheet, shown, ox, oy + 20);
            char text[96];
            std::snprintf(text, sizeof text, "%s boss, %.0f units: %d px, contrast %.0f", plan.name.c_str(),
                          kDistances[d], m.pixels, m.contrast);
            label(*sheet, font, text, ox, oy + 2);
        }
    }
    std::printf("%s\n", ok ? "" : "   below 1000 px / contrast 80 at 35");
    monster->detach();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT.png\n", argv[0]);
        return 2;
    }
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(kWidth, kHeight)) {
        std::fprintf(stderr, "no offscreen GL context\n");
        return 1;
    }
    const gen::TextRenderer font("DejaVuSans-Bold.ttf");
    RgbImage sheet(3 * (kWidth / 2 + 8) + 8, 4 * (kHeight / 2 + 28) + 8, 236, 234, 228);
    std::printf("world  monster   15 units: px contrast   35 units          60 units     (* boss)\n");
    int misses = 0, row = 0;
    for (const auto& plan : gen::worldPlans()) {
        if (plan.kind == gen::WorldKind::Town) continue;
        gen::WorldView view(argv[1], plan);
        if (!view.fault().empty()) {
            std::fprintf(stderr, "review: %s: %s\n", plan.name.c_str(), view.fault().c_str());
            ++misses;
        }
        for (std::size_t i = 0; i < plan.monsters.size(); ++i) {
            const bool boss = i + 1 == plan.monsters.size();
            if (!reviewMonster(view, plan, i, boss ? &sheet : nullptr, row, font)) ++misses;
        }
        ++row;
    }
    backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    const bool written = gen::writePng(argv[2], sheet) && gen::checkFile(argv[2]);
    std::printf("%d monster(s) below the bar at 35 units or drawn on a faulty picture\n", misses);
    return written && misses == 0 ? 0 : 1;
}
