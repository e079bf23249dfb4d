// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/instruments.h"

namespace gen {

namespace {

// Describes each instrument as a Patch of settings; no sound is made here, as a Voice built from
// the patch does the rendering. Each builder begins with a default Patch, or with another
// instrument's, and layers oscillators, a pluck or an FM pair before setting filter, envelopes and
// expression. Fields that a builder leaves alone keep their starting values, so changing the Patch
// defaults changes these sounds too. Four-number envelope lists read attack, decay, sustain,
// release.
Patch::Osc osc(Wave wave, float level, float detune = 0.0f, float ratio = 1.0f, float width = 0.5f) {
    Patch::Osc o;
    o.wave = wave;
    o.level = level;
    o.detune = detune;
    o.ratio = ratio;
    o.pulseWidth = width;
    return o;
}

// Works on a copy, so callers must assign the result back. It touches just the five filter fields,
// which is why it can be called before or after the envelopes and oscillators are set.
Patch lowpassed(Patch p, float cutoff, float keyTrack, float q) {
    p.filtered = true;
    p.filterMode = SvfFilter::Mode::Lowpass;
    p.cutoff = cutoff;
    p.keyTrack = keyTrack;
    p.q = q;
    return p;
}

}  // namespace

Patch Instruments::stringPad() {
    Patch p;
    // The detunes are uneven (-9, 0, 8), so the pairs beat at different speeds and the pad does
    // not pulse in step. The levels add up to about 1.
    p.oscs = {osc(Wave::Saw, 0.33f, -9.0f), osc(Wave::Saw, 0.33f, 0.0f), osc(Wave::Saw, 0.33f, 8.0f)};
    p = lowpassed(p, 1100.0f, 0.4f, 0.6f);
    p.amp = {0.7f, 1.5f, 0.85f, 1.6f};
    p.vibratoCents = 4.0f;
    p.vibratoRate = 4.3f;
    p.drift = 3.0f;
    p.gain = 0.45f;
    return p;
}

Patch Instruments::warmPad() {
    Patch p;
    // The last saw has ratio 2, an octave up, and is kept quiet so that it adds brightness without
    // being heard as a second note.
    p.oscs = {osc(Wave::Pulse, 0.4f, -6.0f, 1.0f, 0.3f), osc(Wave::Triangle, 0.5f, 5.0f),
              osc(Wave::Saw, 0.2f, 0.0f, 2.0f)};
    p = lowpassed(p, 800.0f, 0.5f, 0.7f);
    p.amp = {0.9f, 2.0f, 0.8f, 2.0f};
    p.vibratoCents = 3.0f;
    p.vibratoRate = 3.7f;
    p.drift = 4.0f;
    p.gain = 0.5f;
    return p;
}

Patch Instruments::choir() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.35f, -10.0f), osc(Wave::Saw, 0.35f, 9.0f), osc(Wave::Pulse, 0.3f, 0.0f, 1.0f, 0.4f)};
    // The filter is set by hand because lowpassed() would force the low-pass mode, and this sound
    // relies on a band-pass around 750.
    p.filtered = true;
    p.filterMode = SvfFilter::Mode::Bandpass;
    p.cutoff = 750.0f;
    p.keyTrack = 0.35f;
    p.q = 1.1f;
    p.noise = 0.04f;
    p.amp = {0.45f, 1.0f, 0.9f, 1.3f};
    p.vibratoCents = 9.0f;
    p.vibratoRate = 5.2f;
    p.vibratoDelay = 0.2f;
    p.drift = 5.0f;
    p.gain = 0.9f;
    return p;
}

Patch Instruments::harp() {
    Patch p;
    p.pluckLevel = 1.0f;
    p.pluckBright = 0.55f;
    p.pluckDecay = 3.0f;
    p.oscs = {osc(Wave::Sine, 0.15f)};
    // With a sustain of 0, a held note dies away by itself during the 3 s decay; the long release
    // lets it ring on after it is let go.
    p.amp = {0.001f, 3.0f, 0.0f, 1.4f};
    p = lowpassed(p, 3200.0f, 0.5f, 0.7f);
    p.gain = 0.55f;
    return p;
}

Patch Instruments::lute() {
    Patch p;
    p.pluckLevel = 1.0f;
    p.pluckBright = 0.4f;
    p.pluckDecay = 1.6f;
    // There are no oscillators here, so the pluck supplies the tone. The release is much shorter
    // than the harp's, so a released note stops quickly.
    p.amp = {0.001f, 2.0f, 0.3f, 0.25f};
    p = lowpassed(p, 2600.0f, 0.3f, 1.1f);
    p.gain = 0.6f;
    return p;
}

Patch Instruments::flute() {
    Patch p;
    p.oscs = {osc(Wave::Sine, 0.8f), osc(Wave::Triangle, 0.22f), osc(Wave::Sine, 0.1f, 0.0f, 2.0f)};
    p.noise = 0.03f;
    p = lowpassed(p, 2600.0f, 0.8f, 0.8f);
    p.amp = {0.07f, 0.4f, 0.8f, 0.25f};
    p.vibratoCents = 13.0f;
    p.vibratoRate = 5.0f;
    // The vibrato delay is longer than the 0.07 attack, so the note settles before it begins to
    // waver.
    p.vibratoDelay = 0.28f;
    p.scoop = 0.25f;
    p.scoopTime = 0.04f;
    p.gain = 0.6f;
    return p;
}

