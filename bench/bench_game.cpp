// SPDX-License-Identifier: GPL-3.0-or-later
// The real Game on the headless backend, frame by frame with a fixed time
// step: the title screen settled after its sequence and the opening picture
// the sequence holds for two seconds, the town after its opening flight, each element
// world mid-fight with all its monsters gathered round the wizard in view,
// the pause menu over the earth fight and the credits, at 640 x 480 and
// 1024 x 768, drawn by the gl1 renderer and again by gles2 (the ...Gles2
// rows); the town, the fights and the pause again in the fast picture
// (names with Fast; the others draw the full one). Each reports median,
// 95th percentile, the ratio to the floor
// measured in the same run, the game thread's own processor time and the
// process's resident memory. Also: start-up to the first title frame, and
// each level's enter, and the credits of a very long file. Rasteriser threads as for bench_frame (run it with
// scripts/frame-budget.sh build/bench/bench_game). Run from the folder that
// holds data/.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "actors/creature.h"
#include "kit/image_writer.h"
#include "actors/wizard.h"
#include "app/engine.h"
#include "frontend/menu.h"
#include "game/game.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "render/quality_preset.h"
#include "scene/terrain.h"
#include "support/frame_timing.h"
#include "support/game_screens.h"
#include "worlds/level.h"

namespace {

// The last measured frame of a screen as a picture for review, in
// review/bench_game/ below the working directory.
void writeSnapshot(GameRun& run, const std::string& name) {
    int width = 0, height = 0;
    const std::vector<std::uint8_t> rgba = run.backend.readPixels(run.game->window, width, height);
    gen::RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            image.set(x, y, p[0], p[1], p[2]);
        }
    }
    gen::makeDirs("review/bench_game");
    gen::writePng("review/bench_game/" + name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png",
                  image);
}

// The picture's quality for one benchmark, full again after it.
class QualityFor {
public:
    explicit QualityFor(QualityPreset::Level level) { QualityPreset::choose(level); }
    ~QualityFor() { QualityPreset::choose(QualityPreset::FULL); }
    QualityFor(const QualityFor&) = delete;
    QualityFor& operator=(const QualityFor&) = delete;
};

void runScreen(benchmark::State& state, const char* name, Screen screen, int world = 0, const char* renderer = "gl1",
               QualityPreset::Level quality = QualityPreset::FULL) {
    QualityFor chosen(quality);
    GameRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), renderer);
    if (!setUpScreen(run, screen, world)) {
        state.SkipWithError("the game did not reach the screen");
        return;
    }
    double floorMs = 0.0;
    {
        frametiming::FrameFloor floor;
        floorMs = floor.measure();
    }
    frametiming::timeFrames(state, floorMs, [&] {
        run.keepEveryoneAlive();
        run.game->onFrame(kGameStep);
    });
    state.counters["rss_mb"] = frametiming::residentMegabytes();
    writeSnapshot(run, std::string(name) + (quality == QualityPreset::FAST ? "_fast" : "") +
                           (std::string(renderer) == "gl1" ? "" : std::string("_") + renderer));
}

