// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/harmony.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gen {

namespace {

// Turns note names and chord symbols into note numbers, frequencies and lists of notes to play. A
// chord symbol is parsed into a root, a bass and intervals above the root; the voicing functions
// then walk through note numbers and keep those whose distance from the root, modulo 12, matches
// an interval. Any octave of a chord tone therefore counts. Nothing is kept between calls, so they
// can be made in any order.
int pitchClass(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

// Reads a letter and an optional accidental at `pos`; returns the pitch class or -1.
int readPitch(const std::string& s, std::size_t& pos) {
    if (pos >= s.size()) return -1;
    int pc = pitchClass(s[pos]);
    if (pc < 0) return -1;
    ++pos;
    if (pos < s.size() && s[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < s.size() && s[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Wraps accidentals that leave the octave: Cb gives -1 and becomes 11, B# gives 12 and becomes
    // 0.
    return (pc + 12) % 12;
}

}  // namespace

int Harmony::noteNumber(const std::string& name) {
    if (name.empty()) return -1;
    const int letter = pitchClass(name[0]);
    if (letter < 0) return -1;
    std::size_t pos = 1;
    int accidental = 0;
    if (pos < name.size() && (name[pos] == '#' || name[pos] == 'b')) accidental = name[pos++] == '#' ? 1 : -1;
    bool negative = false;
    if (pos < name.size() && name[pos] == '-') {
        negative = true;
        ++pos;
    }
    // An octave is required, so "C" alone is rejected.
    if (pos >= name.size()) return -1;
    int octave = 0;
    for (; pos < name.size(); ++pos) {
        if (name[pos] < '0' || name[pos] > '9') return -1;
        octave = octave * 10 + (name[pos] - '0');
    }
    if (negative) octave = -octave;
    // Octave -1 starts at 0, so "C4" is 12 * 5 = 60. The accidental is not wrapped here, so "Cb4"
    // is 59 and "B#3" is 60.
    return 12 * (octave + 1) + letter + accidental;
}

double Harmony::frequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

Harmony::Chord Harmony::chord(const std::string& symbol) {
    Chord c;
    std::size_t pos = 0;
    // An unreadable root counts as C.
    c.root = std::max(0, readPitch(symbol, pos));
    c.bass = c.root;
    std::string quality = symbol.substr(pos);
    // The bass must be cut off before the quality is compared: "Am/E" gives root 9, bass 4 and
    // quality "m". An unreadable bass leaves the root in place.
    const std::size_t slash = quality.find('/');
    if (slash != std::string::npos) {
        std::size_t bp = 0;
        const std::string bass = quality.substr(slash + 1);
        const int b = readPitch(bass, bp);
        if (b >= 0) c.bass = b;
        quality = quality.substr(0, slash);
    }
    if (quality == "m")
        c.intervals = {0, 3, 7};
    else if (quality == "7")
        c.intervals = {0, 4, 7, 10};
    else if (quality == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (quality == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (quality == "dim")
        c.intervals = {0, 3, 6};
    else if (quality == "sus4")
        c.intervals = {0, 5, 7};
    else if (quality == "sus2")
        c.intervals = {0, 2, 7};
    else if (quality == "add9")
        c.intervals = {0, 4, 7, 14};
    else if (quality == "madd9")
        c.intervals = {0, 3, 7, 14};
    else if (quality == "5")
        c.intervals = {0, 7};
    else
        c.intervals = {0, 4, 7};
    return c;
}

std::vector<int> Harmony::voicing(const Chord& chord, int center, int count) {
    std::vector<int> candidates;
    for (int n = center - 14; n <= center + 14; ++n) {
        const int rel = ((n - chord.root) % 12 + 12) % 12;
        for (int iv : chord.intervals)
            if (iv % 12 == rel) {
                // Stopping at the first match keeps a note from being listed twice; iv % 12 lets
                // an added ninth (14) match as 2.
                candidates.push_back(n);
                break;
            }
    }
    // Candidates start in ascending order and the sort is stable, so the lower of two equally
    // distant notes wins. C major around 60 with a count of 3 picks 60, 64 and 55, returned as 55,
    // 60, 64.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [center](int a, int b) { return std::abs(a - center) < std::abs(b - center); });
    if (static_cast<int>(candidates.size()) > count) candidates.resize(static_cast<std::size_t>(count));
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

std::vector<int> Harmony::tonesFrom(const Chord& chord, int low, int count) {
    std::vector<int> out;
    int start = low;
    if (chord.bass != chord.root && count > 0) {
        // A slash chord starts from its bass note.
        start = bassNote(chord, low);
        // Stepping past the bass stops the loop from adding it again: C/E from 48 gives 52, 55,
        // 60.
        out.push_back(start++);
    }
    // The search covers five octaves above `low`, so a very large count returns fewer notes.
    for (int n = start; static_cast<int>(out.size()) < count && n < low + 60; ++n) {
        const int rel = ((n - chord.root) % 12 + 12) % 12;
        for (int iv : chord.intervals)
            if (iv % 12 == rel) {
                out.push_back(n);
                break;
            }
    }
    return out;
}

int Harmony::bassNote(const Chord& chord, int low) {
    // The bass must be within 0 to 11, as chord() ensures, or the loop would find no match. Adding
    // 12 handles negative notes: -3 becomes 9.
    int n = low;
    while (((n % 12) + 12) % 12 != chord.bass) ++n;
    return n;
}

}  // namespace gen
