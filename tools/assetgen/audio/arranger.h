// SPDX-License-Identifier: GPL-3.0-or-later
// Writing help on top of the sequencer: chords held, broken into
// arpeggios, bass lines from the roots, drum grooves written as step strings.
#pragma once

#include <string>
#include <vector>

#include "audio/sequencer.h"

namespace gen {

class Arranger {
public:
    using Spans = std::vector<Sequencer::ChordSpan>;
    explicit Arranger(Sequencer& seq) : seq_(seq) {}

    // Each chord held for its span, `count` notes voiced around `center`.
    void hold(int track, const Spans& spans, int center, int count, float velocity, double strum = 0.0);
    // Each chord broken into notes every `step` beats: `pattern` indexes the
    // chord tones counted up from `low` (0 = lowest); each note rings `ring` beats.
    void arpeggio(int track, const Spans& spans, int low, const std::vector<int>& pattern, double step, double ring,
                  float velocity, float accent = 1.0f);
    // Bass notes every `step` beats on the chord's bass note at or above `low`;
    // `shape` gives, per step, 0 root, 1 fifth above, 2 octave above, -1 rest.
    void bass(int track, const Spans& spans, int low, const std::vector<int>& shape, double step, double ring,
              float velocity);
    // A groove: one character a step of `step` beats ('X' accent, 'x' normal,
    // 'o' soft, '.' nothing), cycled over `bars` bars from bar `fromBar`
    // (a string may span several bars).
    void groove(Drum drum, int fromBar, int bars, const std::string& steps, double step, float velocity,
                float pan = 0.0f, float pitch = 0.0f);

private:
    Sequencer& seq_;
};

}  // namespace gen