Patch Instruments::recorder() {
    Patch p;
    p.oscs = {osc(Wave::Triangle, 0.6f), osc(Wave::Sine, 0.45f), osc(Wave::Square, 0.05f)};
    p.noise = 0.035f;
    p = lowpassed(p, 3000.0f, 0.7f, 0.7f);
    // Attack and release are about half the flute's, which keeps quick notes apart.
    p.amp = {0.03f, 0.25f, 0.75f, 0.12f};
    p.vibratoCents = 8.0f;
    p.vibratoRate = 5.5f;
    p.vibratoDelay = 0.3f;
    p.gain = 0.55f;
    return p;
}

Patch Instruments::fiddle() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.6f), osc(Wave::Saw, 0.4f, 6.0f)};
    p = lowpassed(p, 2400.0f, 0.5f, 1.3f);
    p.amp = {0.06f, 0.4f, 0.8f, 0.22f};
    p.vibratoCents = 17.0f;
    p.vibratoRate = 5.8f;
    p.vibratoDelay = 0.15f;
    // No scoop time is set, so the Patch default applies.
    p.scoop = 0.4f;
    p.gain = 0.38f;
    return p;
}

Patch Instruments::accordion() {
    Patch p;
    // Two pulses detuned by 7 either way beat against each other, and their different widths give
    // them different overtones. The square at ratio 0.5 sounds an octave below.
    p.oscs = {osc(Wave::Pulse, 0.4f, -7.0f, 1.0f, 0.35f), osc(Wave::Pulse, 0.4f, 7.0f, 1.0f, 0.42f),
              osc(Wave::Square, 0.2f, 0.0f, 0.5f)};
    p = lowpassed(p, 1500.0f, 0.4f, 0.8f);
    p.amp = {0.05f, 0.5f, 0.8f, 0.15f};
    p.gain = 0.3f;
    return p;
}

Patch Instruments::bell() {
    Patch p;
    p.fmLevel = 0.8f;
    // A ratio that is not whole puts the FM sidebands between the harmonics, for instance at 2.5
    // and 4.5 times the note, which makes the tone metallic.
    p.fmRatio = 3.5f;
    p.fmIndex = 2.2f;
    p.fmDecay = 2.5f;
    p.oscs = {osc(Wave::Sine, 0.35f, 0.0f, 2.0f)};
    p.amp = {0.002f, 2.6f, 0.0f, 1.8f};
    p.gain = 0.45f;
    return p;
}

Patch Instruments::glockenspiel() {
    Patch p;
    p.fmLevel = 0.8f;
    p.fmRatio = 5.0f;
    p.fmIndex = 1.3f;
    p.fmDecay = 5.0f;
    // The ratio 2.76 lies off the harmonic series, giving the struck-bar colour that the whole FM
    // ratio of 5 would not.
    p.oscs = {osc(Wave::Sine, 0.25f, 0.0f, 2.76f)};
    p.amp = {0.001f, 1.7f, 0.0f, 1.2f};
    p.gain = 0.35f;
    return p;
}

Patch Instruments::marimba() {
    Patch p;
    p.fmLevel = 0.9f;
    p.fmRatio = 4.0f;
    p.fmIndex = 1.6f;
    p.fmDecay = 22.0f;
    p.oscs = {osc(Wave::Sine, 0.3f)};
    // This has the shortest decay of the FM instruments, so notes are dry and are gone within
    // about a second.
    p.amp = {0.001f, 0.9f, 0.0f, 0.5f};
    p.gain = 0.55f;
    return p;
}

Patch Instruments::electricPiano() {
    Patch p;
    p.fmLevel = 0.75f;
    // A ratio of 1 keeps the sidebands on the harmonics, so the tone stays in tune where the
    // bell's clangs.
    p.fmRatio = 1.0f;
    p.fmIndex = 1.7f;
    p.fmDecay = 2.2f;
    p.oscs = {osc(Wave::Sine, 0.3f), osc(Wave::Sine, 0.06f, 0.0f, 7.0f)};
    p.amp = {0.002f, 4.5f, 0.0f, 0.5f};
    p.gain = 0.55f;
    return p;
}

Patch Instruments::strings() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.5f, -6.0f), osc(Wave::Saw, 0.5f, 6.0f)};
    p = lowpassed(p, 2000.0f, 0.5f, 0.7f);
    p.amp = {0.22f, 1.0f, 0.9f, 0.7f};
    p.vibratoCents = 10.0f;
    p.vibratoRate = 5.3f;
    p.vibratoDelay = 0.2f;
    p.drift = 3.0f;
    p.gain = 0.4f;
    return p;
}

