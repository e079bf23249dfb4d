// SPDX-License-Identifier: GPL-3.0-or-later
// Note names, chord symbols and chord voicings for writing music in code.
#pragma once

#include <string>
#include <vector>

namespace gen {

class Harmony {
public:
    struct Chord {
        int root = 0;                // pitch class, C = 0
        int bass = 0;                // pitch class of the lowest note (root unless "C/E")
        std::vector<int> intervals;  // semitones above the root
    };

    // "C4" = 60, "F#3", "Bb5"; -1 for a name that is not a note.
    static int noteNumber(const std::string& name);
    static double frequency(int note);
    // "Am", "F", "G7", "Dm7", "Cmaj7", "Bdim", "Asus4", "Esus2", "Fadd9", "C/E".
    // An unknown quality reads as a major triad.
    static Chord chord(const std::string& symbol);
    // `count` chord tones closest to `center`, ascending.
    static std::vector<int> voicing(const Chord& chord, int center, int count);
    // Chord tones ascending from `low` (inclusive), `count` of them; a slash
    // chord begins with its bass note.
    static std::vector<int> tonesFrom(const Chord& chord, int low, int count);
    // The bass note of the chord in the octave at or above `low`.
    static int bassNote(const Chord& chord, int low);
};

}  // namespace gen
