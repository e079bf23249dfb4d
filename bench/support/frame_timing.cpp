// SPDX-License-Identifier: GPL-3.0-or-later
#define GL_GLEXT_PROTOTYPES 1
#include "support/frame_timing.h"

#include <GL/glext.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "support/process_memory.h"

namespace frametiming {

using Clock = std::chrono::steady_clock;

namespace {

// The floor draws with GL's fixed pipeline on unit 0, in the context a
// renderer keeps state of its own in: what the floor changes there (program,
// active unit, unit 0's texture, the depth test) is put back as it was, so
// that a shader renderer's next frame finds GL as it left it.
class GlKept {
public:
    // The order matters: unit 0 has to be active before the texture binding is read, because
    // GL_TEXTURE_BINDING_2D answers for the active unit. The caller's unit is therefore read
    // first. Program 0 then hands drawing to the fixed pipeline.
    GlKept() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        depthTest_ = glIsEnabled(GL_DEPTH_TEST);
        glUseProgram(0);
    }
    ~GlKept() {
        // The texture goes back while unit 0 is still active, and only then is the caller's unit
        // selected. The other way round would bind the saved name on the wrong unit.
        glUseProgram(static_cast<GLuint>(program_));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(unit_));
        // The floor only ever turns the depth test off, so a test that was off needs no call here.
        if (depthTest_) glEnable(GL_DEPTH_TEST);
    }
    GlKept(const GlKept&) = delete;
    GlKept& operator=(const GlKept&) = delete;

private:
    GLint program_ = 0, unit_ = GL_TEXTURE0, texture_ = 0;
    GLboolean depthTest_ = GL_FALSE;
};

}  // namespace

double quantile(std::vector<double> times, double q) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    const std::size_t i = static_cast<std::size_t>(q * static_cast<double>(times.size() - 1) + 0.5);
    return times[i];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double residentMegabytes() { return static_cast<double>(testsupport::residentBytes()) / (1024.0 * 1024.0); }

FrameFloor::FrameFloor() {
    // Lives to the end of the function, so its destructor restores the state after the last GL
    // call here.
    const GlKept kept;
    std::vector<std::uint8_t> pixels(256 * 256 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only level 0 is uploaded. GL's default minifying filter wants mipmaps and would leave the
    // texture incomplete, so a filter without them is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
}

FrameFloor::~FrameFloor() {
    const GlKept kept;
    glDeleteTextures(1, &texture_);
}

void FrameFloor::frame() {
    const GlKept kept;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With both matrices at identity the corners from -1 to 1 are clip coordinates, so the quad
    // fills the viewport whatever camera the game has set. Each push is popped in its own matrix
    // mode, and the mode is left at GL_MODELVIEW.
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
    // Waits until the drawing is done, so that measure() times the whole frame and not just the
    // queueing of its commands.
    glFinish();
}

double FrameFloor::measure() {
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) {
        const Clock::time_point start = Clock::now();
        frame();
        times.push_back(millisecondsSince(start));
    }
    // The median of the 60 samples is the one at index 30 after sorting, so a few slow frames
    // hardly move the floor.
    return quantile(times, 0.5);
}

void timeFrames(benchmark::State& state, double floorMs, const std::function<void()>& frame) {
    std::vector<double> times, threadTimes;
    // These run before the benchmark loop, so they enter neither the library's timing nor the two
    // vectors.
    for (int i = 0; i < 5; ++i) frame();  // warm caches and the rasteriser's queue
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // The thread clock is read inside the wall clock's span: started after it and stopped
        // before it. The cost of reading it falls into the wall time.
        const double threadStart = threadMilliseconds();
        frame();
        threadTimes.push_back(threadMilliseconds() - threadStart);
        times.push_back(millisecondsSince(start));
    }
    const double median = quantile(times, 0.5);
    const double p95 = quantile(times, 0.95);
    state.counters["floor_ms"] = floorMs;
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    // Frame cost as a multiple of the floor: a median of 5 ms over a floor of 2 ms gives 2.5. A
    // floor or median of zero reports 0 instead of dividing by it.
    state.counters["x_floor"] = floorMs > 0.0 ? median / floorMs : 0.0;
    state.counters["p95_x_median"] = median > 0.0 ? p95 / median : 0.0;
    state.counters["thread_ms"] = quantile(threadTimes, 0.5);
}

}  // namespace frametiming
