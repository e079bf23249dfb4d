// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/music.h"

#include "audio/arranger.h"
#include "audio/instruments.h"
#include "audio/oscillator.h"
#include "audio/sequencer.h"

namespace gen {

namespace {

// Beat at which a bar (counted from 0) starts in 4/4.
double bar(int b) { return b * 4.0; }

// A slice of a progression: the chords from bar `from` for `count` bars.
Arranger::Spans bars(const Arranger::Spans& all, int from, int count) {
    Arranger::Spans out;
    for (const auto& s : all)
        if (s.beat >= bar(from) - 1e-6 && s.beat < bar(from + count) - 1e-6) out.push_back(s);
    return out;
}

// Tom run down over the last two beats of a bar.
void tomFill(Sequencer& seq, int b, float velocity) {
    const float pitches[] = {200.0f, 170.0f, 140.0f, 120.0f, 100.0f, 85.0f, 75.0f, 65.0f};
    for (int i = 0; i < 8; ++i)
        seq.hit(Drum::Tom, bar(b) + 2.0 + i * 0.25, velocity * (0.7f + 0.04f * i), -0.5f + i * 0.14f, pitches[i]);
}

// Snare roll through a bar, growing louder: 16ths, then 32nds in the last beat.
void snareRoll(Sequencer& seq, int b, float from, float to) {
    int k = 0;
    for (double t = 0.0; t < 4.0 - 1e-9; t += t < 3.0 ? 0.25 : 0.125, ++k) {
        const float v = from + (to - from) * static_cast<float>(t / 4.0);
        seq.hit(Drum::Snare, bar(b) + t, v, 0.1f);
    }
}

}  // namespace

SampleBuffer Music::theme(int rate) {
    // 72 beats a minute, 12 bars: 40 s. A: harp, pad and bells; B: the flute's
    // tune; C: the tune climbs while low strings answer. It ends on the
    // dominant, which leads back into the opening D minor.
    Sequencer seq(rate, 72.0, 4, 12, 0x7E3E01);
    Arranger arr(seq);
    const auto prog = seq.progression(0.0, "Dm | Bb | F | C | Dm | Bb | Gm | A | Bb | C | Gm | A");
    const int pad = seq.addTrack(Instruments::stringPad(), 0.55f, 0.0f, 0.5f);
    const int harp = seq.addTrack(Instruments::harp(), 0.6f, -0.3f, 0.45f);
    const int bassT = seq.addTrack(Instruments::softBass(), 0.55f, 0.0f, 0.1f);
    const int flute = seq.addTrack(Instruments::flute(), 0.75f, 0.15f, 0.45f);
    const int bellT = seq.addTrack(Instruments::bell(), 0.5f, 0.35f, 0.6f);
    const int low = seq.addTrack(Instruments::strings(), 0.55f, -0.2f, 0.45f);

    arr.hold(pad, bars(prog, 0, 4), 62, 3, 0.45f);
    arr.hold(pad, bars(prog, 4, 8), 64, 4, 0.55f);
    arr.arpeggio(harp, prog, 50, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5, 1.6, 0.55f, 1.15f);
    arr.bass(bassT, prog, 38, {0, -1, -1, 1}, 1.0, 2.8, 0.6f);
    seq.melody(bellT, bar(0), "A5:2 F5:2 | D5:4 | C5:2 A4:2 | G4:3 E4:1", 0.6f);
    seq.melody(bellT, bar(8), "r:4 | r:2 E6:2 | r:4 | C#6:2 r:2", 0.35f);
    seq.melody(flute, bar(4),
               "F5:1.5 E5:0.5 D5:1 A4:1 | Bb4:1.5 C5:0.5 D5:2 | G5:1.5 F5:0.5 E5:0.5 D5:0.5 Bb4:1 | C#5:2 E5:1 A4:1 |"
               " D5:1 F5:1 Bb5:1.5 A5:0.5 | G5:1.5 E5:0.5 C5:1 E5:1 | D5:1.5 Bb4:0.5 G4:1 A4:0.5 Bb4:0.5 | A4:3 r:1",
               0.8f);
    seq.melody(low, bar(8), "F4:4~ | E4:4~ | D4:2 Bb3:2 | C#4:2 E4:2", 0.5f);
    return seq.render(0.85f, 0.5f, 1.0f, 0.12f);
}

SampleBuffer Music::town(int rate) {
    // 100 beats a minute, 16 bars: 38.4 s. A (8 bars): the recorder's tune
    // over lute, bass, accordion and hand drums; B (8 bars): the fiddle takes
    // a broader tune, the recorder joins it an octave up for the last four.
    Sequencer seq(rate, 100.0, 4, 16, 0x70A401);
    Arranger arr(seq);
    const auto prog = seq.progression(0.0, "G | Em | C | D | G | Em | C D | G | C | D | Bm | Em | C | D | Am7 | D");
    const int lute = seq.addTrack(Instruments::lute(), 0.6f, -0.35f, 0.3f);
    const int bassT = seq.addTrack(Instruments::pluckBass(), 0.75f, 0.0f, 0.1f);
    const int acc = seq.addTrack(Instruments::accordion(), 0.55f, 0.3f, 0.3f);
    const int rec = seq.addTrack(Instruments::recorder(), 0.8f, 0.1f, 0.35f);
    const int fid = seq.addTrack(Instruments::fiddle(), 0.8f, -0.1f, 0.4f);
    seq.setDrums(0.5f, 0.15f);

    arr.arpeggio(lute, prog, 55, {0, 1, 2, 3, 2, 1, 2, 3}, 0.5, 1.0, 0.55f, 1.2f);
    arr.bass(bassT, prog, 40, {0, -1, 1, -1}, 1.0, 0.9, 0.75f);
    for (const auto& s : prog)
        for (double b = 1.0; b < s.beats; b += 2.0)
            seq.chord(acc, s.beat + b, 0.55, Harmony::voicing(s.chord, 64, 3), 0.5f);
    arr.groove(Drum::Doum, 0, 16, "X.....x.x.......", 0.25, 0.8f, -0.1f);
    arr.groove(Drum::Tek, 0, 16, "....x.....x.X.o.", 0.25, 0.5f, 0.2f);
    arr.groove(Drum::Shaker, 0, 8, "x.o.x.o.x.o.x.o.", 0.25, 0.3f, 0.4f);
    arr.groove(Drum::Shaker, 8, 8, "xoooxoooxoooxooo", 0.25, 0.32f, 0.4f);
    arr.groove(Drum::HatClosed, 8, 8, "....x.......x...", 0.25, 0.25f, -0.4f);

    seq.melody(rec, bar(0),
               "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 | E5:1 G5:0.5 F#5:0.5 E5:1 B4:1 |"
               " C5:0.5 E5:0.5 G5:1 A5:0.5 G5:0.5 E5:1 | F#5:1.5 E5:0.5 D5:2 |"
               " D5:0.5 G5:0.5 B5:1 D6:1 B5:1 | C6:0.5 B5:0.5 A5:0.5 G5:0.5 E5:2 |"
               " E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 F#5:1 | G5:3 r:1",
               0.75f);
    const char* tuneB =
        "E5:2 G5:1 E5:1 | F#5:2 A5:1 F#5:1 | D5:1 F#5:1 B5:1 A5:1 | G5:3 E5:1 |"
        " E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 F#5:1 D5:1.5 E5:0.5 | C5:1 E5:1 G5:1 A5:1 | F#5:2 E5:1 D5:1";
    seq.melody(fid, bar(8), tuneB, 0.8f, -12);
    seq.melody(rec, bar(12),
               "E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 F#5:1 D5:1.5 E5:0.5 | C5:1 E5:1 G5:1 A5:1 | F#5:2 E5:1 D5:1", 0.6f);
    return seq.render(0.6f, 0.45f, 0.8f, 0.13f);
}

SampleBuffer Music::battle(int rate) {
    // 144 beats a minute, 36 bars: 60 s, heard for a whole visit of a world.
    // Intro (4): drums, string ostinato and brass stabs; A (8): the brass
    // tune; B (8): the tune an octave up in strings over brass and choir,
    // driving kick; a quiet middle (12): strings sing over choir and a soft
    // taiko heartbeat; bridge (4): taiko and toms with a snare roll that
    // throws back to the intro.
    Sequencer seq(rate, 144.0, 4, 36, 0xF62001);
    Arranger arr(seq);
    const auto prog =
        seq.progression(0.0,
                        "Em | Em | C | B | Em | C | D | B | Em | C | Am | B | C | D | Em | Em | C | D | B | B |"
                        " Em | C | Am | B | Em | C | D | B | Am | C | B | B | Am | C | B | B");
    const int ost = seq.addTrack(Instruments::staccatoStrings(), 0.6f, -0.25f, 0.25f);
    const int bassT = seq.addTrack(Instruments::synthBass(), 0.6f, 0.0f, 0.05f);
    const int lead = seq.addTrack(Instruments::brass(), 1.0f, 0.1f, 0.35f);
    const int stab = seq.addTrack(Instruments::horn(), 0.6f, 0.25f, 0.3f);
    const int str = seq.addTrack(Instruments::strings(), 0.7f, -0.15f, 0.4f);
    const int ch = seq.addTrack(Instruments::choir(), 0.5f, 0.0f, 0.5f);
    seq.setDrums(0.75f, 0.12f);

    const std::vector<int> ostinato = {0, 0, 2, 0, 3, 0, 2, 1};
    arr.arpeggio(ost, bars(prog, 0, 20), 52, ostinato, 0.25, 0.2, 0.5f, 1.35f);
    arr.arpeggio(ost, bars(prog, 20, 12), 52, ostinato, 0.25, 0.2, 0.2f, 1.35f);
    arr.arpeggio(ost, bars(prog, 32, 4), 52, ostinato, 0.25, 0.2, 0.5f, 1.35f);
    arr.bass(bassT, bars(prog, 0, 20), 40, {0, 0, 2, 0, 0, 2, 0, 1}, 0.5, 0.42, 0.75f);
    arr.bass(bassT, bars(prog, 20, 12), 40, {0, -1, -1, -1, 0, -1, -1, -1}, 0.5, 1.6, 0.4f);
    arr.bass(bassT, bars(prog, 32, 4), 40, {0, 0, 2, 0, 0, 2, 0, 1}, 0.5, 0.42, 0.75f);

    // Intro and bridge: brass stabs on 1, the and of 2, and 4.
    auto stabs = [&](int from, int count) {
        for (const auto& s : bars(prog, from, count)) {
            const auto v = Harmony::voicing(s.chord, 59, 3);
            seq.chord(stab, s.beat, 0.9, v, 0.8f);
            seq.chord(stab, s.beat + 1.5, 0.4, v, 0.65f);
            seq.chord(stab, s.beat + 3.0, 0.9, v, 0.75f);
        }
    };
    stabs(0, 4);
    stabs(32, 4);

    // Drums by section.
    arr.groove(Drum::Kick, 0, 4, "X.......X.x.....", 0.25, 0.9f);
    arr.groove(Drum::Snare, 0, 4, "....X.......X...", 0.25, 0.7f, 0.1f);
    arr.groove(Drum::HatClosed, 0, 4, "x.x.x.x.x.x.x.x.", 0.25, 0.35f, 0.35f);
    arr.groove(Drum::Kick, 4, 8, "X.....x.X.x.....", 0.25, 0.95f);
    arr.groove(Drum::Snare, 4, 8, "....X.......X..o", 0.25, 0.75f, 0.1f);
    arr.groove(Drum::HatClosed, 4, 8, "xoxoxoxoxoxoxoxo", 0.25, 0.35f, 0.35f);
    arr.groove(Drum::Kick, 12, 8, "X...x...X...x.x.", 0.25, 1.0f);
    arr.groove(Drum::Taiko, 12, 8, "X.......X.......", 0.25, 0.6f, -0.2f);
    arr.groove(Drum::Snare, 12, 8, "....X.......X...", 0.25, 0.8f, 0.1f);
    arr.groove(Drum::HatOpen, 12, 8, "..x...x...x...x.", 0.25, 0.3f, 0.35f);
    arr.groove(Drum::HatClosed, 12, 8, "x...x...x...x...", 0.25, 0.3f, 0.35f);
    arr.groove(Drum::Taiko, 20, 12, "X.......x.......", 0.25, 0.35f, -0.1f);
    arr.groove(Drum::Rim, 24, 8, "....x.......x...", 0.25, 0.25f, 0.3f);
    arr.groove(Drum::Taiko, 32, 3, "X..x..X...x.X...", 0.25, 0.9f);
    arr.groove(Drum::Tom, 32, 3, "......x.....x.x.", 0.25, 0.6f, 0.3f, 130.0f);
    for (int b : {4, 12, 16, 32}) seq.hit(Drum::Crash, bar(b), 0.4f, b % 8 == 4 ? -0.4f : 0.4f);
    seq.hit(Drum::Crash, bar(20), 0.25f, 0.4f);
    tomFill(seq, 3, 0.8f);
    tomFill(seq, 11, 0.8f);
    tomFill(seq, 31, 0.9f);
    seq.hit(Drum::Taiko, bar(35), 0.9f);
    snareRoll(seq, 35, 0.25f, 0.9f);

    // A: the brass tune.
    seq.melody(lead, bar(4),
               "E4:1.5 F#4:0.5 G4:1 B4:1 | C5:1.5 B4:0.5 G4:2 | A4:1 B4:0.5 C5:0.5 D5:1 A4:1 | B4:3 D#5:1 |"
               " E5:1.5 D5:0.5 B4:1 G4:1 | C5:1 B4:0.5 A4:0.5 G4:1 E4:1 | A4:1 C5:1 E5:1 D5:0.5 C5:0.5 |"
               " B4:2 C5:0.5 B4:0.5 A4:0.5 F#4:0.5",
               0.85f);
    // B: the climax, strings at pitch, brass an octave below, choir behind.
    const char* tuneB =
        "G5:2 E5:1 G5:1 | A5:2 F#5:1 D5:1 | B5:1.5 A5:0.5 G5:1 F#5:1 | E5:3 r:1 |"
        " E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 F#5:1 D5:1.5 E5:0.5 | F#5:2 D#5:1 B4:1 | D#5:1 E5:0.5 F#5:0.5 B5:2";
    seq.melody(str, bar(12), tuneB, 0.8f);
    seq.melody(lead, bar(12), tuneB, 0.8f, -12);
    arr.hold(ch, bars(prog, 12, 8), 64, 3, 0.55f);
    // The quiet middle: a slow song for the strings over the choir.
    seq.melody(str, bar(20),
               "E5:4 | E5:2 G5:2 | A5:3 G5:1 | F#5:4 | G5:2 F#5:1 E5:1 | E5:2 C5:2 | D5:3 E5:1 | F#5:4 |"
               " E5:2 C5:2 | E5:2 G5:2 | F#5:2 D#5:2 | B4:4",
               0.45f);
    arr.hold(ch, bars(prog, 20, 12), 64, 3, 0.35f);
    arr.hold(ch, bars(prog, 32, 4), 64, 3, 0.55f);
    // Peaks held 3 dB under full scale: the worlds' ambience and effects
    // play on top of it.
    return seq.render(0.7f, 0.5f, 0.7f, 0.15f, 0.45f, 0.70f);
}

SampleBuffer Music::battleTwo(int rate) {
    // The worlds load a second battle piece but never play it: one second of
    // near silence, a faint low hum (-60 dBFS) of whole cycles so that it
    // loops without a seam should it ever play.
    const std::size_t frames = static_cast<std::size_t>(rate);
    const double hz = 55.0;
    SampleBuffer out(rate, 2, frames);
    for (int c = 0; c < 2; ++c) {
        float* d = out.channel(c);
        for (std::size_t i = 0; i < frames; ++i) d[i] = 0.001f * sineOf(hz * static_cast<double>(i) / rate);
    }
    return out;
}

SampleBuffer Music::loading(int rate) {
    // 96 beats a minute, 8 bars: 20 s. Marimba, pad and a ticking hat; the
    // bells' tune comes in for the second half.
    Sequencer seq(rate, 96.0, 4, 8, 0x10AD01);
    Arranger arr(seq);
    const auto prog = seq.progression(0.0, "Am | F | C | G | Am | F | Dm | E");
    const int mar = seq.addTrack(Instruments::marimba(), 0.7f, -0.25f, 0.35f);
    const int pad = seq.addTrack(Instruments::warmPad(), 0.55f, 0.1f, 0.5f);
    const int bassT = seq.addTrack(Instruments::softBass(), 0.6f, 0.0f, 0.1f);
    const int bellT = seq.addTrack(Instruments::glockenspiel(), 0.6f, 0.3f, 0.6f);
    seq.setDrums(0.45f, 0.2f);

    arr.arpeggio(mar, prog, 57, {0, 1, 2, 1, 3, 2, 1, 2}, 0.5, 0.5, 0.55f, 1.15f);
    arr.hold(pad, prog, 60, 3, 0.45f);
    arr.bass(bassT, prog, 40, {0, 1}, 2.0, 1.9, 0.6f);
    arr.groove(Drum::HatClosed, 0, 8, "x...o...x...o...", 0.25, 0.35f, 0.3f);
    arr.groove(Drum::Rim, 4, 4, "............x...", 0.25, 0.3f, -0.3f);
    seq.melody(bellT, bar(4), "E5:1 A5:1 C6:1 B5:1 | A5:2 F5:2 | D5:1 F5:1 A5:1 G5:1 | G#5:2 E5:2", 0.7f);
    return seq.render(0.7f, 0.5f, 0.7f, 0.11f);
}

SampleBuffer Music::credits(int rate) {
    // 60 beats a minute, 12 bars: 48 s. Piano alone, then strings beneath,
    // then a low string line doubling the tune; the suspended last chord
    // resolves into the first.
    Sequencer seq(rate, 60.0, 4, 12, 0xC4ED01);
    Arranger arr(seq);
    const auto prog = seq.progression(0.0, "F | C/E | Dm | Bb | F | C | Bb | C | Dm | Am | Bb | Csus4 C");
    const int lh = seq.addTrack(Instruments::electricPiano(), 0.5f, -0.2f, 0.5f);
    const int rh = seq.addTrack(Instruments::electricPiano(), 0.75f, 0.15f, 0.5f);
    const int pad = seq.addTrack(Instruments::stringPad(), 0.5f, 0.0f, 0.55f);
    const int celloT = seq.addTrack(Instruments::cello(), 0.6f, -0.1f, 0.4f);
    const int line = seq.addTrack(Instruments::strings(), 0.55f, 0.25f, 0.5f);

    arr.arpeggio(lh, prog, 40, {0, 2, 3, 4, 5, 4, 3, 2}, 0.5, 1.4, 0.42f, 1.2f);
    arr.hold(pad, bars(prog, 4, 8), 60, 3, 0.45f);
    arr.bass(celloT, bars(prog, 4, 8), 36, {0}, 4.0, 4.0, 0.6f);
    seq.melody(rh, bar(0),
               "A4:1 C5:1 F5:1.5 E5:0.5 | E5:1 D5:1 C5:2 | D5:1 F5:1 A5:1.5 G5:0.5 | F5:2 D5:2 |"
               " C5:1 F5:1 A5:1.5 G5:0.5 | G5:1 E5:1 C5:2 | D5:1 F5:1 Bb5:1 A5:1 | G5:2 E5:2 |"
               " A5:2 F5:1 D5:1 | E5:2 C5:1 A4:1 | Bb4:1 D5:1 F5:1 G5:1 | F5:1 E5:1 D5:1 C5:1",
               0.7f);
    seq.melody(line, bar(8), "A4:2~ F4:1~ D4:1 | E4:2~ C4:1~ A3:1 | Bb3:1~ D4:1~ F4:1~ G4:1 | F4:1 E4:1 D4:1 C4:1",
               0.5f);
    return seq.render(0.88f, 0.45f, 0.9f, 0.11f);
}

}  // namespace gen
