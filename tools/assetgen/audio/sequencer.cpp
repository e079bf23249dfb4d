// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sequencer.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "audio/reverb.h"
#include "audio/voice.h"

namespace gen {

// Builds a stereo loop from notes and drum hits on a beat grid. A note or hit becomes a mono
// block, gets a slightly shifted start frame and is summed into the dry buffer and, scaled down,
// into the reverb send; both buffers hold the loop plus a tail. render() then works on the dry
// buffer in place, so it belongs once, after the last note. Timing, loudness and the voices draw
// from one seeded generator, so changing the order of calls changes the sound.
Sequencer::Sequencer(int rate, double bpm, int beatsPerBar, int bars, std::uint64_t seed, double tailSeconds)
    : rate_(rate),
      bpm_(bpm),
      beatsPerBar_(beatsPerBar),
      bars_(bars),
      loopFrames_(static_cast<std::size_t>(std::llround(beatsPerBar * bars * 60.0 / bpm * rate))),
      rng_(seed),
      drums_(rate),
      dry_(rate, 2, loopFrames_ + static_cast<std::size_t>(tailSeconds * rate)),
      send_(rate, 2, loopFrames_ + static_cast<std::size_t>(tailSeconds * rate)) {}

// The returned index is the `track` argument of note(), chord() and melody(); it stays valid
// because tracks are only appended.
int Sequencer::addTrack(const Patch& patch, float gain, float pan, float reverbSend) {
    tracks_.push_back({patch, gain, pan, reverbSend});
    return static_cast<int>(tracks_.size()) - 1;
}

// hit() reads both values when it is called, so this affects later hits only.
void Sequencer::setDrums(float gain, float reverbSend) {
    drumGain_ = gain;
    drumSend_ = reverbSend;
}

std::size_t Sequencer::frameOf(double beat, float jitterSeconds) {
    // Wrap into the loop, so a pickup written before beat 0 or a line that
    // runs past the end lands where the loop plays it.
    const double total = totalBeats();
    // fmod keeps the sign of `beat`: in a 32-beat loop, beat -1 stays -1 and the next line makes
    // it 31.
    double b = std::fmod(beat, total);
    if (b < 0.0) b += total;
    const double jitter = rng_.range(-jitterSeconds, jitterSeconds);
    double s = seconds(b) + jitter;
    // Jitter can pull a note on beat 0 in front of the loop; it then moves to the loop's end. The
    // modulo below handles the opposite case.
    if (s < 0.0) s += seconds(total);
    return static_cast<std::size_t>(s * rate_) % loopFrames_;
}

void Sequencer::place(const std::vector<float>& block, std::size_t frame, float gain, float pan, float send) {
    float l, r;
    panGains(pan, l, r);
    dry_.mixMono(frame, block, l * gain, r * gain);
    if (send > 0.0f) send_.mixMono(frame, block, l * gain * send, r * gain * send);
    // A block longer than the room left in the buffer continues at the start.
    const std::size_t room = dry_.frames() - frame;
    // mixMono() has dropped what did not fit. The rest goes where folding would have put it: with
    // a loop of 100 frames and a tail of 30, frame 130 folds onto frame 30. Further rounds have a
    // whole loop of room, so the recursion ends.
    if (block.size() > room) {
        std::vector<float> rest(block.begin() + static_cast<std::ptrdiff_t>(room), block.end());
        place(rest, dry_.frames() - loopFrames_, gain, pan, send);
    }
}

void Sequencer::note(int track, double beat, double beats, int note, float velocity, float panOffset) {
    // Bad tracks and negative notes return before a random number is drawn, so they leave the
    // other notes unchanged.
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || note < 0) return;
    const Track& t = tracks_[static_cast<std::size_t>(track)];
    const float vel = std::fmin(1.0f, velocity * rng_.range(0.93f, 1.05f));
    const std::size_t frame = frameOf(beat, 0.006f);
    Voice voice(t.patch, rate_);
    const std::vector<float> block = voice.render(Harmony::frequency(note), seconds(beats), vel, rng_);
    place(block, frame, t.gain, t.pan + panOffset, t.send);
}

