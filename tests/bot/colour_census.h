// SPDX-License-Identifier: GPL-3.0-or-later
// How often each colour has been seen in a world: a count per colour cell
// of 16 levels a channel. The new player's bot fills it while it looks
// around at the start of a world, so that later a colour it has hardly
// ever seen (a monster's skin among the ground and the sky) stands out.
// It counts colours only; where they were seen it does not keep.
#pragma once

#include <array>
#include <cstdint>

#include "bot/frame_view.h"

class ColourCensus {
public:
    void clear();
    void add(const Rgb& c) {
        ++cells_[cell(c)];
        ++total_;
    }
    // Seen in fewer than this share of all the colours counted.
    bool rare(const Rgb& c, float share = 0.0004f) const {
        return total_ > 0 && static_cast<float>(cells_[cell(c)]) < share * static_cast<float>(total_);
    }
    long total() const { return total_; }

private:
    static int cell(const Rgb& c) { return (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4); }
    std::array<std::uint32_t, 4096> cells_{};
    long total_ = 0;
};
