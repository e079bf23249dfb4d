// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/random.h"

#include <gtest/gtest.h>

// The generator's first draws from its unseeded start are fixed on every
// platform, and every draw lies in 0..32767.
TEST(Random, UnseededSequenceAndRange) {
    const std::uint32_t saved = Random::state();
    Random::setState(1u);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) {
        EXPECT_EQ(Random::next(), value);
    }
    int low = Random::MAX, high = 0;
    for (int i = 0; i < 200000; ++i) {
        const int r = Random::next();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Random::MAX);
        low = r < low ? r : low;
        high = r > high ? r : high;
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, Random::MAX);
    Random::setState(saved);
}
