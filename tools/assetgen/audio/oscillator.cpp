// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/oscillator.h"

#include <cmath>
#include <vector>

namespace gen {

namespace {

// Turns a phase measured in cycles into waveform samples. Each call to next() derives a phase step
// from the frequency it is given, shapes the current phase, then advances it, so a changing
// frequency bends the pitch without a jump in phase. The sine comes from one table shared by all
// oscillators, while saw and pulse smooth their jumps with polyBlep.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

std::vector<float> makeSineTable() {
    // The extra last entry lets sineOf read t[i + 1] when i is 4095.
    std::vector<float> t(kTableSize + 1);
    for (int i = 0; i <= kTableSize; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(6.283185307179586 * i / kTableSize));
    return t;
}

const std::vector<float> kSine = makeSineTable();

// Fractional part without a library call (floor is not inlined on plain x86-64).
inline double wrap(double x) {
    long long i = static_cast<long long>(x);
    // The cast truncates towards zero, so negatives step down once more: -0.25 gives i = -1 and a
    // result of 0.75.
    if (x < static_cast<double>(i)) --i;
    return x - static_cast<double>(i);
}

// Correction that removes most of the aliasing of a jump at phase 0.
double polyBlep(double t, double dt) {
    // Within one step after the jump the result rises from -1 to 0; a saw at t = 0 becomes -1 + 1
    // = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float sineOf(double cycles) {
    const double pos = wrap(cycles) * kTableSize;
    const int i = static_cast<int>(pos);
    const float frac = static_cast<float>(pos - i);
    const float* t = kSine.data();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

Oscillator::Oscillator(Wave wave, double rate, float pulseWidth)
    : wave_(wave), invRate_(1.0 / rate), width_(pulseWidth) {}

void Oscillator::setPhase(double cycles) { phase_ = wrap(cycles); }

float Oscillator::next(double freq) {
    const double dt = freq * invRate_;
    const double t = phase_;
    double v = 0.0;
    switch (wave_) {
    case Wave::Sine:
        v = sineOf(t);
        break;
    case Wave::Triangle:
        v = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        break;
    case Wave::Saw:
        v = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Wave::Square:
    case Wave::Pulse: {
        const double w = wave_ == Wave::Square ? 0.5 : width_;
        v = t < w ? 1.0 : -1.0;
        v += polyBlep(t, dt);
        // Shifts the phase so the falling edge at t = w lands on 0, where polyBlep expects a jump.
        v -= polyBlep(wrap(t + 1.0 - w), dt);
        v -= 2.0 * w - 1.0;  // a narrow pulse is lopsided: keep it centred on zero
        break;
    }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ = wrap(phase_);
    return static_cast<float>(v);
}

}  // namespace gen
