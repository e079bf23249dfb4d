#include "audio/effects.h"

#include <algorithm>
#include <cmath>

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
    out.scale(0.7f / out.peak());
    return out;
}

SampleBuffer Effects::death(int rate) {
    // A falling three-note call in low brass, then a dark diminished chord
    // over a timpani stroke and gong that sinks as it fades.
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
    for (const auto& c : call) place(brass.render(Harmony::frequency(Harmony::noteNumber(c.note)), c.held, 0.9f, rng), c.at, 0.8f);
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
    return out;
}

}  // namespace gen
