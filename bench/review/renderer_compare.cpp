// SPDX-License-Identifier: GPL-3.0-or-later
// The two renderers side by side: every fixed frame of the frame diff (the
// element worlds mid-fight, at 640 x 480 and 1024 x 768) drawn through the
// game's drawing once with gl1 and once with gles2 on the headless backend,
// and compared; then the same for every screen of the game benchmark (the
// real Game at both sizes). A frame passes when at most 0.5 % of its pixels differ by
// more than 8 levels in a channel. Writes, for every frame, one picture of
// gl1 | gles2 | the differing pixels in red over the dimmed gl1 frame into
// OUT_DIR, and prints each frame's share and the worst. Exit status 0 only
// when every frame passes. Run from the folder that holds data/.
// Usage: vx_renderer_compare OUT_DIR
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/texture.h"
#include "kit/image_writer.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "render/backends.h"
#include "render/renderer.h"
#include "scene/terrain.h"
#include "support/diff_frames.h"
#include "support/frame_scene.h"
#include "support/game_screens.h"
#include "support/renderer_pair.h"
#include "worlds/flat_layer.h"
#include "worlds/world_values.h"

namespace {

const int kSizes[][2] = {{640, 480}, {1024, 768}};

// One frame as the game draws a level: cleared to the fog colour, the
// camera, fog (and for the lit frames one white light), the tree walk, and
// in the fire world its lava layer over the ground.
void drawFrame(FrameScene& scene, const DiffFrame& f, const Texture& lava) {
    render::Renderer& r = render::Renderer::current();
    Terrain& ground = *scene.terrain;
    r.setDepthTest(true);
    r.setClearColour(ground.fogColor[0], ground.fogColor[1], ground.fogColor[2], ground.fogColor[3]);
    r.clear();
    r.loadIdentity();
    render::Lights lights;  // set before the camera: the light stays in eye space
    lights.on = lights.lightOn = f.lit;
    r.setLights(lights);
    scene.camera.update();
    scene.camera.apply();
    ground.applyFog();
    ground.renderTree(&scene.camera);
    r.setLights(render::Lights());
    if (f.lava) {
        r.loadIdentity();
        scene.camera.apply();
        const Vector3 eye = scene.camera.eye;
        FlatLayer::draw(lava, ground.radius, worlds::FIRE_WORLD.layerHeight, eye.x, eye.z, ground.viewDistance);
    }
    r.setFog(render::Fog());
    glFinish();
}

// The game benchmark's screens, each with its world where it has one.
struct GameScreen {
    const char* name;
    Screen screen;
    int world;
};
const GameScreen kScreens[] = {
    {"title", SCREEN_TITLE, 0},       {"title_opening", SCREEN_TITLE_OPENING, 0},
    {"town", SCREEN_TOWN, 0},         {"earth_fight", SCREEN_FIGHT, 1},
    {"water_fight", SCREEN_FIGHT, 2}, {"wind_fight", SCREEN_FIGHT, 3},
    {"fire_fight", SCREEN_FIGHT, 4},  {"pause", SCREEN_PAUSE, 1},
    {"credits", SCREEN_CREDITS, 0},
};

// The screen as the real Game draws it with the named renderer, after one
// more frame.
bool renderScreen(const char* renderer, const GameScreen& s, int width, int height, std::vector<std::uint8_t>& out) {
    GameRun run(width, height, renderer);
    if (std::string(render::Renderer::current().name()) != renderer || !setUpScreen(run, s.screen, s.world)) {
        std::fprintf(stderr, "%s: the game did not reach the screen %s\n", renderer, s.name);
        return false;
    }
    run.keepEveryoneAlive();
    run.frames(1);
    int w = 0, h = 0;
    out = run.backend.readPixels(run.game->window, w, h);
    return w == width && h == height;
}

// Every frame of one world at one size with the named renderer, in order.
bool renderWorld(const char* renderer, FrameScene::World world, int width, int height,
                 std::vector<std::vector<std::uint8_t>>& out) {
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    bool ok = backend.makeOffscreenContext(width, height) && rendererpair::install(renderer);
    if (ok) {
        FrameScene scene(width, height, world);
        Texture* lava = FlatLayer::load("data/textures/fire.tga");
        ok = scene.ready() && lava->pixels != nullptr;
        if (!ok) std::fprintf(stderr, "the generated content is missing: run from the folder that holds data/\n");
        for (const DiffFrame& f : diffFrames(world)) {
            if (!ok) break;
            const bool multitexture = scene.terrain->hasMultitexture;
            if (!f.multitexture) scene.terrain->hasMultitexture = false;
            scene.setView(f.view);
            drawFrame(scene, f, *lava);
            scene.terrain->hasMultitexture = multitexture;
            out.push_back(rendererpair::readFrame(width, height));
        }
        FlatLayer::release(lava);
    }
    backend.releaseOffscreenContext();
    rendererpair::uninstall();
    platform::setBackend(nullptr);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    gen::makeDirs(out);
    rendererpair::Tally tally;
    for (const auto& size : kSizes) {
        for (int w = 0; w < FrameScene::WORLD_COUNT; ++w) {
            const auto world = static_cast<FrameScene::World>(w);
            std::vector<std::vector<std::uint8_t>> gl1, gles2;
            if (!renderWorld("gl1", world, size[0], size[1], gl1) ||
                !renderWorld("gles2", world, size[0], size[1], gles2))
                return 2;
            const std::vector<DiffFrame> frames = diffFrames(world);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                tally.compare(out, frames[i].name(world, size[0], size[1]), gl1[i], gles2[i], size[0], size[1]);
            }
        }
    }
    for (const auto& size : kSizes) {
        for (const GameScreen& s : kScreens) {
            std::vector<std::uint8_t> gl1, gles2;
            if (!renderScreen("gl1", s, size[0], size[1], gl1) || !renderScreen("gles2", s, size[0], size[1], gles2))
                return 2;
            tally.compare(out,
                          std::string("screen_") + s.name + "_" + std::to_string(size[0]) + "x" +
                              std::to_string(size[1]),
                          gl1, gles2, size[0], size[1]);
        }
    }
    return tally.report() ? 0 : 1;
}
