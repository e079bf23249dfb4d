// SPDX-License-Identifier: GPL-3.0-or-later
// Stereo room reverb: parallel damped comb filters into series all-passes
// per channel, with slightly different delays left and right for width.
#pragma once

#include <vector>

#include "audio/sample_buffer.h"

namespace gen {

class Reverb {
public:
    // roomSize 0..1 (longer tail when larger), damping 0..1 (darker when larger).
    Reverb(int rate, float roomSize, float damping);
    // Adds the reverberated `input` (mono or stereo) to `output` (stereo), scaled by `wet`.
    void process(const SampleBuffer& input, SampleBuffer& output, float wet);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t pos = 0;
        float store = 0.0f;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t pos = 0;
    };
    float feedback_;
    float damp_;
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

}  // namespace gen