void BM_Title(benchmark::State& state) { runScreen(state, "title", SCREEN_TITLE); }
void BM_TitleOpening(benchmark::State& state) { runScreen(state, "title_opening", SCREEN_TITLE_OPENING); }
void BM_TownAfterFlight(benchmark::State& state) { runScreen(state, "town", SCREEN_TOWN); }
void BM_EarthFight(benchmark::State& state) { runScreen(state, "earth_fight", SCREEN_FIGHT, 1); }
void BM_WaterFight(benchmark::State& state) { runScreen(state, "water_fight", SCREEN_FIGHT, 2); }
void BM_WindFight(benchmark::State& state) { runScreen(state, "wind_fight", SCREEN_FIGHT, 3); }
void BM_FireFight(benchmark::State& state) { runScreen(state, "fire_fight", SCREEN_FIGHT, 4); }
void BM_PauseOverEarthFight(benchmark::State& state) { runScreen(state, "pause", SCREEN_PAUSE, 1); }
void BM_Credits(benchmark::State& state) { runScreen(state, "credits", SCREEN_CREDITS); }
// The same screens drawn by the shader renderer, to compare in one run.
void BM_TitleGles2(benchmark::State& state) { runScreen(state, "title", SCREEN_TITLE, 0, "gles2"); }
void BM_TitleOpeningGles2(benchmark::State& state) {
    runScreen(state, "title_opening", SCREEN_TITLE_OPENING, 0, "gles2");
}
void BM_TownAfterFlightGles2(benchmark::State& state) { runScreen(state, "town", SCREEN_TOWN, 0, "gles2"); }
void BM_EarthFightGles2(benchmark::State& state) { runScreen(state, "earth_fight", SCREEN_FIGHT, 1, "gles2"); }
void BM_WaterFightGles2(benchmark::State& state) { runScreen(state, "water_fight", SCREEN_FIGHT, 2, "gles2"); }
void BM_WindFightGles2(benchmark::State& state) { runScreen(state, "wind_fight", SCREEN_FIGHT, 3, "gles2"); }
void BM_FireFightGles2(benchmark::State& state) { runScreen(state, "fire_fight", SCREEN_FIGHT, 4, "gles2"); }
void BM_PauseOverEarthFightGles2(benchmark::State& state) { runScreen(state, "pause", SCREEN_PAUSE, 1, "gles2"); }
void BM_CreditsGles2(benchmark::State& state) { runScreen(state, "credits", SCREEN_CREDITS, 0, "gles2"); }
// The worlds in the fast picture, by each renderer.
const QualityPreset::Level kFast = QualityPreset::FAST;
void BM_TownAfterFlightFast(benchmark::State& state) { runScreen(state, "town", SCREEN_TOWN, 0, "gl1", kFast); }
void BM_EarthFightFast(benchmark::State& state) { runScreen(state, "earth_fight", SCREEN_FIGHT, 1, "gl1", kFast); }
void BM_WaterFightFast(benchmark::State& state) { runScreen(state, "water_fight", SCREEN_FIGHT, 2, "gl1", kFast); }
void BM_WindFightFast(benchmark::State& state) { runScreen(state, "wind_fight", SCREEN_FIGHT, 3, "gl1", kFast); }
void BM_FireFightFast(benchmark::State& state) { runScreen(state, "fire_fight", SCREEN_FIGHT, 4, "gl1", kFast); }
void BM_PauseOverEarthFightFast(benchmark::State& state) { runScreen(state, "pause", SCREEN_PAUSE, 1, "gl1", kFast); }
void BM_EarthFightFastGles2(benchmark::State& state) {
    runScreen(state, "earth_fight", SCREEN_FIGHT, 1, "gles2", kFast);
}
void BM_WaterFightFastGles2(benchmark::State& state) {
    runScreen(state, "water_fight", SCREEN_FIGHT, 2, "gles2", kFast);
}
void BM_WindFightFastGles2(benchmark::State& state) { runScreen(state, "wind_fight", SCREEN_FIGHT, 3, "gles2", kFast); }
void BM_FireFightFastGles2(benchmark::State& state) { runScreen(state, "fire_fight", SCREEN_FIGHT, 4, "gles2", kFast); }
void BM_PauseOverEarthFightFastGles2(benchmark::State& state) {
    runScreen(state, "pause", SCREEN_PAUSE, 1, "gles2", kFast);
}

// The credits of a file far longer than the game's own, mid-roll: a
// million entries, and thirty million line feeds (each an empty entry, read
// only up to the roll's largest). Reports the frame time and the resident
// memory with the entries held.
void BM_CreditsLongRoll(benchmark::State& state) {
    const bool lineFeeds = state.range(2) == 1;
    const std::string path = "review/bench_game/credits-long.txt";
    gen::makeDirs("review/bench_game");
    {
        std::string text;
        if (lineFeeds) {
            text.assign(30000000, '\n');
        } else {
            for (int i = 0; i < 1000000; ++i) text += "Entry " + std::to_string(i) + " of a long roll\n";
        }
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            state.SkipWithError("could not write the credits file");
            if (out) std::fclose(out);
            return;
        }
        std::fclose(out);
    }
    GameRun run(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    run.game->menu->loadCredits(path.c_str());
    std::remove(path.c_str());
    run.game->wizard->mode = MODE_CREDITS;
    run.frames(2);
    run.game->menu->screenTime = 0.5 * run.game->menu->creditsEnd;
    double floorMs = 0.0;
    {
        frametiming::FrameFloor floor;
        floorMs = floor.measure();
    }
    frametiming::timeFrames(state, floorMs, [&] { run.game->onFrame(kGameStep); });
    state.counters["entries"] = run.game->menu->creditCount;
    state.counters["rss_mb"] = frametiming::residentMegabytes();
    writeSnapshot(run, lineFeeds ? "credits_line_feeds" : "credits_long");
}

