// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/random.h"

// The classic multiplier and increment of a 32-bit LCG whose bits 16..30 are
// handed out; the state starts at 1, as an unseeded generator does.
std::uint32_t Random::state_ = 1u;

int Random::next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
}

std::uint32_t Random::state() { return state_; }

void Random::setState(std::uint32_t value) { state_ = value; }
