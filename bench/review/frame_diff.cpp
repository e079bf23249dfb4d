// The frame diff: renders a fixed set of frames of every element world
// mid-fight (ground strip with colour and detail maps under fog, the wizard
// and ten of the world's monsters at fixed animation times; views of the
// fight, of the near plane cutting a monster and the wizard, and close-ups
// of the wizard's open rims) at 640 x 480 and 1024 x 768, once
// through the corner-by-corner immediate-mode drawing the game started from
// and once through the game's own drawing, and compares them byte for byte.
// Writes both pictures of every frame, and a map of the differing pixels
// where there are any, into OUT_DIR. Exit status 0 only when every frame is
// identical. Run from the folder that holds data/.
// Usage: vx_frame_diff OUT_DIR
#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "scene/terrain.h"
#include "support/frame_scene.h"

namespace {

// Every view with both texture units, the fight with the colour map alone,
// and two views lit (the models' normals then show).
struct Frame {
    FrameScene::View view;
    bool multitexture;
    bool lit;
};
std::vector<Frame> frames() {
    std::vector<Frame> list;
    for (int v = 0; v < FrameScene::VIEW_COUNT; ++v) list.push_back({static_cast<FrameScene::View>(v), true, false});
    list.push_back({FrameScene::VIEW_FIGHT, false, false});
    list.push_back({FrameScene::VIEW_FIGHT, true, true});
    list.push_back({FrameScene::VIEW_RIM_BELOW, true, true});
    return list;
}
const int kSizes[][2] = {{640, 480}, {1024, 768}};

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
gen::RgbImage diffImage(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                        int height) {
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
        if (!scene.ready()) {
            std::fprintf(stderr, "the generated content is missing: run from the folder that holds data/\n");
            ok = false;
        }
        for (const Frame& f : frames()) {
            if (!ok) break;
            const bool multitexture = scene.terrain->hasMultitexture;
            if (!f.multitexture) scene.terrain->hasMultitexture = false;
            scene.setView(f.view);
            scene.lighting = f.lit;
            scene.draw(FrameScene::PATH_REFERENCE);
            const std::vector<std::uint8_t> before = readFrame(width, height);
            scene.draw(FrameScene::PATH_GAME);
            const std::vector<std::uint8_t> after = readFrame(width, height);
            scene.terrain->hasMultitexture = multitexture;

            const std::string name = std::string(FrameScene::worldName(world)) + "_" +
                                     FrameScene::viewName(f.view) + (f.multitexture ? "" : "_colour_map_only") + (f.lit ? "_lit" : "") +
                                     "_" + std::to_string(width) + "x" + std::to_string(height);
            const long differing = countDiffering(before, after);
            std::printf("%-34s %s", name.c_str(), differing == 0 ? "identical\n" : "");
            const std::string diffPath = out + "/" + name + "_diff.png";
            std::remove(diffPath.c_str());  // from an earlier run
            if (differing != 0) {
                std::printf("%ld pixels differ\n", differing);
                failed = true;
                gen::writePng(diffPath, diffImage(before, after, width, height));
            }
            ok = gen::writePng(out + "/" + name + "_reference.png", toImage(before, width, height)) && ok;
            ok = gen::writePng(out + "/" + name + "_game.png", toImage(after, width, height)) && ok;
        }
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
    std::printf(failed ? "frames differ: see the _diff pictures in %s\n" : "every frame identical (%s)\n",
                out.c_str());
    return failed ? 1 : 0;
}
