// SPDX-License-Identifier: GPL-3.0-or-later
// The settings of one synthesised instrument: up to three oscillators, a
// two-operator FM pair, a plucked string and noise, through one filter.
#pragma once

#include <array>

#include "audio/envelope.h"
#include "audio/oscillator.h"
#include "audio/svf_filter.h"

namespace gen {

struct Patch {
    struct Osc {
        Wave wave = Wave::Saw;
        float level = 0.0f;
        float detune = 0.0f;  // cents
        float ratio = 1.0f;   // frequency multiple of the note
        float pulseWidth = 0.5f;
    };
    std::array<Osc, 3> oscs{};
    float noise = 0.0f;  // white noise into the filter

    // Sine carrier at the note, phase-modulated by a sine at fmRatio times
    // the note; the index falls off with fmDecay per second (bells, pianos).
    float fmLevel = 0.0f;
    float fmRatio = 1.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;

    float pluckLevel = 0.0f;
    float pluckBright = 0.5f;
    float pluckDecay = 2.0f;  // seconds to -60 dB while held

    Adsr amp;

    bool filtered = false;
    SvfFilter::Mode filterMode = SvfFilter::Mode::Lowpass;
    float cutoff = 2000.0f;   // Hz at middle C
    float keyTrack = 0.0f;    // 1 = the cutoff follows the pitch
    float envOctaves = 0.0f;  // filter envelope depth
    float velOctaves = 0.0f;  // extra cutoff at full velocity
    float q = 0.7071f;
    Adsr filterEnv;

    float vibratoCents = 0.0f;
    float vibratoRate = 5.0f;
    float vibratoDelay = 0.3f;
    float scoop = 0.0f;  // semitones below the note at the start, glided away
    float scoopTime = 0.05f;
    float drift = 0.0f;  // random detune per voice, cents

    float gain = 1.0f;
    float maxSeconds = 0.0f;  // 0: until the release has died away
};

}  // namespace gen
