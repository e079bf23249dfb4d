// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/svf_filter.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Filters one sample at a time through two integrator states that feed all three outputs. set()
// replaces the coefficients but keeps the states, so the cutoff can move in the middle of a
// signal.
SvfFilter::SvfFilter(Mode mode, double rate) : mode_(mode), rate_(rate) { set(1000.0, 0.7071); }

void SvfFilter::set(double cutoff, double q) {
    // The tangent below grows without bound towards half the rate; at 22050 Hz the cutoff stops at
    // 9922.5 Hz.
    const double fc = std::clamp(cutoff, 10.0, rate_ * 0.45);
    const double g = std::tan(3.141592653589793 * fc / rate_);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

float SvfFilter::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
    case Mode::Lowpass:
        return static_cast<float>(v2);
    case Mode::Bandpass:
        return static_cast<float>(v1);
    case Mode::Highpass:
        return static_cast<float>(x - k_ * v1 - v2);
    }
    return 0.0f;
}

}  // namespace gen
