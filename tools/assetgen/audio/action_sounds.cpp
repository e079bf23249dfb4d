// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/action_sounds.h"

#include <algorithm>
#include <cmath>

#include "audio/oscillator.h"
#include "audio/svf_filter.h"
#include "kit/rng.h"

namespace gen {

namespace {

// Falls to -60 dB over `seconds`.
float fall(double t, double seconds) { return static_cast<float>(std::exp(-6.9077552789821 * t / seconds)); }

// A 0.3 ms rise against a click at the start, a 5 ms fade to silence at the
// end, then the level: about -21 dB RMS with the peaks bent under -7 dBFS,
// so that the short blows carry over the music without clipping the mix.
SampleBuffer finish(SampleBuffer out) {
    float* d = out.channel(0);
    const std::size_t n = out.frames();
    const std::size_t rise = std::max<std::size_t>(1, static_cast<std::size_t>(0.0003 * out.rate()));
    for (std::size_t i = 0; i < rise && i < n; ++i) d[i] *= static_cast<float>(i) / static_cast<float>(rise);
    const std::size_t fade = static_cast<std::size_t>(0.005 * out.rate());
    for (std::size_t i = 0; i < fade && i < n; ++i) d[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    out.master(0.09f, 0.3f, 0.45f);
    return out;
}

SampleBuffer block(int rate, double seconds) { return SampleBuffer(rate, 1, static_cast<std::size_t>(seconds * rate)); }

}  // namespace

SampleBuffer ActionSounds::staffHit(int rate) {
    // A glassy crack (two high partials and a snap of noise) over a
    // pitch-dropping thump, so it reads as a blow that lands with magic.
    Rng rng(0x417);
    SampleBuffer out = block(rate, 0.32);
    float* d = out.channel(0);
    SvfFilter snap(SvfFilter::Mode::Bandpass, rate);
    snap.set(std::min(4500.0, rate * 0.4), 0.9);
    double p1 = 0, p2 = 0, p3 = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        p1 += 1568.0 / rate;
        p2 += 2637.0 / rate;
        p3 += (70.0 + 160.0 * std::exp(-t / 0.03)) / rate;
        const float crack = snap.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.05);
        const float ring = (sineOf(p1) * 0.6f + sineOf(p2) * 0.4f) * fall(t, 0.22);
        const float thump = sineOf(p3) * fall(t, 0.14);
        d[i] = crack * 1.2f + ring * 0.5f + thump * 0.9f;
    }
    return finish(out);
}

SampleBuffer ActionSounds::refusal(int rate) {
    // Two soft low knocks, the second lower: a "no" without words.
    Rng rng(0x0B0);
    SampleBuffer out = block(rate, 0.34);
    float* d = out.channel(0);
    SvfFilter body(SvfFilter::Mode::Lowpass, rate);
    body.set(600.0, 0.7);
    const double starts[2] = {0.0, 0.13};
    const double pitch[2] = {220.0, 165.0};
    double phase[2] = {0, 0};
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        float v = 0.0f;
        for (int k = 0; k < 2; ++k) {
            const double u = t - starts[k];
            if (u < 0) continue;
            phase[k] += pitch[k] * (1.0 + 0.3 * std::exp(-u / 0.01)) / rate;
            v += (sineOf(phase[k]) + 0.35f * sineOf(phase[k] * 2.0)) * fall(u, 0.12) * (k == 0 ? 1.0f : 0.85f);
        }
        d[i] = body.process(v + 0.08f * rng.range(-1.0f, 1.0f) * fall(t, 0.02));
    }
    return finish(out);
}

SampleBuffer ActionSounds::rockStrike(int rate) {
    Rng rng(0x60C);
    SampleBuffer out = block(rate, 0.45);
    float* d = out.channel(0);
    SvfFilter low(SvfFilter::Mode::Lowpass, rate);
    low.set(300.0, 0.8);
    SvfFilter grit(SvfFilter::Mode::Bandpass, rate);
    grit.set(std::min(3000.0, rate * 0.4), 1.5);
    double p = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        p += (48.0 + 90.0 * std::exp(-t / 0.04)) / rate;
        const float thud = sineOf(p) * fall(t, 0.25) + low.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.15) * 1.5f;
        // Grit: sparse grains of stone after the impact.
        const float grain = rng.uniform() < 0.08f ? rng.range(-1.0f, 1.0f) : 0.0f;
        const float spray = grit.process(grain * 3.0f) * fall(std::max(0.0, t - 0.02), 0.3);
        d[i] = thud + spray * 0.6f;
    }
    return finish(out);
}

