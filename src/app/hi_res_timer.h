// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the seconds between two frames with the performance counter.
#pragma once

#include <cstdint>

class HiResTimer {
public:
    // False when the platform has no performance counter.
    bool init();
    // Seconds since the previous call in the program (the first: since init).
    float getElapsedSeconds();

    std::int64_t startCount = 0;
    std::int64_t ticksPerSecond = 0;
};

// The counter reading of the previous frame, one for the whole program.
namespace hiResTimerState {
extern std::int64_t previousCount;
extern bool firstCall;
// Forgets the previous reading, as at program start (for tests).
void reset();
}  // namespace hiResTimerState
