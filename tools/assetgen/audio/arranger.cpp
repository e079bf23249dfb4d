// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/arranger.h"

#include <algorithm>

namespace gen {

// Turns chord spans and step strings into timed notes and drum hits on the shared sequencer;
// nothing is rendered here. The three chord methods walk the spans in the order given and take
// their pitches from Harmony, while the drum method works from bar numbers alone. Times are in
// beats, and the object keeps no state between calls, so parts can be layered in separate calls.
void Arranger::hold(int track, const Spans& spans, int center, int count, float velocity, double strum) {
    for (const auto& s : spans)
        seq_.chord(track, s.beat, s.beats, Harmony::voicing(s.chord, center, count), velocity, strum);
}

void Arranger::arpeggio(int track, const Spans& spans, int low, const std::vector<int>& pattern, double step,
                        double ring, float velocity, float accent) {
    // An empty pattern would make the modulo below divide by zero, and a zero step would do the
    // same to the step count.
    if (pattern.empty() || step <= 0.0) return;
    for (const auto& s : spans) {
        int top = 0;
        for (int i : pattern) top = i > top ? i : top;
        const std::vector<int> tones = Harmony::tonesFrom(s.chord, low, top + 1);
        // Adding 0.5 rounds to the nearest step, so 4 beats at 0.25 give 16 even if the division
        // lands just under.
        const int steps = static_cast<int>(s.beats / step + 0.5);
        for (int k = 0; k < steps; ++k) {
            const int idx = pattern[static_cast<std::size_t>(k) % pattern.size()];
            // A negative index, or one past the tones returned, leaves a rest but still takes up
            // its step.
            if (idx < 0 || idx >= static_cast<int>(tones.size())) continue;
            const double beat = s.beat + k * step;
            const bool onBeat = (k * step) - static_cast<int>(k * step) < 1e-6;
            seq_.note(track, beat, ring, tones[static_cast<std::size_t>(idx)], velocity * (onBeat ? accent : 1.0f));
        }
    }
}

void Arranger::bass(int track, const Spans& spans, int low, const std::vector<int>& shape, double step, double ring,
                    float velocity) {
    if (shape.empty() || step <= 0.0) return;
    for (const auto& s : spans) {
        const int root = Harmony::bassNote(s.chord, low);
        const int steps = static_cast<int>(s.beats / step + 0.5);
        for (int k = 0; k < steps; ++k) {
            const int kind = shape[static_cast<std::size_t>(k) % shape.size()];
            if (kind < 0) continue;
            const int n = kind == 0 ? root : kind == 1 ? root + 7 : root + 12;
            // The ring is cut at the span's end so the root doesn't sound into the next chord:
            // with 4 beats, step 1 and ring 1.5, the last note starts at 3 and lasts 1.
            seq_.note(track, s.beat + k * step, std::min(ring, s.beats - k * step), n,
                      velocity * (k == 0 ? 1.0f : 0.85f));
        }
    }
}

void Arranger::groove(Drum drum, int fromBar, int bars, const std::string& steps, double step, float velocity,
                      float pan, float pitch) {
    const double barBeats = seq_.beatsPerBar();
    const int perBar = static_cast<int>(barBeats / step + 0.5);
    for (int bar = 0; bar < bars; ++bar) {
        for (int k = 0; k < perBar && !steps.empty(); ++k) {
            // Counting steps across bars lets a 32-character string at 16 steps a bar fill two
            // bars, then repeat.
            const char c = steps[static_cast<std::size_t>(bar * perBar + k) % steps.size()];
            const float v = c == 'X' ? 1.0f : c == 'x' ? 0.72f : c == 'o' ? 0.45f : 0.0f;
            if (v > 0.0f) seq_.hit(drum, (fromBar + bar) * barBeats + k * step, velocity * v, pan, pitch);
        }
    }
}

}  // namespace gen
