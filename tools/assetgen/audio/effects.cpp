// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/effects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/drum_kit.h"
#include "audio/harmony.h"
#include "audio/instruments.h"
#include "audio/oscillator.h"
#include "audio/reverb.h"
#include "audio/svf_filter.h"
#include "audio/voice.h"
#include "kit/rng.h"

namespace gen {

namespace {

float fall(double t, double seconds) { return static_cast<float>(std::exp(-6.9077552789821 * t / seconds)); }

// Mixes a stereo buffer down to one channel.
SampleBuffer toMono(const SampleBuffer& stereo) {
    SampleBuffer mono(stereo.rate(), 1, stereo.frames());
    float* d = mono.channel(0);
    const float* l = stereo.channel(0);
    const float* r = stereo.channel(1);
    for (std::size_t i = 0; i < stereo.frames(); ++i) d[i] = 0.5f * (l[i] + r[i]);
    return mono;
}

}  // namespace

SampleBuffer Effects::click(int rate) {
    // A short, bright tick: a noise snap, a glassy ping and a small wooden body.
    Rng rng(0xC11C);
    const std::size_t n = static_cast<std::size_t>(0.07 * rate);
    SampleBuffer out(rate, 1, n);
    float* d = out.channel(0);
    SvfFilter snap(SvfFilter::Mode::Bandpass, rate);
    snap.set(std::min(6000.0, rate * 0.4), 1.2);
    double p1 = 0.0, p2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const float onset = static_cast<float>(std::min(1.0, t / 0.0003));
        const float noise = snap.process(rng.range(-1.0f, 1.0f)) * fall(t, 0.006);
        p1 += 2900.0 / rate;
        p2 += 1150.0 / rate;
        const float ping = sineOf(p1) * fall(t, 0.025);
        const float body = sineOf(p2) * fall(t, 0.04);
        d[i] = onset * (noise * 1.3f + ping * 0.45f + body * 0.35f);
    }
    // Fade the last 5 ms so it ends on silence.
    const std::size_t fade = static_cast<std::size_t>(0.005 * rate);
    for (std::size_t i = 0; i < fade; ++i) d[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    // Peaks near -6 dBFS: it plays over the music.
    out.scale(0.49f / out.peak());
    return out;
}

namespace {

// The low drone under the end of the death sting: a hollow D with its fifth
// and octave, each beating slowly against a detuned twin, over a dark rush,
// sinking by a semitone. Returned at an RMS of 1, to be shaped by the caller.
std::vector<float> deathDrone(int rate, double seconds, Rng& rng) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate), 0.0f);
    const struct {
        double hz;
        float gain;
    } partials[] = {{73.42, 1.0f}, {110.0, 0.55f}, {146.83, 0.4f}, {220.0, 0.12f}};
    SvfFilter rush(SvfFilter::Mode::Lowpass, rate);
    rush.set(260.0, 0.8);
    double phase[4][2] = {};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double sink = std::pow(2.0, -t / seconds / 12.0);
        float v = 0.0f;
        for (int k = 0; k < 4; ++k) {
            phase[k][0] += partials[k].hz * sink / rate;
            phase[k][1] += (partials[k].hz + 0.21 + 0.07 * k) * sink / rate;
            v += partials[k].gain * 0.5f * (sineOf(phase[k][0]) + sineOf(phase[k][1]));
        }
        const float swell = 0.85f + 0.15f * sineOf(t * 0.23);
        out[i] = v * swell + rush.process(rng.range(-1.0f, 1.0f)) * 0.9f;
    }
    double sum = 0.0;
    for (float v : out) sum += static_cast<double>(v) * v;
    const float norm = sum > 0.0 ? static_cast<float>(1.0 / std::sqrt(sum / out.size())) : 0.0f;
    for (float& v : out) v *= norm;
    return out;
}

