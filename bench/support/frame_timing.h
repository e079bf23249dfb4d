// SPDX-License-Identifier: GPL-3.0-or-later
// Timing helpers of the frame benchmarks: the floor frame every benchmark
// measures in its own run, and the loop that times each frame and reports
// its median, 95th percentile, the ratio to the floor and the game thread's
// own processor time as Google Benchmark counters.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace frametiming {

// Value at fraction q (0..1) of the times, nearest rank.
double quantile(std::vector<double> times, double q);
// Milliseconds of wall time since start.
double millisecondsSince(std::chrono::steady_clock::time_point start);
// Processor time of the calling thread in milliseconds: what the game's own
// thread spends, without waiting for the rasteriser's threads or for a core
// on a busy machine.
double threadMilliseconds();
// Resident memory of the process in megabytes.
double residentMegabytes();

// The cheapest frame a game can show: clear, one textured quad over the
// whole screen, glFinish. Needs a current context; leaves texturing off and
// the matrices, the program, the texture units and the depth test as it
// found them.
class FrameFloor {
public:
    FrameFloor();
    ~FrameFloor();
    FrameFloor(const FrameFloor&) = delete;
    FrameFloor& operator=(const FrameFloor&) = delete;
    void frame();
    // Median of a few dozen floor frames.
    double measure();

private:
    GLuint texture_ = 0;
};

// Runs a few frames to warm up, then times one frame per benchmark
// iteration and sets the counters floor_ms, median_ms, p95_ms, x_floor,
// p95_x_median and thread_ms.
void timeFrames(benchmark::State& state, double floorMs, const std::function<void()>& frame);

}  // namespace frametiming
