// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program (entry point, start-up dialog, Game, main loop) on the
// headless backend, for the robustness scripts: reads data/ in the working
// directory, launches the dialog with its defaults, takes the game from the
// title into each world of a list in turn (moving on as the town's symbols
// and a won world do), each for some seconds of game time at 30 frames a
// second (or FPS), then quits as F12 does. Prints what happened and returns
// the program's exit code.
// Usage: vx_headless_run WORLDS SECONDS [ROUNDS [RSS_EVERY_SECONDS [FPS]]]
//   WORLDS: world numbers separated by commas, e.g. 0,1,0,2; the list is
//   played ROUNDS times (default 1).
// Output: "message: CAPTION: TEXT" for each message box shown, "rss: T s M MB"
// every RSS_EVERY_SECONDS of game time, "stuck: ..." when a world never runs,
// and "played: ..." with the frames run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "app/startup_settings.h"
#include "app/win_main.h"
#include "game/game.h"
#include "platform/headless/headless_backend.h"
#include "support/process_memory.h"
#include "worlds/level.h"

namespace {

double frameSeconds = 1.0 / 30.0;  // of game time, one a frame

long residentMegabytes() { return static_cast<long>(testsupport::residentBytes() / (1024 * 1024)); }

std::vector<int> worldList(const std::string& text) {
    std::vector<int> worlds;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) worlds.push_back(std::atoi(item.c_str()));
    return worlds;
}

Game* runningGame() {
    platform::Window* window = platform::mainWindow();
    Engine* engine = window ? static_cast<Engine*>(platform::windowUserData(window)) : nullptr;
    return dynamic_cast<Game*>(engine);
}

// Follows the game frame by frame and moves it through the worlds.
struct Driver {
    std::vector<int> worlds;
    long framesPerWorld = 0, rounds = 1, rssEvery = 0;
    long pumps = 0, played = 0, inWorld = 0, deaths = 0, loads = 0;
    std::size_t next = 0;               // index of the world being played
    const Level* lastLoaded = nullptr;  // the level last seen loaded
    bool wasDead = false, done = false;

    void finish(const char* why) {
        if (why) std::printf("stuck: %s after %ld frames played\n", why, played);
        done = true;
        platform::postQuitMessage(0);
    }

    void moveOn(Game* game) {
        Wizard* wizard = game->wizard;
        if (++next == worlds.size() * static_cast<std::size_t>(rounds)) return finish(nullptr);
        Level* level = game->getCurrentLevel();
        if (wizard->world == 0 && level && level->isLoaded()) {  // as a symbol does
            level->leave();
            lastLoaded = nullptr;
        }
        wizard->world = worlds[next % worlds.size()];
        inWorld = 0;
    }

    void frame() {
        if (done) return;
        ++pumps;
        Game* game = runningGame();
        if (!game || !game->wizard) return;
        Wizard* wizard = game->wizard;
        if (wizard->mode == MODE_TITLE && pumps > 5) {  // Play
            wizard->world = worlds[0];
            wizard->mode = MODE_PLAY;
        }
        Level* level = game->getCurrentLevel();
        const bool loaded = level && level->isLoaded() && wizard->mode != MODE_TITLE;
        if (loaded && level != lastLoaded) ++loads;
        if (loaded) lastLoaded = level;
        const bool dead = wizard->mode == MODE_DEATH;
        if (dead && !wasDead) ++deaths;
        wasDead = dead;
        if (pumps > (played + framesPerWorld) * 2 + 900) return finish("a world never ran its time");
        if (!loaded) return;
        ++played;
        if (rssEvery > 0 && played % rssEvery == 0)
            std::printf("rss: %.0f s %ld MB\n", played * frameSeconds, residentMegabytes());
        if (++inWorld >= framesPerWorld) moveOn(game);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WORLDS SECONDS [ROUNDS [RSS_EVERY_SECONDS [FPS]]]\n", argv[0]);
        return 2;
    }
    if (argc > 5 && std::atof(argv[5]) > 0) frameSeconds = 1.0 / std::atof(argv[5]);
    Driver driver;
    driver.worlds = worldList(argv[1]);
    driver.framesPerWorld = static_cast<long>(std::atof(argv[2]) / frameSeconds);
    if (argc > 3) driver.rounds = std::max(1, std::atoi(argv[3]));
    if (argc > 4) driver.rssEvery = static_cast<long>(std::atof(argv[4]) / frameSeconds);
    if (driver.worlds.empty() || driver.framesPerWorld <= 0) return 2;

    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show as they come, also into a log file
    platform::HeadlessBackend backend;
    backend.dialogClicks = {IDC_LAUNCH};
    backend.secondsPerSwap = frameSeconds;
    backend.onPump = [&] { driver.frame(); };
    platform::setBackend(&backend);
    const int code = winMain();
    platform::setBackend(nullptr);

    for (const auto& box : backend.messageBoxes)
        std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
    if (driver.played > 0)
        std::printf("played: %ld frames (%.0f s) in %zu worlds, %ld loads, %ld deaths\n", driver.played,
                    driver.played * frameSeconds, driver.next, driver.loads, driver.deaths);
    std::fflush(stdout);
    return code;
}