// Lengthens the sting to 8.5 s with the drone: it swells in under the
// chord from 2.2 s, holds at about -24 dBFS until the sting has faded
// (4.6 s), then falls 3 dB a second and fades out over its last 0.4 s.
void addDeathDrone(SampleBuffer& sting, Rng& rng) {
    const int rate = sting.rate();
    const double from = 2.2, full = 3.6, hold = 4.6, end = 8.5, fadeOut = 0.4;
    const std::vector<float> drone = deathDrone(rate, end - from, rng);
    sting.resize(static_cast<std::size_t>(end * rate));
    float* d = sting.channel(0);
    const std::size_t first = static_cast<std::size_t>(from * rate);
    for (std::size_t i = 0; i < drone.size() && first + i < sting.frames(); ++i) {
        const double t = from + static_cast<double>(i) / rate;
        double level = 0.063;  // -24 dBFS
        if (t < full) level *= 0.5 - 0.5 * std::cos(3.14159265 * (t - from) / (full - from));
        if (t > hold) level *= std::pow(10.0, -3.0 * (t - hold) / 20.0);
        if (t > end - fadeOut) level *= 0.5 + 0.5 * std::cos(3.14159265 * (t - (end - fadeOut)) / fadeOut);
        d[first + i] += drone[i] * static_cast<float>(level);
    }
}

}  // namespace

SampleBuffer Effects::death(int rate) {
    // A falling three-note call in low brass, then a dark diminished chord
    // over a timpani stroke and gong that sinks as it fades; a low drone
    // carries on under it and fades away slowly, so that the dark screen
    // is never silent until the wizard rises again (about 9 s).
    Rng rng(0xDEA7);
    const double length = 4.6;
    SampleBuffer wet(rate, 2, static_cast<std::size_t>(length * rate));
    SampleBuffer dry(rate, 2, wet.frames());
    Voice brass(Instruments::brass(), rate);
    Voice horn(Instruments::horn(), rate);
    Voice choir(Instruments::choir(), rate);
    auto place = [&](const std::vector<float>& block, double at, float gain) {
        const std::size_t f = static_cast<std::size_t>(at * rate);
        dry.mixMono(f, block, gain, gain);
    };
    const struct {
        const char* note;
        double at;
        double held;
    } call[] = {{"A4", 0.0, 0.22}, {"F4", 0.26, 0.22}, {"D4", 0.52, 0.5}};
    for (const auto& c : call)
        place(brass.render(Harmony::frequency(Harmony::noteNumber(c.note)), c.held, 0.9f, rng), c.at, 0.8f);
    // The chord: D minor with a flattened fifth (D F Ab) over a low D, and a B below for the sting.
    const char* chordNotes[] = {"D2", "B2", "F3", "Ab3", "D4"};
    for (const char* nn : chordNotes) {
        const double f = Harmony::frequency(Harmony::noteNumber(nn));
        place(horn.render(f, 1.8, 0.8f, rng), 1.05, 0.55f);
        place(choir.render(f * 2.0, 1.9, 0.6f, rng), 1.05, 0.35f);
    }
    DrumKit kit(rate);
    place(kit.render(Drum::Timpani, 1.0f, 73.4f, rng), 1.05, 0.9f);
    place(kit.render(Drum::Gong, 0.7f, 82.0f, rng), 1.05, 0.7f);
    // The whole sting sinks by a semitone over its last two seconds (resampled in place).
    SampleBuffer bent(rate, 2, dry.frames());
    for (int c = 0; c < 2; ++c) {
        const float* s = dry.channel(c);
        float* o = bent.channel(c);
        double pos = 0.0;
        for (std::size_t i = 0; i < dry.frames(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double speed = t < 2.0 ? 1.0 : std::pow(2.0, -std::min(1.0, (t - 2.0) / 2.0) / 12.0);
            const std::size_t k = static_cast<std::size_t>(pos);
            if (k + 1 >= dry.frames()) break;
            const float frac = static_cast<float>(pos - k);
            o[i] = s[k] + (s[k + 1] - s[k]) * frac;
            pos += speed;
        }
    }
    wet.mix(bent, 1.0f);
    Reverb reverb(rate, 0.8f, 0.5f);
    reverb.process(bent, wet, 0.6f);
    SampleBuffer out = toMono(wet);
    // Fade out the last two seconds so it ends on silence.
    float* d = out.channel(0);
    const std::size_t n = out.frames();
    const std::size_t fade = static_cast<std::size_t>(2.0 * rate);
    for (std::size_t i = 0; i < fade && i < n; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        d[n - 1 - i] *= w * w;
    }
    out.master(0.14f, 0.55f, 0.87f);
    addDeathDrone(out, rng);
    return out;
}

}  // namespace gen
