// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/pluck_string.h"

#include <algorithm>
#include <cmath>

namespace gen {

PluckString::PluckString(double rate, double freq, float brightness, float decaySeconds, Rng& rng)
    : bright_(std::clamp(brightness, 0.0f, 1.0f)), freq_(freq) {
    // The averaging in the loop delays by (1 - brightness) / 2 samples: take it off the line.
    delay_ = std::max(2.0, rate / freq - (1.0 - bright_) * 0.5);
    const std::size_t size = static_cast<std::size_t>(std::ceil(delay_)) + 2;
    line_.assign(size, 0.0f);
    // Excitation: one period of noise, softened more for a darker pluck.
    const float smooth = 0.15f + 0.8f * (1.0f - bright_);
    float lp = 0.0f, mean = 0.0f;
    const std::size_t period = static_cast<std::size_t>(delay_);
    for (std::size_t i = 0; i < period; ++i) {
        const float n = rng.range(-1.0f, 1.0f);
        lp += (n - lp) * (1.0f - smooth);
        line_[i] = lp;
        mean += lp;
    }
    mean /= static_cast<float>(std::max<std::size_t>(period, 1));
    float top = 1e-6f;
    for (std::size_t i = 0; i < period; ++i) {
        line_[i] -= mean;
        top = std::max(top, std::fabs(line_[i]));
    }
    for (std::size_t i = 0; i < period; ++i) line_[i] /= top;
    write_ = period;
    mute(decaySeconds);
}

void PluckString::mute(float seconds) {
    // Loss per trip round the loop for a fall of 60 dB in `seconds`.
    const double trips = std::max(0.01, static_cast<double>(seconds)) * freq_;
    loss_ = static_cast<float>(std::pow(0.001, 1.0 / trips));
}

float PluckString::next() {
    const std::size_t size = line_.size();
    double readPos = static_cast<double>(write_) - delay_;
    while (readPos < 0.0) readPos += static_cast<double>(size);
    const std::size_t whole = static_cast<std::size_t>(readPos);
    const float frac = static_cast<float>(readPos - static_cast<double>(whole));
    const std::size_t i0 = whole < size ? whole : whole - size;
    const std::size_t i1 = i0 + 1 < size ? i0 + 1 : 0;
    const float out = line_[i0] + (line_[i1] - line_[i0]) * frac;
    const float filtered = bright_ * out + (1.0f - bright_) * 0.5f * (out + prev_);
    prev_ = out;
    line_[write_] = filtered * loss_;
    if (++write_ == size) write_ = 0;
    return out;
}

}  // namespace gen