// From nothing to the first title frame on screen: the Game's construction
// (window, context, wizard, sound, menu, levels) and its first frame. The
// first one in a process also pays for the GL library's start (its
// shader compiler): run this benchmark alone for a cold start (first_ms).
void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    double first = -1.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameRun run(640, 480);
        run.frames(1);
        const double ms = frametiming::millisecondsSince(start);
        if (first < 0.0) first = ms;
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        run.game.reset();
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
}

// One level's enter once the run's first entry has been seen: the whole
// world build. The world is left again between iterations.
void BM_LevelEnter(benchmark::State& state) {
    GameRun run(640, 480);
    const int world = static_cast<int>(state.range(0));
    run.game->wizard->world = world;
    run.game->wizard->mode = MODE_PLAY;
    Level::firstEntrySeen = true;
    Level* level = run.game->getCurrentLevel();
    double rss = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level->enter();
        state.SetIterationTime(frametiming::millisecondsSince(start) / 1000.0);
        rss = frametiming::residentMegabytes();
        level->leave();
    }
    state.counters["rss_mb_loaded"] = rss;
}

}  // namespace

#define VX_SCREEN_BENCHMARK(name) \
    BENCHMARK(name)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->Iterations(100)
VX_SCREEN_BENCHMARK(BM_Title);
VX_SCREEN_BENCHMARK(BM_TitleOpening);
VX_SCREEN_BENCHMARK(BM_TownAfterFlight);
VX_SCREEN_BENCHMARK(BM_EarthFight);
VX_SCREEN_BENCHMARK(BM_WaterFight);
VX_SCREEN_BENCHMARK(BM_WindFight);
VX_SCREEN_BENCHMARK(BM_FireFight);
VX_SCREEN_BENCHMARK(BM_PauseOverEarthFight);
VX_SCREEN_BENCHMARK(BM_Credits);
VX_SCREEN_BENCHMARK(BM_TitleGles2);
VX_SCREEN_BENCHMARK(BM_TitleOpeningGles2);
VX_SCREEN_BENCHMARK(BM_TownAfterFlightGles2);
VX_SCREEN_BENCHMARK(BM_EarthFightGles2);
VX_SCREEN_BENCHMARK(BM_WaterFightGles2);
VX_SCREEN_BENCHMARK(BM_WindFightGles2);
VX_SCREEN_BENCHMARK(BM_FireFightGles2);
VX_SCREEN_BENCHMARK(BM_PauseOverEarthFightGles2);
VX_SCREEN_BENCHMARK(BM_CreditsGles2);
VX_SCREEN_BENCHMARK(BM_TownAfterFlightFast);
VX_SCREEN_BENCHMARK(BM_EarthFightFast);
VX_SCREEN_BENCHMARK(BM_WaterFightFast);
VX_SCREEN_BENCHMARK(BM_WindFightFast);
VX_SCREEN_BENCHMARK(BM_FireFightFast);
VX_SCREEN_BENCHMARK(BM_PauseOverEarthFightFast);
VX_SCREEN_BENCHMARK(BM_EarthFightFastGles2);
VX_SCREEN_BENCHMARK(BM_WaterFightFastGles2);
VX_SCREEN_BENCHMARK(BM_WindFightFastGles2);
VX_SCREEN_BENCHMARK(BM_FireFightFastGles2);
VX_SCREEN_BENCHMARK(BM_PauseOverEarthFightFastGles2);
BENCHMARK(BM_CreditsLongRoll)->Args({640, 480, 0})->Args({640, 480, 1})->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpToFirstTitleFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelEnter)->DenseRange(0, 4)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
