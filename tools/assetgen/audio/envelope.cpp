// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/envelope.h"

#include <cmath>

namespace gen {

namespace {

// Per-sample factor that takes a level down by 60 dB in `seconds`.
float fallFactor(float seconds, double rate) {
    // A zero time gives factor 0, which jumps to the target in one step and avoids dividing by
    // zero below.
    if (seconds <= 0.0f) return 0.0f;
    // Multiplying by this seconds * rate times gives 0.001: for 0.1 s at 44100 Hz, 4410 steps of
    // about 0.9984.
    return static_cast<float>(std::pow(0.001, 1.0 / (seconds * rate)));
}

}  // namespace

Envelope::Envelope(const Adsr& shape, double rate)
    : shape_(shape),
      attackStep_(shape.attack > 0.0f ? static_cast<float>(1.0 / (shape.attack * rate)) : 1.0f),
      decayMul_(fallFactor(shape.decay, rate)),
      releaseMul_(fallFactor(shape.release, rate)) {}

float Envelope::next() {
    switch (stage_) {
    case Stage::Attack:
        value_ += attackStep_;
        if (value_ >= 1.0f) {
            value_ = 1.0f;
            stage_ = Stage::Decay;
        }
        break;
    case Stage::Decay:
        // The gap to the sustain level shrinks by a fixed factor; this stage lasts until release()
        // is called.
        value_ = shape_.sustain + (value_ - shape_.sustain) * decayMul_;
        break;
    case Stage::Release:
        // Release starts from the current value, so letting go during the attack causes no jump.
        value_ *= releaseMul_;
        if (value_ < 3e-4f) {  // about -70 dB: inaudible under anything else
            value_ = 0.0f;
            stage_ = Stage::Done;
        }
        break;
    case Stage::Done:
        break;
    }
    return value_;
}

void Envelope::release() {
    if (stage_ != Stage::Done) stage_ = Stage::Release;
}

}  // namespace gen
