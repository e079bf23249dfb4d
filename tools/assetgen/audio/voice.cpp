// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/voice.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/pluck_string.h"

namespace gen {

namespace {

// Renders a note by summing three oscillators, a plucked string, an FM pair and noise sample by
// sample, then applying the filter, the amplitude envelope and an offset-removing high-pass.
// Sources with no level are skipped. Start phases, drift and noise come from the caller's
// generator, so the order of the draws is part of the result.
constexpr int kControlBlock = 16;  // samples between filter updates

double centsToRatio(double cents) { return std::pow(2.0, cents / 1200.0); }

}  // namespace

Voice::Voice(const Patch& patch, int rate) : patch_(patch), rate_(rate) {}

std::vector<float> Voice::render(double freq, double seconds, float velocity, Rng& rng) const {
    const Patch& p = patch_;
    const double rate = rate_;
    // A negative length, as a long strum can produce, becomes zero and the note is released on its
    // first sample.
    const std::size_t gate = static_cast<std::size_t>(std::max(0.0, seconds) * rate);
    // The release falls 60 dB in its time; allow for the last few dB to -70.
    std::size_t limit = gate + static_cast<std::size_t>((p.amp.release * 1.2 + 0.05) * rate);
    // This cap may fall before the gate; the release is then not reached and the fade at the end
    // closes the note.
    if (p.maxSeconds > 0.0f) limit = std::min(limit, static_cast<std::size_t>(p.maxSeconds * rate));

    Oscillator oscs[3];
    double oscMul[3];
    for (int i = 0; i < 3; ++i) {
        const Patch::Osc& o = p.oscs[static_cast<std::size_t>(i)];
        oscs[i] = Oscillator(o.wave, rate, o.pulseWidth);
        oscs[i].setPhase(rng.uniform());
        oscMul[i] = o.ratio * centsToRatio(o.detune + (p.drift > 0.0f ? rng.range(-p.drift, p.drift) : 0.0f));
    }
    std::unique_ptr<PluckString> string;
    if (p.pluckLevel > 0.0f) string = std::make_unique<PluckString>(rate, freq, p.pluckBright, p.pluckDecay, rng);

    Envelope amp(p.amp, rate);
    Envelope fenv(p.filterEnv, rate);
    SvfFilter filter(p.filterMode, rate);
    // Key tracking is relative to middle C: with keyTrack 1, a note an octave above it doubles the
    // cutoff, and with 0 pitch has no effect.
    const double baseCutoff = p.cutoff * std::pow(freq / 261.63, p.keyTrack) * std::pow(2.0, p.velOctaves * velocity);

    double fmPhase = 0.0, fmModPhase = rng.uniform();
    const double vibPhase0 = rng.uniform();
    const float noiseLevel = p.noise;
    std::vector<float> out;
    out.reserve(limit);
    // Softer notes are also duller: velocity 0 halves the modulation index, velocity 1 keeps it
    // whole.
    float fmIndex = p.fmIndex * (0.5f + 0.5f * velocity);
    const float fmFall = p.fmDecay > 0.0f ? static_cast<float>(std::exp(-p.fmDecay / rate)) : 1.0f;
    const float gain = p.gain * velocity;
    // One-pole high-pass at about 20 Hz keeps any offset out of the mix.
    const float dcPole = static_cast<float>(1.0 - 6.283185307179586 * 20.0 / rate);
    float dcIn = 0.0f, dcOut = 0.0f;
    for (std::size_t n = 0; n < limit; ++n) {
        if (n == gate) {
            amp.release();
            fenv.release();
            if (string) string->mute(std::max(0.05f, p.amp.release));
        }
        const double t = n / rate;
        double f = freq;
        // The pitch starts `scoop` semitones low and glides up; after eight time constants the
        // remainder is negligible and the power is no longer computed.
        if (p.scoop != 0.0f && t < p.scoopTime * 8.0) f *= std::pow(2.0, -p.scoop * std::exp(-t / p.scoopTime) / 12.0);
        if (p.vibratoCents > 0.0f && t > p.vibratoDelay) {
            const double depth = p.vibratoCents * std::min(1.0, (t - p.vibratoDelay) / 0.4);
            f *= 1.0 + depth * 0.000577623 * sineOf(vibPhase0 + t * p.vibratoRate);  // cents, linearised
        }
        float s = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float level = p.oscs[static_cast<std::size_t>(i)].level;
            if (level != 0.0f) s += level * oscs[i].next(f * oscMul[i]);
        }
        if (p.fmLevel > 0.0f) {
            const float mod = sineOf(fmModPhase);
            // The index is in radians while phases count in cycles, hence the division by two pi.
            s += p.fmLevel * sineOf(fmPhase + fmIndex * mod / 6.283185307179586);
            fmPhase += f / rate;
            fmModPhase += f * p.fmRatio / rate;
            if (fmPhase > 1.0) fmPhase -= 1.0;
            if (fmModPhase > 1.0) fmModPhase -= static_cast<int>(fmModPhase);
            fmIndex *= fmFall;
        }
        if (noiseLevel > 0.0f) s += noiseLevel * rng.range(-1.0f, 1.0f);
        if (string) s += p.pluckLevel * string->next();
        const float fe = fenv.next();
        if (p.filtered) {
            // The envelope advances with the samples, but the costlier coefficients are refreshed
            // only every 16. Sample 0 is included, so the filter's initial cutoff is not heard.
            if (n % kControlBlock == 0) filter.set(baseCutoff * std::pow(2.0, p.envOctaves * fe), p.q);
            s = filter.process(s);
        }
        const float a = amp.next();
        const float y = s * a * gain;
        dcOut = y - dcIn + dcPole * dcOut;
        dcIn = y;
        out.push_back(dcOut);
        if (amp.finished() && n > gate) break;
    }
    // A short fade keeps a cut-off tail from clicking.
    const std::size_t fade = std::min<std::size_t>(out.size(), static_cast<std::size_t>(0.004 * rate));
    // Runs backwards from the last sample, which is multiplied by 0; at 22050 Hz the fade covers
    // 88 samples.
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

}  // namespace gen
