// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/reverb.h"

namespace gen {

namespace {

// Delay lengths in samples at 44.1 kHz; the right channel adds a spread.
const int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const int kAllpassTuning[] = {556, 441, 341, 225};
const int kStereoSpread = 23;

// At 22050 Hz a length of 1116 becomes 558. The minimum of 1 keeps the line non-empty, since
// process() reads it before checking the position.
std::size_t scaled(int samples, int rate) {
    const std::size_t n = static_cast<std::size_t>(samples * static_cast<double>(rate) / 44100.0);
    return n < 1 ? 1 : n;
}

}  // namespace

// For a roomSize of 0..1 the feedback runs from 0.7 to 0.98; it must stay below 1 or the combs
// would never die away.
Reverb::Reverb(int rate, float roomSize, float damping) : feedback_(0.7f + 0.28f * roomSize), damp_(damping * 0.4f) {
    for (int c = 0; c < 2; ++c) {
        const int spread = c == 0 ? 0 : kStereoSpread;
        for (int t : kCombTuning) {
            Comb comb;
            comb.line.assign(scaled(t + spread, rate), 0.0f);
            combs_[c].push_back(comb);
        }
        for (int t : kAllpassTuning) {
            Allpass ap;
            ap.line.assign(scaled(t + spread, rate), 0.0f);
            allpasses_[c].push_back(ap);
        }
    }
}

// Line contents and positions persist between calls, so a tail carries on into the next one. Input
// and output must be separate buffers: the left pass would otherwise change what the right pass
// reads.
void Reverb::process(const SampleBuffer& input, SampleBuffer& output, float wet) {
    const std::size_t n = input.frames() < output.frames() ? input.frames() : output.frames();
    const float* inL = input.channel(0);
    const float* inR = input.channels() > 1 ? input.channel(1) : input.channel(0);
    const float gain = 0.015f;
    for (int c = 0; c < 2 && c < output.channels(); ++c) {
        float* out = output.channel(c);
        for (std::size_t i = 0; i < n; ++i) {
            const float x = (inL[i] + inR[i]) * gain;
            float acc = 0.0f;
            for (Comb& comb : combs_[c]) {
                const float y = comb.line[comb.pos];
                // A one-pole lowpass inside the loop makes high frequencies lose more on each trip
                // than low ones.
                comb.store = y * (1.0f - damp_) + comb.store * damp_;
                comb.line[comb.pos] = x + comb.store * feedback_;
                if (++comb.pos == comb.line.size()) comb.pos = 0;
                acc += y;
            }
            for (Allpass& ap : allpasses_[c]) {
                const float b = ap.line[ap.pos];
                // The line must be fed before acc is replaced below, because it stores this
                // stage's input, not its output.
                ap.line[ap.pos] = acc + b * 0.5f;
                if (++ap.pos == ap.line.size()) ap.pos = 0;
                acc = b - acc;
            }
            out[i] += acc * wet;
        }
    }
}

}  // namespace gen
