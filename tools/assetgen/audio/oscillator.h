// SPDX-License-Identifier: GPL-3.0-or-later
// Band-limited oscillators (polyBLEP saw and pulse, naive triangle, table
// sine) driven by a frequency per sample, so vibrato and glides are free.
#pragma once

namespace gen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// Sine of a phase given in cycles (any value), from a shared table.
float sineOf(double cycles);

class Oscillator {
public:
    Oscillator() = default;
    Oscillator(Wave wave, double rate, float pulseWidth = 0.5f);
    void setPhase(double cycles);
    // The next sample at `freq` Hz, in -1..1.
    float next(double freq);

private:
    Wave wave_ = Wave::Sine;
    double invRate_ = 1.0 / 22050.0;
    double phase_ = 0.0;
    float width_ = 0.5f;
};

}  // namespace gen
