// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesised percussion: each hit is rendered as a mono block.
#pragma once

#include <vector>

#include "kit/rng.h"

namespace gen {

enum class Drum {
    Kick,  // deep electronic-orchestral kick
    Snare,
    HatClosed,
    HatOpen,
    Shaker,
    Tom,      // tuned by `pitch` (Hz)
    Taiko,    // big low drum
    Timpani,  // tuned by `pitch` (Hz)
    Crash,
    Doum,  // hand drum, low stroke
    Tek,   // hand drum, rim stroke
    Rim,
    Gong  // tuned by `pitch` (Hz)
};

class DrumKit {
public:
    explicit DrumKit(int rate);
    std::vector<float> render(Drum drum, float velocity, float pitch, Rng& rng) const;

private:
    int rate_;
};

}  // namespace gen
