// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/drum_kit.h"

#include <cmath>

#include "audio/oscillator.h"
#include "audio/svf_filter.h"

namespace gen {

namespace {

// Exponential fall to -60 dB in `seconds`, evaluated at time t.
float fall(double t, double seconds) { return static_cast<float>(std::exp(-6.9077552789821 * t / seconds)); }

}  // namespace

// The kit keeps nothing but the sample rate. Phases and filters live inside render(), so one hit
// never affects the next except by advancing the caller's rng.
DrumKit::DrumKit(int rate) : rate_(rate) {}

// Each case sizes the block and fills it sample by sample, then all of them fall through to one
// shared stage that scales and high-passes the result. `pitch` matters just for Tom, Timpani and
// Gong, where zero or less selects a built-in tuning. Because the noise comes from `rng`, changing
// the order of hits changes their noise.
std::vector<float> DrumKit::render(Drum drum, float velocity, float pitch, Rng& rng) const {
    const double rate = rate_;
    auto seconds = [&](double s) { return static_cast<std::size_t>(s * rate); };
    std::vector<float> out;
    switch (drum) {
    case Drum::Kick: {
        const std::size_t n = seconds(0.45);
        out.resize(n);
        double phase = 0.0;
        SvfFilter click(SvfFilter::Mode::Bandpass, rate);
        click.set(2500.0, 0.8);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            // The pitch drops from 136 Hz towards 46 Hz with a 35 ms time constant: at t = 0.035
            // it is 46 + 90 * 0.368, about 79 Hz.
            const double f = 46.0 + 90.0 * std::exp(-t / 0.035);
            // Phase counts cycles and is summed step by step because f keeps changing; computing
            // it as f * t would bend the pitch wrongly during the drop.
            phase += f / rate;
            const float body = sineOf(phase) * fall(t, 0.42);
            const float tick = click.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.012);
            // tanh rounds off the body, so a body of 1 comes out as 0.92 * 0.85, about 0.78. The
            // tick is added afterwards and keeps its sharp edge.
            out[i] = std::tanh(1.6f * body) * 0.85f + tick * 0.6f;
        }
        break;
    }
    case Drum::Snare: {
        const std::size_t n = seconds(0.32);
        out.resize(n);
        SvfFilter bp(SvfFilter::Mode::Bandpass, rate), hp(SvfFilter::Mode::Highpass, rate);
        bp.set(3200.0, 0.6);
        hp.set(1200.0, 0.7);
        double p1 = 0.0, p2 = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            const float noise = rng.range(-1.0f, 1.0f);
            // Both filters take the same noise sample, so the two bands move together as one
            // rattle. It outlasts the tone: when the tone is 60 dB down at 90 ms, the rattle has
            // lost about 22 dB.
            const float rattle = (bp.process(noise) * 0.9f + hp.process(noise) * 0.5f) * fall(t, 0.25);
            p1 += 185.0 * (1.0 + 0.3 * std::exp(-t / 0.01)) / rate;
            p2 += 330.0 / rate;
            const float tone = (sineOf(p1) * 0.7f + sineOf(p2) * 0.3f) * fall(t, 0.09);
            out[i] = rattle * 0.8f + tone * 0.6f;
        }
        break;
    }
    case Drum::HatClosed:
    case Drum::HatOpen: {
        // The length also serves as the fall time, so the hat is about 60 dB down just as its
        // block ends and needs no separate fade.
        const double len = drum == Drum::HatOpen ? 0.45 : 0.08;
        const std::size_t n = seconds(len);
        out.resize(n);
        SvfFilter hp(SvfFilter::Mode::Highpass, rate), bp(SvfFilter::Mode::Bandpass, rate);
        // These corners follow the sample rate: at 44100 Hz they are 13230 and 15876 Hz, and at
        // any rate they stay below half of it.
        hp.set(rate * 0.3, 0.8);
        bp.set(rate * 0.36, 1.5);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            const float noise = rng.range(-1.0f, 1.0f);
            // The first millisecond ramps up linearly from zero, which avoids a step at the start
            // of the noise.
            out[i] = (hp.process(noise) * 0.7f + bp.process(noise) * 0.5f) * fall(t, len) *
                     (t < 0.001 ? static_cast<float>(t / 0.001) : 1.0f);
        }
        break;
    }
    case Drum::Shaker: {
        const std::size_t n = seconds(0.12);
        out.resize(n);
        SvfFilter bp(SvfFilter::Mode::Bandpass, rate);
        bp.set(rate * 0.28, 1.2);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            // The fall already runs during the 18 ms ramp, so the envelope peaks at about 0.3 some
            // 14 ms in, giving a soft onset instead of a hard hit.
            const float env = static_cast<float>(t < 0.018 ? t / 0.018 : 1.0) * fall(t, 0.1);
            out[i] = bp.process(rng.range(-1.0f, 1.0f)) * env * 0.9f;
        }
        break;
    }
    case Drum::Tom:
    case Drum::Taiko: {
        const bool taiko = drum == Drum::Taiko;
        // Taiko ignores `pitch` and stays at 62 Hz; Tom uses 110 Hz when no positive pitch is
        // given.
        const double base = taiko ? 62.0 : (pitch > 0.0f ? pitch : 110.0);
        const double len = taiko ? 1.1 : 0.55;
        const std::size_t n = seconds(len);
        out.resize(n);
        double phase = 0.0, phase2 = 0.0;
        SvfFilter skin(SvfFilter::Mode::Lowpass, rate);
        skin.set(taiko ? 500.0 : 1400.0, 0.9);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            // The glide starts 45% sharp and settles on the base, so Taiko begins near 90 Hz and
            // sinks to 62 Hz.
            const double f = base * (1.0 + 0.45 * std::exp(-t / 0.05));
            phase += f / rate;
            phase2 += f * 1.58 / rate;
            // The upper partial is multiplied by both falls, so it is 60 dB down after about 0.29
            // of the length, leaving the fundamental to ring alone.
            const float body = (sineOf(phase) + 0.35f * sineOf(phase2) * fall(t, len * 0.4)) * fall(t, len);
            const float slap = skin.process(rng.range(-1.0f, 1.0f)) * fall(t, taiko ? 0.12 : 0.06);
            out[i] = std::tanh(1.3f * body) * 0.8f + slap * (taiko ? 1.4f : 0.7f);
        }
        break;
    }
    case Drum::Timpani:
    case Drum::Gong: {
        const bool gong = drum == Drum::Gong;
        const double base = pitch > 0.0f ? pitch : (gong ? 90.0 : 98.0);
        const double len = gong ? 4.5 : 2.2;
        const std::size_t n = seconds(len);
        out.resize(n);
        // Membrane and plate modes: inharmonic partials, the higher ones dying first.
        const double timpaniModes[] = {1.0, 1.5, 1.98, 2.44, 2.9};
        const double gongModes[] = {1.0, 1.42, 2.13, 2.66, 3.24, 4.1, 5.3};
        const double* modes = gong ? gongModes : timpaniModes;
        // The count must match the table chosen above, and `phases` must hold the larger of the
        // two.
        const int count = gong ? 7 : 5;
        double phases[7] = {};
        // Random starting phases keep the modes from all rising together. This takes 5 or 7 draws
        // from `rng` before the noise begins.
        for (int m = 0; m < count; ++m) phases[m] = rng.uniform();
        SvfFilter lp(SvfFilter::Mode::Lowpass, rate);
        lp.set(gong ? 900.0 : 600.0, 0.7);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            float s = 0.0f;
            for (int m = 0; m < count; ++m) {
                // Gong modes drift by up to 0.4% at different slow speeds, from about 0.5 Hz for
                // the first to 1.4 Hz for the seventh, so the ring shimmers.
                const double wobble = gong ? 1.0 + 0.004 * std::sin(t * (3.0 + m)) : 1.0;
                phases[m] += base * modes[m] * wobble / rate;
                // Higher modes are quieter as well as shorter: the gong's last one (m = 6) fades
                // in 4.5 / 4.6, about 1 s, at a quarter of the level.
                s += sineOf(phases[m]) * fall(t, len / (1.0 + 0.6 * m)) / (1.0f + 0.5f * m);
            }
            // The gong's modes swell in over 30 ms, while the thump stays outside this ramp and
            // still marks the stroke at once.
            const float attack = static_cast<float>(gong ? std::min(1.0, t / 0.03) : 1.0);
            const float thump = lp.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.05);
            out[i] = (s * 0.55f * attack + thump * 0.8f);
        }
        break;
    }
    case Drum::Crash: {
        const std::size_t n = seconds(2.4);
        out.resize(n);
        SvfFilter hp(SvfFilter::Mode::Highpass, rate), bp(SvfFilter::Mode::Bandpass, rate);
        hp.set(3500.0, 0.7);
        bp.set(5200.0, 2.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            const float noise = rng.range(-1.0f, 1.0f);
            out[i] = (hp.process(noise) * 0.6f + bp.process(noise) * 0.4f) * fall(t, 2.4) *
                     static_cast<float>(std::min(1.0, t / 0.002));
        }
        break;
    }
    case Drum::Doum: {
        const std::size_t n = seconds(0.5);
        out.resize(n);
        double phase = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            // The stroke drops from 132 Hz to 92 Hz with a 30 ms time constant.
            phase += (92.0 + 40.0 * std::exp(-t / 0.03)) / rate;
            out[i] = sineOf(phase) * fall(t, 0.45) + rng.range(-1.0f, 1.0f) * 0.15f * fall(t, 0.02);
        }
        break;
    }
    case Drum::Tek:
    case Drum::Rim: {
        const bool rim = drum == Drum::Rim;
        const std::size_t n = seconds(0.12);
        out.resize(n);
        SvfFilter bp(SvfFilter::Mode::Bandpass, rate);
        // Rim gets a narrower, lower noise band than Tek, but a higher tone below.
        bp.set(rim ? 1800.0 : 2600.0, rim ? 4.0 : 1.5);
        double phase = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i / rate;
            phase += (rim ? 820.0 : 480.0) / rate;
            out[i] = bp.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.05) * 1.4f + sineOf(phase) * 0.4f * fall(t, 0.04);
        }
        break;
    }
    }
    // Scale, and high-pass at about 20 Hz so no hit leaves an offset behind.
    const float pole = static_cast<float>(1.0 - 6.283185307179586 * 20.0 / rate);
    float lastIn = 0.0f, lastOut = 0.0f;
    for (float& v : out) {
        // Velocity is applied after any tanh above, so it changes loudness and not the amount of
        // saturation.
        const float x = v * velocity;
        // A steady input cancels in x - lastIn, and what remains shrinks by `pole` per sample,
        // about 0.997 at 44100 Hz.
        lastOut = x - lastIn + pole * lastOut;
        lastIn = x;
        v = lastOut;
    }
    return out;
}

}  // namespace gen