Patch Instruments::staccatoStrings() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.5f, -7.0f), osc(Wave::Saw, 0.5f, 7.0f)};
    p = lowpassed(p, 1300.0f, 0.4f, 0.9f);
    // The filter envelope falls to 0, so each note opens bright and darkens: before key tracking
    // and velocity, the cutoff peaks near 1300 * 2^1.2, about 2990, and returns to 1300.
    p.envOctaves = 1.2f;
    p.filterEnv = {0.002f, 0.15f, 0.0f, 0.1f};
    p.velOctaves = 0.7f;
    p.amp = {0.004f, 0.22f, 0.25f, 0.07f};
    p.drift = 3.0f;
    p.gain = 0.45f;
    return p;
}

Patch Instruments::brass() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.5f, -5.0f), osc(Wave::Saw, 0.5f, 5.0f)};
    p = lowpassed(p, 600.0f, 0.6f, 0.9f);
    // The cutoff can rise two octaves, from 600 to 2400, then settles at a sustain of 0.45, which
    // is 0.9 octave or about 1120. The slower filter attack makes the brightness swell in after
    // the note starts.
    p.envOctaves = 2.0f;
    p.filterEnv = {0.07f, 0.5f, 0.45f, 0.3f};
    p.velOctaves = 1.0f;
    p.amp = {0.04f, 0.6f, 0.85f, 0.22f};
    p.scoop = 0.6f;
    p.scoopTime = 0.05f;
    p.vibratoCents = 8.0f;
    p.vibratoRate = 5.2f;
    p.vibratoDelay = 0.35f;
    p.drift = 2.0f;
    p.gain = 0.42f;
    return p;
}

Patch Instruments::horn() {
    // Starting from brass() means that changes there to the scoop, vibrato, filter envelope or
    // drift reach the horn as well.
    Patch p = brass();
    p.cutoff = 420.0f;
    p.envOctaves = 1.5f;
    // Replaces the second saw in place, so brass() must keep at least two oscillators.
    p.oscs[1] = osc(Wave::Triangle, 0.6f, 4.0f);
    p.amp = {0.06f, 0.8f, 0.9f, 0.35f};
    p.gain = 0.55f;
    return p;
}

Patch Instruments::cello() {
    Patch p;
    p.oscs = {osc(Wave::Saw, 0.55f, -4.0f), osc(Wave::Saw, 0.45f, 5.0f)};
    p = lowpassed(p, 800.0f, 0.3f, 0.8f);
    p.amp = {0.2f, 1.2f, 0.85f, 0.9f};
    p.vibratoCents = 9.0f;
    p.vibratoRate = 4.8f;
    p.vibratoDelay = 0.3f;
    p.gain = 0.5f;
    return p;
}

Patch Instruments::softBass() {
    Patch p;
    p.oscs = {osc(Wave::Sine, 0.8f), osc(Wave::Triangle, 0.3f), osc(Wave::Sine, 0.12f, 0.0f, 2.0f)};
    p.amp = {0.04f, 1.5f, 0.7f, 0.8f};
    p.gain = 0.8f;
    return p;
}

Patch Instruments::pluckBass() {
    Patch p;
    p.pluckLevel = 0.8f;
    p.pluckBright = 0.25f;
    p.pluckDecay = 1.5f;
    // The sine gives a steady fundamental under the pluck, and the sustain of 0.4 keeps a held
    // note audible after the pluck has faded.
    p.oscs = {osc(Wave::Sine, 0.55f)};
    p = lowpassed(p, 700.0f, 0.2f, 0.8f);
    p.amp = {0.003f, 0.9f, 0.4f, 0.12f};
    p.gain = 0.9f;
    return p;
}

Patch Instruments::synthBass() {
    Patch p;
    // The square runs at half the note's frequency, an octave below the saw and sine.
    p.oscs = {osc(Wave::Saw, 0.6f), osc(Wave::Square, 0.45f, 0.0f, 0.5f), osc(Wave::Sine, 0.3f)};
    p = lowpassed(p, 260.0f, 0.3f, 1.3f);
    // The base cutoff of 260 is very dark, so the attack depends on this sweep: 260 * 2^2.2 is
    // about 1195 at its peak.
    p.envOctaves = 2.2f;
    p.filterEnv = {0.002f, 0.14f, 0.15f, 0.08f};
    p.velOctaves = 0.6f;
    p.amp = {0.003f, 0.35f, 0.7f, 0.05f};
    p.gain = 0.65f;
    return p;
}

Patch Instruments::arpSynth() {
    Patch p;
    p.oscs = {osc(Wave::Pulse, 0.5f, 0.0f, 1.0f, 0.25f), osc(Wave::Saw, 0.4f, 8.0f)};
    // This is the highest q of all the patches here, which makes the sweep set below, from about
    // 3450 down to 700, stand out.
    p = lowpassed(p, 700.0f, 0.4f, 2.4f);
    p.envOctaves = 2.3f;
    p.filterEnv = {0.001f, 0.13f, 0.0f, 0.1f};
    p.velOctaves = 0.8f;
    // Sustain is 0, so a note fades within about 0.3 s however long it is held.
    p.amp = {0.002f, 0.3f, 0.0f, 0.1f};
    p.gain = 0.42f;
    return p;
}

}  // namespace gen