void Sequencer::chord(int track, double beat, double beats, const std::vector<int>& notes, float velocity,
                      double strumBeats) {
    // Strummed notes start later but are shortened by the same offset, so they end together. They
    // are also spread across the stereo field: three notes get pan offsets of -0.25, 0 and 0.25.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double offset = strumBeats * static_cast<double>(i);
        const float spread =
            notes.size() > 1 ? 0.5f * (static_cast<float>(i) / static_cast<float>(notes.size() - 1) - 0.5f) : 0.0f;
        note(track, beat + offset, beats - offset, notes[i], velocity, spread);
    }
}

double Sequencer::melody(int track, double beat, const std::string& text, float velocity, int transpose) {
    std::istringstream in(text);
    std::string token;
    double length = 1.0;
    while (in >> token) {
        if (token == "|") continue;  // bar lines are for the reader
        std::string name = token;
        // The tie is reset for the next token, while `length` carries over until a token sets a
        // new one.
        bool tie = false;
        const std::size_t colon = token.find(':');
        if (colon != std::string::npos) {
            name = token.substr(0, colon);
            std::string len = token.substr(colon + 1);
            if (!len.empty() && len.back() == '~') {
                tie = true;
                len.pop_back();
            }
            length = std::atof(len.c_str());
        }
        if (name != "r") {
            const int n = Harmony::noteNumber(name);
            // Detached notes leave a little air; tied ones overlap the next.
            const double held = tie ? length + 0.05 : length * 0.92;
            // Phrasing: a little weight on the bar's first note, less off the beat.
            const double inBar = std::fmod(beat, beatsPerBar_);
            const double offBeat = inBar - std::floor(inBar);
            // In 4/4, beat 4 gets 1.08, beat 5 gets 1.0 and beat 5.5 gets 0.92.
            const float accent = inBar < 1e-6 ? 1.08f : offBeat < 1e-6 ? 1.0f : 0.92f;
            // A name without a valid note number is silent but still takes up its length, so the
            // rest of the line keeps its place.
            if (n >= 0) note(track, beat, held, n + transpose, velocity * accent);
        }
        beat += length;
    }
    return beat;
}

void Sequencer::hit(Drum drum, double beat, float velocity, float pan, float pitch) {
    const std::size_t frame = frameOf(beat, 0.003f);  // drummers keep tighter time
    const float vel = std::fmin(1.0f, velocity * rng_.range(0.9f, 1.05f));
    const std::vector<float> block = drums_.render(drum, vel, pitch, rng_);
    place(block, frame, drumGain_, pan, drumSend_);
}

std::vector<Sequencer::ChordSpan> Sequencer::progression(double startBeat, const std::string& bars) const {
    std::vector<ChordSpan> out;
    std::istringstream in(bars);
    std::string bar;
    double beat = startBeat;
    while (std::getline(in, bar, '|')) {
        std::istringstream words(bar);
        std::vector<std::string> symbols;
        std::string w;
        while (words >> w) symbols.push_back(w);
        // Empty entries do not advance the beat, so a leading or trailing "|" adds no bar.
        if (symbols.empty()) continue;
        const double each = beatsPerBar_ / static_cast<double>(symbols.size());
        for (const std::string& s : symbols) {
            out.push_back({beat, each, Harmony::chord(s)});
            beat += each;
        }
    }
    return out;
}

SampleBuffer Sequencer::render(float room, float damping, float wet, float targetRms, float knee, float ceiling) {
    Reverb reverb(rate_, room, damping);
    // The reverb comes before the fold so that its tail wraps as well, and the level is set last
    // because folding adds signal to the start.
    reverb.process(send_, dry_, wet);
    dry_.foldTail(loopFrames_);
    dry_.master(targetRms, knee, ceiling);
    return dry_;
}

}  // namespace gen
