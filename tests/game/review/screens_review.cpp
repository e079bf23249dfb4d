// SPDX-License-Identifier: GPL-3.0-or-later
// Review of the window's shape: the whole Game on the headless backend, with
// fixed 1/60 s steps, drawn at one window size and written as PNG pictures
// (and the raw RGBA bytes, bottom row first, for a byte-for-byte compare):
//   title.png      the title's end state, the cursor on "Play"
//   play.png       the town, playing, the cursor in the left turning band
//   cinematic.png  the town's opening flight with its black bars
//   pause.png      the pause menu
//   death.png      the death screen at 2 s
//   resized.png    play again after the window was resized to RW x RH
// Usage: vx_screens_review OUT_DIR WIDTH HEIGHT [--fullscreen [--desktop DW DH]] [--resize RW RH]
// Full screen covers a headless desktop of WIDTH x HEIGHT, or with --desktop
// one of DW x DH that keeps its mode, the WIDTH x HEIGHT picture letterboxed.
// Run in the folder that holds data/.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "kit/image_writer.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "worlds/level.h"

namespace {

const float kStep = 1.0f / 60.0f;

class Review {
public:
    Review(platform::HeadlessBackend& backend, std::string dir) : backend(backend), dir(std::move(dir)) {}

    void save(Game& game, const std::string& name) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba = backend.readPixels(game.window, w, h);
        gen::writeFile(dir + "/" + name + ".rgba", rgba);
        gen::RgbImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
                image.set(x, y, p[0], p[1], p[2]);
            }
        gen::writePng(dir + "/" + name + ".png", image);
        std::printf("%s/%s.png %d x %d\n", dir.c_str(), name.c_str(), w, h);
    }

    platform::HeadlessBackend& backend;
    std::string dir;
};

void frames(Game& game, int count, float seconds = kStep) {
    for (int i = 0; i < count; ++i) game.onFrame(seconds);
}

// Moves the cursor by relative motion to the view point (x, y).
void cursorTo(platform::HeadlessBackend& backend, Game& game, float x, float y) {
    const float pixelsPerUnit = static_cast<float>(game.mouseScale) / game.mouseSensitivity;
    backend.moveMouse(static_cast<int>((x - game.mouseX) * pixelsPerUnit),
                      -static_cast<int>((y - game.mouseY) * pixelsPerUnit));
}

void playInTown(Game& game) {
    game.wizard->world = 0;
    game.wizard->mode = MODE_PLAY;
    Level* town = game.getCurrentLevel();
    for (int i = 0; i < 3 && !town->isLoaded(); ++i) frames(game, 1);
    // The opening flight played to its end.
    frames(game, 1, 0.1f);
    for (int i = 0; i < 300 && game.wizard->mode != MODE_PLAY; ++i) frames(game, 1, 0.1f);
    game.camera->distance = 20.0f;
    game.camera->yaw = 30.0f;
    game.camera->pitch = 35.0f;
    frames(game, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR WIDTH HEIGHT [--fullscreen [--desktop DW DH]] [--resize RW RH]\n",
                     argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    bool fullScreen = false;
    int resizeWidth = 0, resizeHeight = 0, desktopWidth = width, desktopHeight = height;
    bool keepsDesktopMode = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--fullscreen") == 0) fullScreen = true;
        if (std::strcmp(argv[i], "--desktop") == 0 && i + 2 < argc) {
            desktopWidth = std::atoi(argv[i + 1]);
            desktopHeight = std::atoi(argv[i + 2]);
            keepsDesktopMode = true;
            i += 2;
        }
        if (std::strcmp(argv[i], "--resize") == 0 && i + 2 < argc) {
            resizeWidth = std::atoi(argv[i + 1]);
            resizeHeight = std::atoi(argv[i + 2]);
            i += 2;
        }
    }
    gen::makeDirs(dir);

    platform::HeadlessBackend backend;
    backend.desktopWidth = desktopWidth;
    backend.desktopHeight = desktopHeight;
    backend.keepsDesktopMode = keepsDesktopMode;
    platform::setBackend(&backend);
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    Review review(backend, dir);
    {
        // Full screen asks for the desktop's own size, as "Desktop size" does,
        // unless a desktop of another size was named.
        std::unique_ptr<Game> game(new Game("Vorthanix", fullScreen, width, height, 32));
        frames(*game, 1);
        game->menu->screenTime = 100.0f;  // the title's end state
        cursorTo(backend, *game, 0.0f, 0.1f);
        frames(*game, 1);
        review.save(*game, "title");

        // The first entry of the town flies in behind black bars.
        game->wizard->mode = MODE_PLAY;
        frames(*game, 1);
        for (int i = 0; i < 120 && game->wizard->mode != MODE_CINEMATIC; ++i) frames(*game, 1);
        frames(*game, 100);
        review.save(*game, "cinematic");

        playInTown(*game);
        cursorTo(backend, *game, -game->viewHalfWidth + 0.02f, 0.0f);
        game->camera->yaw = 30.0f;
        frames(*game, 1);
        game->camera->yaw = 30.0f;
        review.save(*game, "play");

        game->wizard->mode = MODE_PAUSE;
        cursorTo(backend, *game, 0.3f, -0.3f);
        frames(*game, 200);
        review.save(*game, "pause");

        game->wizard->mode = MODE_DEATH;
        frames(*game, 120);
        review.save(*game, "death");

        if (resizeWidth > 0) {
            game->paused = false;
            playInTown(*game);
            backend.resizeWindow(game->window, resizeWidth, resizeHeight);
            platform::Message m;
            while (platform::peekMessage(&m) && platform::getMessage(&m)) platform::dispatchMessage(m);
            frames(*game, 30);
            review.save(*game, "resized");
        }
    }
    platform::shutdown();
    platform::setBackend(nullptr);
    return 0;
}
