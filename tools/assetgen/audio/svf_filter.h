// SPDX-License-Identifier: GPL-3.0-or-later
// State-variable filter (trapezoidal integration), stable under fast
// cutoff changes, with low-, band- and high-pass outputs.
#pragma once

namespace gen {

class SvfFilter {
public:
    enum class Mode { Lowpass, Bandpass, Highpass };
    SvfFilter() = default;
    SvfFilter(Mode mode, double rate);
    // Cutoff in Hz (kept below the Nyquist frequency), resonance as Q.
    void set(double cutoff, double q);
    float process(float x);

private:
    Mode mode_ = Mode::Lowpass;
    double rate_ = 22050.0;
    double k_ = 1.4142, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

}  // namespace gen
