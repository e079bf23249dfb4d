// SPDX-License-Identifier: GPL-3.0-or-later
// Renders one note of a patch into a mono block.
#pragma once

#include <vector>

#include "audio/patch.h"
#include "kit/rng.h"

namespace gen {

class Voice {
public:
    Voice(const Patch& patch, int rate);
    // A note at `freq` Hz held for `seconds`, then released; velocity 0..1.
    // The block runs until the release has faded out.
    std::vector<float> render(double freq, double seconds, float velocity, Rng& rng) const;

private:
    Patch patch_;
    int rate_;
};

}  // namespace gen
