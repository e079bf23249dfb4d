// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide pseudo-random generator: integers from 0 to 32767.
// It is never seeded, so every run draws the same sequence, and it is our
// own linear congruential generator so that the sequence is the same on
// every platform and compiler (the C library's rand() differs between them).
#pragma once

#include <cstdint>

class Random {
public:
    static constexpr int MAX = 32767;

    // The next number of the sequence, 0 to MAX.
    static int next();

    // The generator's internal state. The game never touches it; tests use
    // it to save and restore the sequence around code that draws numbers.
    static std::uint32_t state();
    static void setState(std::uint32_t value);

private:
    static std::uint32_t state_;
};
