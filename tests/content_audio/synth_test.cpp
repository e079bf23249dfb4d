// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's music is written as note names and chord symbols and played
// by synthesised instruments: wrong parsing or tuning would go unheard by the
// file checks, so both are checked here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/harmony.h"
#include "audio/instruments.h"
#include "audio/voice.h"
#include "kit/rng.h"

namespace {

using gen::Harmony;

TEST(SynthHarmony, NoteNames) {
    const struct {
        const char* name;
        int note;
    } cases[] = {{"C4", 60},   {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"B3", 59}, {"Cb4", 59}, {"E-1", 4},
                 {"C10", 132}, {"", -1},   {"H4", -1},  {"C", -1},   {"C#", -1}, {"A4x", -1}};
    for (const auto& c : cases) EXPECT_EQ(Harmony::noteNumber(c.name), c.note) << '"' << c.name << '"';
    EXPECT_NEAR(Harmony::frequency(69), 440.0, 1e-9);
    EXPECT_NEAR(Harmony::frequency(57), 220.0, 1e-9);
}

TEST(SynthHarmony, ChordSymbolsAndVoicings) {
    const struct {
        const char* symbol;
        int root;
        int bass;
        std::vector<int> intervals;
    } cases[] = {{"Am", 9, 9, {0, 3, 7}},      {"F", 5, 5, {0, 4, 7}},      {"G7", 7, 7, {0, 4, 7, 10}},
                 {"Am7", 9, 9, {0, 3, 7, 10}}, {"Bdim", 11, 11, {0, 3, 6}}, {"Csus4", 0, 0, {0, 5, 7}},
                 {"C/E", 0, 4, {0, 4, 7}},     {"Bb", 10, 10, {0, 4, 7}},   {"F#m", 6, 6, {0, 3, 7}}};
    for (const auto& c : cases) {
        const auto chord = Harmony::chord(c.symbol);
        EXPECT_EQ(chord.root, c.root) << c.symbol;
        EXPECT_EQ(chord.bass, c.bass) << c.symbol;
        EXPECT_EQ(chord.intervals, c.intervals) << c.symbol;
    }
    // Closest chord tones to the centre, in order.
    EXPECT_EQ(Harmony::voicing(Harmony::chord("Dm"), 62, 3), (std::vector<int>{57, 62, 65}));
    // Broken chords of a slash chord start on its bass.
    EXPECT_EQ(Harmony::tonesFrom(Harmony::chord("C/E"), 40, 4), (std::vector<int>{40, 43, 48, 52}));
    EXPECT_EQ(Harmony::tonesFrom(Harmony::chord("Em"), 40, 4), (std::vector<int>{40, 43, 47, 52}));
    EXPECT_EQ(Harmony::bassNote(Harmony::chord("G"), 40), 43);
}

// Fundamental of a block by autocorrelation around the expected period.
double measuredPitch(const std::vector<float>& s, int rate, double expected, double from) {
    const std::size_t start = static_cast<std::size_t>(from * rate), len = static_cast<std::size_t>(rate / 5);
    const int lo = static_cast<int>(rate / expected * 0.85), hi = static_cast<int>(rate / expected * 1.15) + 1;
    std::vector<double> r(static_cast<std::size_t>(hi - lo + 3));
    int best = lo;
    for (int lag = lo - 1; lag <= hi + 1; ++lag) {
        double acc = 0.0;
        for (std::size_t i = start; i < start + len; ++i) acc += s[i] * s[i + static_cast<std::size_t>(lag)];
        r[static_cast<std::size_t>(lag - lo + 1)] = acc;
        if (lag >= lo && lag <= hi && acc > r[static_cast<std::size_t>(best - lo + 1)]) best = lag;
    }
    const double a = r[static_cast<std::size_t>(best - lo)], b = r[static_cast<std::size_t>(best - lo + 1)],
                 c = r[static_cast<std::size_t>(best - lo + 2)];
    return rate / (best + 0.5 * (a - c) / (a - 2.0 * b + c));
}

TEST(SynthInstruments, PlayInTune) {
    // The plucked strings tune a delay line, the others an oscillator; both must
    // land within a few cents across the range, at the rate the music uses.
    const int rate = 22050;
    const std::vector<const char*> melodic = {"E3", "A3", "A4", "E5", "D6"};
    const std::vector<const char*> low = {"E1", "A1", "E2", "A2", "D3"};
    const struct {
        const char* name;
        gen::Patch patch;
        const std::vector<const char*>& notes;
        double lowest;  // the lowest partial, as a multiple of the note (a sub-octave layer gives 0.5)
    } patches[] = {{"harp", gen::Instruments::harp(), melodic, 1.0},
                   {"lute", gen::Instruments::lute(), melodic, 1.0},
                   {"flute", gen::Instruments::flute(), melodic, 1.0},
                   {"brass", gen::Instruments::brass(), melodic, 1.0},
                   {"electricPiano", gen::Instruments::electricPiano(), melodic, 1.0},
                   {"marimba", gen::Instruments::marimba(), melodic, 1.0},
                   {"pluckBass", gen::Instruments::pluckBass(), low, 1.0},
                   {"synthBass", gen::Instruments::synthBass(), low, 0.5}};
    gen::Rng rng(7);
    for (const auto& p : patches) {
        for (const char* name : p.notes) {
            const double f = Harmony::frequency(Harmony::noteNumber(name));
            const auto block = gen::Voice(p.patch, rate).render(f, 1.0, 0.8f, rng);
            ASSERT_GT(block.size(), static_cast<std::size_t>(rate / 2)) << p.name;
            const double period = f * p.lowest;
            const double cents = 1200.0 * std::log2(measuredPitch(block, rate, period, 0.25) / period);
            EXPECT_LT(std::fabs(cents), 8.0) << p.name << ' ' << name << " is " << cents << " cents off";
        }
    }
}

}  // namespace
