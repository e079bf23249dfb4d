// SPDX-License-Identifier: GPL-3.0-or-later
// The new player's bot (NewPlayerBot) plays from the title through the
// worlds of its plan on the headless backend at fixed 1/60 s steps, from the
// folder that holds data/. The bot sees only the frames; this program looks
// at the game only to measure the run: for each world the game time from
// entering it until home again (or the end of the run), the bot's clicks,
// the deaths, whether it was won, and whether the wizard came within reach
// of the boss's place (the boss landmark).
// Usage: vx_new_player_bot [--trace] [--worlds 1234] [--pictures FOLDER] [WIDTH HEIGHT]
//        (default all four worlds at 320 x 240)
// Exit code 0 when every world of the plan was won and the game ended with
// code 0; 1 otherwise.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "bot/new_player_bot.h"
#include "game/game.h"
#include "kit/image_writer.h"
#include "platform/headless/headless_backend.h"
#include "worlds/world_values.h"

namespace {

const char* const kWorldNames[] = {"town", "earth", "water", "wind", "fire"};
// The wizard has reached the boss's landmark within this many units of its
// place: inside the widest of them, fire's ring of stones, 95 units round
// its boss.
const float kLandmarkReach = 100.0f;
// Pictures of the run every this many game seconds, besides the bot's moments.
const float kPictureSeconds = 20.0f;

struct Options {
    bool trace = false;
    std::vector<int> worlds{1, 2, 3, 4};
    std::string pictures;
    int width = 320;
    int height = 240;
};

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "--trace") == 0) o.trace = true;
        if (std::strcmp(argv[i], "--worlds") == 0 && i + 1 < argc) {
            o.worlds.clear();
            for (const char* c = argv[++i]; *c; ++c)
                if (*c >= '1' && *c <= '4') o.worlds.push_back(*c - '0');
        }
        if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) o.pictures = argv[++i];
    }
    if (i + 1 < argc) {
        o.width = std::atoi(argv[i]);
        o.height = std::atoi(argv[i + 1]);
    }
    return o;
}

void writePicture(const FrameView& frame, const std::string& path) {
    gen::RgbImage image(frame.width(), frame.height());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Rgb c = frame.at(x, y);
            image.set(x, y, static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                      static_cast<std::uint8_t>(c.b));
        }
    gen::writePng(path, image);
}

// What the game says happened in each world, for the figures only.
struct Measure {
    int world = 0;
    float entered = 0.0f;
    float left = -1.0f;
    int deaths = 0;
    bool won = false;
    float nearestToBoss = 1e9f;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    backend.secondsPerSwap = 1.0 / 60.0;
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    const auto start = std::chrono::steady_clock::now();
    int code = -1;
    std::vector<Measure> measures;
    std::vector<NewPlayerBot::WorldReport> reports;
    float gameTime = 0.0f;
    int clicks = 0;
    std::string failure;
    {
        Game game("Vorthanix", false, options.width, options.height, 16);
        NewPlayerBot bot(backend, game.window, options.worlds);
        bot.trace = options.trace;
        int lastWorld = 0, lastMode = -1;
        float nextPicture = 0.0f;
        if (!options.pictures.empty())
            bot.onMoment = [&](const std::string& moment, const FrameView& frame) {
                writePicture(frame, options.pictures + "/" + kWorldNames[bot.world()] + "-" + moment + ".png");
            };
        backend.onPump = [&] {
            bot.step();
            const Wizard& w = *game.wizard;
            if (w.world != lastWorld) {
                if (lastWorld != 0 && !measures.empty()) {
                    measures.back().left = bot.gameTime;
                    measures.back().won = true;  // only the boss's fall sends the wizard home
                }
                if (w.world != 0) measures.push_back(Measure{w.world, bot.gameTime});
                lastWorld = w.world;
            }
            if (w.world != 0 && !measures.empty()) {
                Measure& m = measures.back();
                const worlds::WorldValues& values = *worlds::WORLD_VALUES[w.world];
                const worlds::WorldSpot& boss = values.monsters[values.bossIndex];
                if (w.mode == MODE_PLAY)
                    m.nearestToBoss =
                        std::min(m.nearestToBoss, std::hypot(w.position.x - boss.x, w.position.z - boss.z));
                if (w.mode == MODE_DEATH && lastMode != MODE_DEATH) ++m.deaths;
            }
            lastMode = w.mode;
            if (options.trace && w.world != 0 && w.mode == MODE_PLAY && backend.swapCount % 1800 == 0 &&
                !measures.empty())
                std::printf("%7.1f s  (measured: %.0f units from the boss's place)\n", bot.gameTime,
                            measures.back().nearestToBoss);
            if (!options.pictures.empty() && bot.gameTime >= nextPicture && w.mode == MODE_PLAY) {
                nextPicture = bot.gameTime + kPictureSeconds;
                char name[64];
                std::snprintf(name, sizeof name, "/%s-%05.0f.png", kWorldNames[w.world], bot.gameTime);
                writePicture(FrameView::read(backend, game.window), options.pictures + name);
            }
        };
        code = game.run();
        backend.onPump = nullptr;
        reports = bot.reports;
        gameTime = bot.gameTime;
        clicks = bot.clicks;
        failure = bot.failure;
        for (Measure& m : measures)
            if (m.left < 0.0f) m.left = gameTime;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    platform::shutdown();

    bool ok = code == 0 && failure.empty();
    for (int world : options.worlds) {
        const Measure* m = nullptr;
        for (const Measure& candidate : measures)
            if (candidate.world == world) m = &candidate;
        int worldClicks = 0;
        for (const NewPlayerBot::WorldReport& r : reports)
            if (r.world == world) worldClicks = r.clicks;
        if (!m) {
            std::printf("%-6s not entered\n", kWorldNames[world]);
            ok = false;
            continue;
        }
        std::printf("%-6s %7.1f s of game time  %4d clicks  %d deaths  %-7s  boss landmark %s (nearest %.0f units)\n",
                    kWorldNames[world], m->left - m->entered, worldClicks, m->deaths, m->won ? "won" : "not won",
                    m->nearestToBoss <= kLandmarkReach ? "reached" : "not reached", m->nearestToBoss);
        ok = ok && m->won;
    }
    std::printf("whole run: %.1f s of game time, %d clicks, %.1f s on the clock at %d x %d; quit code %d\n", gameTime,
                clicks, wall, options.width, options.height, code);
    if (!failure.empty()) std::printf("the bot gave up: %s\n", failure.c_str());
    return ok ? 0 : 1;
}
