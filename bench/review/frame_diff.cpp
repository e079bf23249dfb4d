// SPDX-License-Identifier: GPL-3.0-or-later
// The frame diff: renders a fixed set of frames of every element world
// mid-fight (ground strip with colour and detail maps under fog, the wizard
// and ten of the world's monsters at fixed animation times; views of the
// fight, of the near plane cutting a monster and the wizard, and close-ups
// of the wizard's open rims) at 640 x 480 and 1024 x 768, once
// through the corner-by-corner immediate-mode drawing the game started from
// and once through the game's own drawing, and compares them byte for byte.
// Writes both pictures of every frame, and a map of the differing pixels
// where there are any, into OUT_DIR. Exit status 0 only when every frame is
// identical. In the fire world the lava frames lay its layer over the
// ground, once tile by tile over its whole square and once the game's way.
// Run from the folder that holds data/.
// Usage: vx_frame_diff OUT_DIR
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/texture.h"
#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "scene/terrain.h"
#include "support/diff_frames.h"
#include "support/frame_scene.h"
#include "worlds/flat_layer.h"
#include "worlds/world_values.h"

namespace {

const int kSizes[][2] = {{640, 480}, {1024, 768}};

// The layer as the game first drew it: every tile of its square within
// twice the view distance of the eye.
void drawLayerReference(const Texture& texture, float size, float height, float eyeX, float eyeZ, float reach) {
    const float tile = FlatLayer::TILE;
    const int tiles = static_cast<int>(std::ceil(size / tile));
    const int firstX = std::max(0, static_cast<int>(std::floor((eyeX - reach) / tile)));
    const int lastX = std::min(tiles - 1, static_cast<int>(std::floor((eyeX + reach) / tile)));
    const int firstZ = std::max(0, static_cast<int>(std::floor((eyeZ - reach) / tile)));
    const int lastZ = std::min(tiles - 1, static_cast<int>(std::floor((eyeZ + reach) / tile)));
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_QUADS);
    for (int j = firstZ; j <= lastZ; ++j) {
        const float z0 = j * tile, z1 = std::min(size, (j + 1) * tile);
        for (int i = firstX; i <= lastX; ++i) {
            const float x0 = i * tile, x1 = std::min(size, (i + 1) * tile);
            glTexCoord2f(x0 / tile, z0 / tile), glVertex3f(x0, height, z0);
            glTexCoord2f(x1 / tile, z0 / tile), glVertex3f(x1, height, z0);
            glTexCoord2f(x1 / tile, z1 / tile), glVertex3f(x1, height, z1);
            glTexCoord2f(x0 / tile, z1 / tile), glVertex3f(x0, height, z1);
        }
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// The fire world's layer over the scene's ground, fogged as a level fogs it.
void drawLava(FrameScene& scene, const Texture& texture, bool reference) {
    const Terrain& ground = *scene.terrain;
    glLoadIdentity();
    scene.camera.apply();
    ground.applyFog();
    const float height = worlds::FIRE_WORLD.layerHeight;
    const Vector3 eye = scene.camera.eye;
    if (reference)
        drawLayerReference(texture, ground.radius, height, eye.x, eye.z, 2.0f * ground.viewDistance);
    else
        FlatLayer::draw(texture, ground.radius, height, eye.x, eye.z, ground.viewDistance);
    glDisable(GL_FOG);
    glFinish();
}

std::vector<std::uint8_t> readFrame(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// GL's bottom-first RGBA rows as a top-first RGB picture.
gen::RgbImage toImage(const std::vector<std::uint8_t>& rgba, int width, int height) {
    gen::RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            image.set(x, y, p[0], p[1], p[2]);
        }
    }
    return image;
}

// The reference picture dimmed, with every differing pixel in red.
gen::RgbImage diffImage(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width, int height) {
    gen::RgbImage image = toImage(a, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            std::uint8_t* p = image.at(x, y);
            const bool differs = a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
            if (differs) {
                p[0] = 255, p[1] = 0, p[2] = 0;
            } else {
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] / 3);
            }
        }
    }
    return image;
}

long countDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3]) ++n;
    }
    return n;
}

// Renders and compares every frame of one world at one size; false when the
// frames could not be made or written, failed set when any differs.
bool diffWorld(const std::string& out, FrameScene::World world, int width, int height, bool& failed) {
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(width, height)) {
        std::fprintf(stderr, "no OSMesa context\n");
        return false;
    }
    bool ok = true;
    {
        FrameScene scene(width, height, world);
        Texture* lava = FlatLayer::load("data/textures/fire.tga");
        if (!scene.ready() || lava->pixels == nullptr) {
            std::fprintf(stderr, "the generated content is missing: run from the folder that holds data/\n");
            ok = false;
        }
        for (const DiffFrame& f : diffFrames(world)) {
            if (!ok) break;
            const bool multitexture = scene.terrain->hasMultitexture;
            if (!f.multitexture) scene.terrain->hasMultitexture = false;
            scene.setView(f.view);
            scene.lighting = f.lit;
            scene.draw(FrameScene::PATH_REFERENCE, !f.lava);
            if (f.lava) drawLava(scene, *lava, true);
            const std::vector<std::uint8_t> before = readFrame(width, height);
            scene.draw(FrameScene::PATH_GAME, !f.lava);
            if (f.lava) drawLava(scene, *lava, false);
            const std::vector<std::uint8_t> after = readFrame(width, height);
            scene.terrain->hasMultitexture = multitexture;

            const std::string name = f.name(world, width, height);
            const long differing = countDiffering(before, after);
            std::printf("%-34s %s", name.c_str(), differing == 0 ? "identical\n" : "");
            const std::string diffPath = out + "/" + name + "_diff.png";
            std::remove(diffPath.c_str());  // from an earlier run
            if (differing != 0) {
                std::printf("%ld pixels differ\n", differing);
                failed = true;
                gen::writePng(diffPath, diffImage(before, after, width, height));
            }
            // Two identical frames that show nothing prove nothing.
            const gen::RgbImage game = toImage(after, width, height);
            if (!gen::checkPicture(name, game)) failed = true;
            ok = gen::writePng(out + "/" + name + "_reference.png", toImage(before, width, height)) && ok;
            ok = gen::writePng(out + "/" + name + "_game.png", game) && ok;
        }
        FlatLayer::release(lava);
    }
    backend.releaseOffscreenContext();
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
    bool failed = false;
    for (const auto& size : kSizes) {
        for (int w = 0; w < FrameScene::WORLD_COUNT; ++w) {
            if (!diffWorld(out, static_cast<FrameScene::World>(w), size[0], size[1], failed)) return 2;
        }
    }
    std::printf(failed ? "frames differ: see the _diff pictures in %s\n" : "every frame identical (%s)\n", out.c_str());
    return failed ? 1 : 0;
}
