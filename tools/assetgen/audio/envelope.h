// SPDX-License-Identifier: GPL-3.0-or-later
// Attack-decay-sustain-release envelope: linear attack, exponential decay
// and release (times are to about -60 dB for the exponential stages).
#pragma once

namespace gen {

struct Adsr {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.1f;
};

class Envelope {
public:
    Envelope(const Adsr& shape, double rate);
    float next();
    void release();
    bool finished() const { return stage_ == Stage::Done; }

private:
    enum class Stage { Attack, Decay, Release, Done };
    Adsr shape_;
    Stage stage_ = Stage::Attack;
    float value_ = 0.0f;
    float attackStep_;
    float decayMul_;
    float releaseMul_;
};

}  // namespace gen
