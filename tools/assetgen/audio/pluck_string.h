// SPDX-License-Identifier: GPL-3.0-or-later
// Plucked string (Karplus-Strong): a noise burst circulating in a tuned,
// slightly damped delay line; bright at first, mellowing as it rings.
#pragma once

#include <vector>

#include "kit/rng.h"

namespace gen {

class PluckString {
public:
    // brightness 0..1; decaySeconds is the time to fall by 60 dB.
    PluckString(double rate, double freq, float brightness, float decaySeconds, Rng& rng);
    float next();
    // Damps the string (a finger on it): it dies away within about `seconds`.
    void mute(float seconds);

private:
    std::vector<float> line_;
    std::size_t write_ = 0;
    double delay_;
    float bright_;
    float loss_;
    float prev_ = 0.0f;
    double freq_;
};

}  // namespace gen
