// SPDX-License-Identifier: GPL-3.0-or-later
// The README's pictures: the bot plays the real game on the headless backend
// and the frames it calls worth a picture (the title, the town after its
// opening flight, the first fight on earth) are written as PNG files.
// Runs from the folder that holds data/. Fails when a picture is black,
// white or flat, or is not written.
// Usage: vx_readme_pictures OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "app/hi_res_timer.h"
#include "bot/bot.h"
#include "game/game.h"
#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "platform/headless/headless_backend.h"

namespace {

const int kWidth = 480;
const int kHeight = 360;

// Writes the frame; false when it is black, white or flat, or the file is not there after.
bool writeFrame(platform::HeadlessBackend& backend, platform::Window* window, const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = backend.readPixels(window, w, h);
    gen::RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];  // bottom row first
            image.set(x, y, p[0], p[1], p[2]);
        }
    const bool shows = gen::checkPicture(path, image);
    return gen::writePng(path, image) && gen::checkFile(path) && shows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    backend.secondsPerSwap = 1.0 / 60.0;
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    int written = 0;
    bool ok = true;
    {
        Game game("Vorthanix", false, kWidth, kHeight, 16);
        Bot bot(backend, game, {1});
        bot.watchTitle = true;
        bot.onMoment = [&](const std::string& moment) {
            const std::string path = folder + "/" + moment + ".png";
            if (!writeFrame(backend, game.window, path)) ok = false;
            std::printf("%s\n", path.c_str());
            if (++written == 3) platform::postQuitMessage(0);  // title, town, fight: done
        };
        backend.onPump = [&] { bot.step(); };
        game.run();
        backend.onPump = nullptr;
        if (!bot.failure.empty()) std::fprintf(stderr, "the bot gave up: %s\n", bot.failure.c_str());
    }
    platform::shutdown();
    return ok && written == 3 ? 0 : 1;
}
