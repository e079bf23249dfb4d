// SPDX-License-Identifier: GPL-3.0-or-later
// The front end's pictures loaded again: a world's screens play without the
// title sequence's and the credits' pictures, so coming back to the title
// or to the credits reads and uploads them in that screen's first frame.
// Each benchmark times one first frame (set-up, drawing, glFinish) after a
// world's screen; the last one times a title frame whose pictures are held,
// for a ratio within the same run. At 1024 x 768; run from the folder that
// holds data/.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "frontend/menu.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

// Times the first frame of screen `to` entered from screen `from`; with
// from == to, an ordinary frame of that screen.
void firstFrame(benchmark::State& state, int from, int to) {
    setenv("ALSOFT_CONF", VX_BENCH_ALSOFT_CONF, 1);
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    SoundSystem sound;
    if (!backend.makeOffscreenContext(1024, 768) || !sound.init(nullptr)) {
        state.SkipWithError("no OSMesa context or no sound output");
        platform::setBackend(nullptr);
        return;
    }
    glMatrixMode(GL_PROJECTION);
    Camera::loadProjection();
    glMatrixMode(GL_MODELVIEW);
    {
        Wizard wizard;
        Menu menu(&sound);
        menu.setWizard(&wizard);
        auto frame = [&](int mode) {
            wizard.mode = mode;
            menu.frame(0.0f);
            glFinish();
        };
        for (auto _ : state) {
            state.PauseTiming();
            frame(from);
            if (from == to) menu.screenTime = 9.5;  // every picture of the title drawn
            state.ResumeTiming();
            frame(to);
        }
    }
    sound.shutdown();
    backend.releaseOffscreenContext();
    platform::setBackend(nullptr);
}

void BM_TitleAfterPlay(benchmark::State& state) { firstFrame(state, MODE_PLAY, MODE_TITLE); }
void BM_CreditsAfterPause(benchmark::State& state) { firstFrame(state, MODE_PAUSE, MODE_CREDITS); }
void BM_LoadingAfterPlay(benchmark::State& state) { firstFrame(state, MODE_PLAY, MODE_LOADING); }
void BM_TitleHeld(benchmark::State& state) { firstFrame(state, MODE_TITLE, MODE_TITLE); }

}  // namespace

BENCHMARK(BM_TitleAfterPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreditsAfterPause)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadingAfterPlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleHeld)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