SampleBuffer ActionSounds::ripperStrike(int rate) {
    Rng rng(0x419);
    SampleBuffer out = block(rate, 0.42);
    float* d = out.channel(0);
    SvfFilter hiss(SvfFilter::Mode::Bandpass, rate);
    SvfFilter splash(SvfFilter::Mode::Lowpass, rate);
    splash.set(1400.0, 0.7);
    double bubble = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The slash: a band of noise sweeping down from high to mid.
        hiss.set(std::min(rate * 0.4, 5000.0 * std::exp(-t / 0.08) + 900.0), 2.0);
        const float slash = hiss.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.12);
        // The splash behind it, with a rising bubble.
        const double u = std::max(0.0, t - 0.05);
        bubble += (300.0 + 900.0 * u) / rate;
        const float wet = splash.process(rng.range(-1.0f, 1.0f)) * fall(u, 0.28) * (t > 0.05 ? 1.0f : 0.0f);
        d[i] = slash * 1.4f + wet * 0.9f + sineOf(bubble) * 0.25f * fall(u, 0.12) * (t > 0.05 ? 1.0f : 0.0f);
    }
    return finish(out);
}

SampleBuffer ActionSounds::stormStrike(int rate) {
    Rng rng(0x570);
    SampleBuffer out = block(rate, 0.5);
    float* d = out.channel(0);
    SvfFilter gust(SvfFilter::Mode::Bandpass, rate);
    SvfFilter rattle(SvfFilter::Mode::Highpass, rate);
    rattle.set(1800.0, 0.8);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The gust swells for 80 ms, its band rising, then dies away.
        gust.set(400.0 + 2200.0 * std::min(1.0, t / 0.12), 1.2);
        const float swell = static_cast<float>(std::min(1.0, t / 0.08)) * fall(std::max(0.0, t - 0.08), 0.3);
        const float wind = gust.process(rng.range(-1.0f, 1.0f)) * swell;
        // Debris: clicks of grit that thin out.
        const float chance = 0.15f * fall(std::max(0.0, t - 0.06), 0.35);
        const float grain = t > 0.06 && rng.uniform() < chance ? rng.range(-1.0f, 1.0f) : 0.0f;
        d[i] = wind * 1.3f + rattle.process(grain * 2.5f) * 0.7f;
    }
    return finish(out);
}

SampleBuffer ActionSounds::phoenixStrike(int rate) {
    Rng rng(0xF1E);
    SampleBuffer out = block(rate, 0.45);
    float* d = out.channel(0);
    SvfFilter roar(SvfFilter::Mode::Lowpass, rate);
    SvfFilter crackle(SvfFilter::Mode::Highpass, rate);
    crackle.set(2500.0, 0.7);
    Oscillator cry(Wave::Saw, rate);
    SvfFilter cryTone(SvfFilter::Mode::Bandpass, rate);
    cryTone.set(1800.0, 3.0);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A whoosh of flame that opens up, embers that pop, a short cry on top.
        roar.set(300.0 + 2500.0 * std::min(1.0, t / 0.06), 0.9);
        const float flame = roar.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.3);
        const float pop = rng.uniform() < 0.02f ? rng.range(-1.0f, 1.0f) * 4.0f : 0.0f;
        const float embers = crackle.process(pop) * fall(t, 0.4);
        const float cryLevel = t < 0.18 ? static_cast<float>(std::sin(M_PI * t / 0.18)) : 0.0f;
        const float call = cryTone.process(cry.next(1200.0 + 500.0 * t / 0.18)) * cryLevel;
        d[i] = flame * 1.1f + embers * 0.5f + call * 0.6f;
    }
    return finish(out);
}

}  // namespace gen
