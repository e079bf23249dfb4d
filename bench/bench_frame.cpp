// The earth world mid-fight as one whole frame (clear to the fog colour,
// camera, fogged ground strip, the wizard and ten rock monsters animated and
// drawn, glFinish), at 640 x 480 and 1024 x 768, drawn by the game and by the
// corner-by-corner immediate-mode drawing it started from. Every benchmark
// also measures the floor in the same run (clear, one textured full-screen
// quad, glFinish) and reports its frames as median, 95th percentile and
// median over the floor. The rasteriser's threads are llvmpipe's to choose:
// run with LP_NUM_THREADS=2, with all cores, and with LP_NO_RAST=1 for the
// game thread alone (scripts/frame-budget.sh runs all three).
// Run from the folder that holds data/.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <time.h>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "support/frame_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of the calling thread, in milliseconds: what the game's own
// thread spends, without the time it waits for the rasteriser's threads or
// for a core on a busy machine.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Value at fraction q (0..1) of the sorted times.
double quantile(std::vector<double> times, double q) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(times.size() - 1) + 0.5);
    return times[i];
}

// The cheapest frame a game can show: clear, one textured quad over the
// whole screen, finish.
class Floor {
public:
    Floor() {
        std::vector<std::uint8_t> pixels(256 * 256 * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }
    ~Floor() { glDeleteTextures(1, &texture_); }
    void frame() {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0), glVertex2f(-1, -1);
        glTexCoord2f(1, 0), glVertex2f(1, -1);
        glTexCoord2f(1, 1), glVertex2f(1, 1);
        glTexCoord2f(0, 1), glVertex2f(-1, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glFinish();
    }
    // Median of a few dozen floor frames.
    double measure() {
        std::vector<double> times;
        for (int i = 0; i < 60; ++i) {
            const Clock::time_point start = Clock::now();
            frame();
            times.push_back(millisecondsSince(start));
        }
        return quantile(times, 0.5);
    }

private:
    GLuint texture_ = 0;
};

// Times every frame of the loop and reports the counters against the floor.
template <typename DrawFrame>
void timeFrames(benchmark::State& state, double floorMs, DrawFrame drawFrame) {
    std::vector<double> times, threadTimes;
    for (int i = 0; i < 5; ++i) drawFrame();  // warm caches and the rasteriser's queue
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double threadStart = threadMilliseconds();
        drawFrame();
        threadTimes.push_back(threadMilliseconds() - threadStart);
        times.push_back(millisecondsSince(start));
    }
    const double median = quantile(times, 0.5);
    const double p95 = quantile(times, 0.95);
    state.counters["floor_ms"] = floorMs;
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["x_floor"] = floorMs > 0.0 ? median / floorMs : 0.0;
    state.counters["p95_x_median"] = median > 0.0 ? p95 / median : 0.0;
    state.counters["thread_ms"] = quantile(threadTimes, 0.5);
}

void runScene(benchmark::State& state, FrameScene::Path path) {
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
        Floor floor;
        const double floorMs = floor.measure();
        FrameScene scene(width, height);
        if (!scene.ready()) {
            state.SkipWithError("generated content missing: run from the folder that holds data/");
        } else {
            scene.setView(FrameScene::VIEW_FIGHT);
            timeFrames(state, floorMs, [&] {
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

}  // namespace

BENCHMARK(BM_EarthFight)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EarthFightImmediateReference)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

BENCHMARK_MAIN();
