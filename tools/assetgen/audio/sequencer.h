// SPDX-License-Identifier: GPL-3.0-or-later
// A small sequencer: tracks of synthesised instruments and a drum bus,
// placed on a beat grid, rendered with reverb into a seamless loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/drum_kit.h"
#include "audio/harmony.h"
#include "audio/patch.h"
#include "audio/sample_buffer.h"
#include "kit/rng.h"

namespace gen {

class Sequencer {
public:
    struct ChordSpan {
        double beat;
        double beats;
        Harmony::Chord chord;
    };

    // A loop of `bars` bars; notes may ring past its end (up to `tailSeconds`)
    // and are wrapped round onto its start.
    Sequencer(int rate, double bpm, int beatsPerBar, int bars, std::uint64_t seed, double tailSeconds = 6.0);

    double beatsPerBar() const { return beatsPerBar_; }
    double totalBeats() const { return beatsPerBar_ * bars_; }
    double seconds(double beats) const { return beats * 60.0 / bpm_; }

    int addTrack(const Patch& patch, float gain, float pan, float reverbSend);
    void setDrums(float gain, float reverbSend);
    // Timing and loudness are loosened a little, as a player would.
    void note(int track, double beat, double beats, int note, float velocity, float panOffset = 0.0f);
    void chord(int track, double beat, double beats, const std::vector<int>& notes, float velocity,
               double strumBeats = 0.0);
    // Plays a line written as "E5:1 F#5:0.5 G5 r:2 ...": a note name or "r"
    // for a rest, with an optional length in beats that holds until changed.
    // A trailing "~" on a length ties the note into the next (legato).
    // Returns the beat after the line.
    double melody(int track, double beat, const std::string& text, float velocity, int transpose = 0);
    void hit(Drum drum, double beat, float velocity, float pan = 0.0f, float pitch = 0.0f);

    // "Dm | Bb | C D | A": one entry per bar, chords in a bar share it evenly.
    std::vector<ChordSpan> progression(double startBeat, const std::string& bars) const;

    // Mixes in the reverb, wraps the tail and sets the level.
    // `knee` and `ceiling` bound the peaks (see SampleBuffer::master).
    SampleBuffer render(float room, float damping, float wet, float targetRms, float knee = 0.55f,
                        float ceiling = 0.87f);

private:
    struct Track {
        Patch patch;
        float gain;
        float pan;
        float send;
    };
    std::size_t frameOf(double beat, float jitterSeconds);
    void place(const std::vector<float>& block, std::size_t frame, float gain, float pan, float send);

    int rate_;
    double bpm_;
    double beatsPerBar_;
    int bars_;
    std::size_t loopFrames_;
    Rng rng_;
    std::vector<Track> tracks_;
    float drumGain_ = 1.0f;
    float drumSend_ = 0.1f;
    DrumKit drums_;
    SampleBuffer dry_;
    SampleBuffer send_;
};

}  // namespace gen
