// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/hi_res_timer.h"

#include "platform/platform.h"

namespace hiResTimerState {
// Turns performance counter readings into the seconds between calls. init must come first, as it
// sets the tick rate and the start reading. The previous reading is shared by the whole program,
// so two timers would shorten each other's intervals.
std::int64_t previousCount = 0;
bool firstCall = true;
void reset() {
    previousCount = 0;
    firstCall = true;
}
}  // namespace hiResTimerState

bool HiResTimer::init() {
    if (!platform::queryPerformanceFrequency(&ticksPerSecond)) return false;
    platform::queryPerformanceCounter(&startCount);
    return true;
}

float HiResTimer::getElapsedSeconds() {
    if (hiResTimerState::firstCall) {
        hiResTimerState::previousCount = startCount;
        hiResTimerState::firstCall = false;
    }
    std::int64_t now = 0;
    platform::queryPerformanceCounter(&now);
    // Without a counter there is no frequency to divide by: no time passes.
    double seconds = ticksPerSecond > 0 ? static_cast<double>(now - hiResTimerState::previousCount) /
                                              static_cast<double>(ticksPerSecond)
                                        : 0.0;
    hiResTimerState::previousCount = now;
    // Divided as doubles and narrowed last: 250000 ticks at 10000000 a second give 0.025.
    return static_cast<float>(seconds);
}
