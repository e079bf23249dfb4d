// SPDX-License-Identifier: GPL-3.0-or-later
// The earth world mid-fight as one whole frame (clear to the fog colour,
// camera, fogged ground strip, the wizard and ten rock monsters animated and
// drawn, glFinish), at 640 x 480 and 1024 x 768, drawn by the game and by the
// corner-by-corner immediate-mode drawing it started from: the same run
// gives the figures before and after; and by the game in its fast picture
// (BM_EarthFightFast; the others draw the full one). Each benchmark also measures the floor
// (clear, one textured full-screen quad, glFinish) and reports its frames
// against it. The rasteriser's threads are llvmpipe's to choose: run with
// LP_NUM_THREADS=2, with all cores, and with LP_NO_RAST=1 for the game thread
// alone (scripts/frame-budget.sh runs all three). Run from the folder that
// holds data/.
#include <benchmark/benchmark.h>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "render/quality_preset.h"
#include "support/frame_scene.h"
#include "support/frame_timing.h"

namespace {

void runScene(benchmark::State& state, FrameScene::Path path, QualityPreset::Level quality = QualityPreset::FULL) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(width, height)) {
        state.SkipWithError("no OSMesa context");
        platform::setBackend(nullptr);
        return;
    }
    {
        frametiming::FrameFloor floor;
        const double floorMs = floor.measure();
        QualityPreset::choose(quality);  // read as the scene loads its ground and monsters
        FrameScene scene(width, height);
        QualityPreset::choose(QualityPreset::FULL);
        if (!scene.ready()) {
            state.SkipWithError("generated content missing: run from the folder that holds data/");
        } else {
            scene.setView(FrameScene::VIEW_FIGHT);
            frametiming::timeFrames(state, floorMs, [&] {
                scene.animate(1.0f / 60.0f);
                scene.draw(path, true);
            });
            state.counters["model_triangles"] = scene.modelTriangles();
        }
    }
    backend.releaseOffscreenContext();
    platform::setBackend(nullptr);
}

void BM_EarthFight(benchmark::State& state) { runScene(state, FrameScene::PATH_GAME); }
void BM_EarthFightImmediateReference(benchmark::State& state) { runScene(state, FrameScene::PATH_REFERENCE); }
void BM_EarthFightFast(benchmark::State& state) { runScene(state, FrameScene::PATH_GAME, QualityPreset::FAST); }

}  // namespace

BENCHMARK(BM_EarthFight)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EarthFightFast)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EarthFightImmediateReference)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
