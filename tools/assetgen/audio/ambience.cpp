// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/ambience.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/oscillator.h"
#include "audio/svf_filter.h"
#include "kit/rng.h"

namespace gen {

namespace {

constexpr int kControl = 32;  // samples between filter updates

float fall(double t, double seconds) { return static_cast<float>(std::exp(-6.9077552789821 * t / seconds)); }

// A slow random curve that repeats exactly every `period` seconds: a few
// sines with whole numbers of cycles per period, about -1..1.
class LoopCurve {
public:
    LoopCurve(Rng& rng, double period, const std::vector<int>& cycles) : period_(period) {
        for (int c : cycles)
            parts_.push_back({c, rng.uniform(), rng.range(0.5f, 1.0f) / std::sqrt(static_cast<float>(c))});
        float sum = 0.0f;
        for (const auto& p : parts_) sum += p.amp;
        for (auto& p : parts_) p.amp /= sum;
    }
    float at(double t) const {
        float v = 0.0f;
        for (const auto& p : parts_) v += p.amp * sineOf(p.phase + p.cycles * t / period_);
        return v;
    }

private:
    struct Part {
        int cycles;
        float phase;
        float amp;
    };
    double period_;
    std::vector<Part> parts_;
};

void add(std::vector<float>& dest, std::size_t at, const std::vector<float>& src, float gain) {
    for (std::size_t i = 0; i < src.size() && at + i < dest.size(); ++i) dest[at + i] += src[i] * gain;
}

// One grain of a creak: a tick through two resonances of the ice sheet.
std::vector<float> creak(int rate, Rng& rng, double seconds, double rateFrom, double rateTo, double f1, double f2) {
    std::vector<float> out(static_cast<std::size_t>((seconds + 0.15) * rate), 0.0f);
    SvfFilter r1(SvfFilter::Mode::Bandpass, rate), r2(SvfFilter::Mode::Bandpass, rate);
    r1.set(f1, 9.0);
    r2.set(f2, 7.0);
    double next = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        float excite = 0.0f;
        if (t < seconds && t >= next) {
            const double u = t / seconds;
            // Stick-slip: ticks come faster in the middle of the creak, unevenly.
            const double tickRate = rateFrom + (rateTo - rateFrom) * std::sin(u * 3.14159265);
            next = t + (1.0 / tickRate) * rng.range(0.8f, 1.2f);
            excite = static_cast<float>(std::sin(u * 3.14159265)) * rng.range(0.6f, 1.0f);
        }
        excite += rng.range(-1.0f, 1.0f) * 0.004f * (t < seconds ? 1.0f : 0.0f);
        out[i] = r1.process(excite) * 0.8f + r2.process(excite) * 0.5f;
    }
    return out;
}

// The "singing" of lake ice: a high tone that drops fast, with a fainter echo.
std::vector<float> chirp(int rate, double from, double to, double seconds) {
    std::vector<float> out(static_cast<std::size_t>((seconds + 0.15) * rate), 0.0f);
    for (int echo = 0; echo < 3; ++echo) {
        const std::size_t offset = static_cast<std::size_t>(echo * 0.055 * rate);
        const float gain = echo == 0 ? 1.0f : 0.35f / echo;
        double phase = 0.0;
        for (std::size_t i = 0; i + offset < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double f = to + (from - to) * std::exp(-t / (seconds * 0.3));
            phase += f / rate;
            const float env = static_cast<float>(std::min(1.0, t / 0.003)) * fall(t, seconds);
            out[i + offset] += sineOf(phase) * env * gain;
        }
    }
    return out;
}

}  // namespace

SampleBuffer Ambience::ice(int rate) {
    // 3.5 s: a long creak over a low groan, the ice singing, crystals tinkling,
    // a short creak. Sparse, as the water world starts it at random moments.
    Rng rng(0x1CE0);
    const double loop = 3.5;
    const std::size_t loopFrames = static_cast<std::size_t>(loop * rate);
    std::vector<float> mix(loopFrames + static_cast<std::size_t>(1.5 * rate), 0.0f);
    auto at = [&](double s) { return static_cast<std::size_t>(s * rate); };

    // Groan: a low wavering tone under filtered noise.
    {
        std::vector<float> g(at(1.6), 0.0f);
        SvfFilter lp(SvfFilter::Mode::Lowpass, rate);
        lp.set(220.0, 1.5);
        double phase = 0.0;
        for (std::size_t i = 0; i < g.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double f = 95.0 + 25.0 * std::sin(t * 2.3) + 8.0 * std::sin(t * 7.1);
            phase += f / rate;
            const float env = static_cast<float>(std::sin(std::min(1.0, t / 1.6) * 3.14159265));
            g[i] = (sineOf(phase) * 0.6f + lp.process(rng.range(-1.0f, 1.0f)) * 0.9f) * env * env;
        }
        add(mix, at(0.3), g, 0.5f);
    }
    add(mix, at(0.12), creak(rate, rng, 0.85, 28.0, 95.0, 820.0, 2100.0), 0.55f);
    add(mix, at(1.35), chirp(rate, 3400.0, 420.0, 0.32), 0.35f);
    for (int k = 0; k < 9; ++k) {
        const double when = 1.8 + rng.range(0.0f, 1.0f);
        const double f = rng.range(3200.0f, 7200.0f);
        const double decay = rng.range(0.06f, 0.22f);
        std::vector<float> ping(at(decay + 0.01), 0.0f);
        double phase = 0.0;
        for (std::size_t i = 0; i < ping.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            phase += f / rate;
            ping[i] = sineOf(phase) * fall(t, decay) * static_cast<float>(std::min(1.0, t / 0.001));
        }
        add(mix, at(when), ping, rng.range(0.05f, 0.14f));
    }
    add(mix, at(2.55), creak(rate, rng, 0.4, 40.0, 70.0, 1200.0, 2900.0), 0.35f);

    SampleBuffer out(rate, 1, mix.size());
    out.mixMono(0, mix, 1.0f, 0.0f);
    out.foldTail(loopFrames);
    // Copies overlap over the battle music, so the peaks stay low (about -10 dBFS).
    out.master(0.056f, 0.39f, 0.6f);
    return out;
}

namespace {

// Gusts of every size across a loop: raised-cosine swells of random length
// and strength that wrap round the loop's end, sampled every kControl frames.
std::vector<float> gustCurve(Rng& rng, double loop, int rate) {
    const std::size_t steps = static_cast<std::size_t>(loop * rate) / kControl + 1;
    std::vector<float> curve(steps, 0.0f);
    double t = 0.0;
    while (t < loop) {
        const double length = rng.range(1.5f, 7.0f);
        const float u = rng.uniform();
        const float strength = 0.2f + 0.8f * u * u;  // many breaths, a few strong gusts
        for (std::size_t k = 0; k < steps; ++k) {
            double x = static_cast<double>(k * kControl) / rate - t;
            if (x < 0) x += loop;
            if (x < length) curve[k] += strength * static_cast<float>(0.5 - 0.5 * std::cos(6.2831853 * x / length));
        }
        t += length * rng.range(0.45f, 1.1f);
    }
    for (float& v : curve) v = std::min(1.0f, v);
    return curve;
}

// Narrows a mono loop's swings of loudness, as a slow compressor would: the
// level of each block (over `window` seconds round it, wrapping round the
// loop) is pulled towards the mean by `amount` (0 none, 1 flat).
void evenOut(SampleBuffer& b, double window, float amount) {
    const std::size_t frames = b.frames(), block = 256;
    const std::size_t blocks = frames / block, reach = static_cast<std::size_t>(window * b.rate() / block / 2);
    if (blocks == 0) return;
    float* d = b.channel(0);
    std::vector<double> power(blocks, 0.0), gain(blocks, 1.0);
    for (std::size_t i = 0; i < blocks * block; ++i) power[i / block] += static_cast<double>(d[i]) * d[i];
    double mean = 0.0;
    for (double p : power) mean += p;
    mean /= blocks;
    for (std::size_t k = 0; k < blocks; ++k) {
        double around = 0.0;
        for (std::size_t j = 0; j <= 2 * reach; ++j) around += power[(k + blocks + j - reach) % blocks];
        around /= 2 * reach + 1;
        gain[k] = std::pow(std::max(around, 1e-12) / mean, -0.5 * amount);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) / block - 0.5;
        const std::size_t k = static_cast<std::size_t>(std::floor(at + blocks)) % blocks;
        const double f = at - std::floor(at);
        d[i] *= static_cast<float>(gain[k] + (gain[(k + 1) % blocks] - gain[k]) * f);
    }
}

}  // namespace

SampleBuffer Ambience::wind(int rate) {
    // 32 s of gusting wind: a broad rush whose brightness and strength follow
    // gusts of every size, a howl that whistles in the strongest ones, a low
    // rumble. Mixed well under the battle music that plays with it.
    Rng rng(0x3141D);
    const double loop = 32.0;
    const std::size_t loopFrames = static_cast<std::size_t>(loop * rate);
    const std::size_t fadeFrames = static_cast<std::size_t>(1.0 * rate);
    const std::vector<float> gusts = gustCurve(rng, loop, rate);
    const LoopCurve flutter(rng, loop, {26, 42, 68});
    const LoopCurve howl(rng, loop, {4, 6, 14, 22});
    SampleBuffer out(rate, 1, loopFrames + fadeFrames);
    float* d = out.channel(0);
    SvfFilter rush(SvfFilter::Mode::Lowpass, rate), rush2(SvfFilter::Mode::Bandpass, rate);
    SvfFilter whistle(SvfFilter::Mode::Bandpass, rate), whistle2(SvfFilter::Mode::Bandpass, rate);
    SvfFilter rumble(SvfFilter::Mode::Lowpass, rate);
    rumble.set(110.0, 0.7);
    float g = 0.0f, fl = 0.0f, hw = 0.0f;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        const std::size_t frame = i % loopFrames;
        const double t = static_cast<double>(frame) / rate;
        if (i % kControl == 0) {
            g = gusts[frame / kControl];
            fl = flutter.at(t);
            hw = howl.at(t);
            rush.set(250.0 + 1500.0 * g * (1.0f + 0.25f * fl), 0.8);
            rush2.set(500.0 + 1800.0 * g, 1.4);
            whistle.set(480.0 + 520.0 * g + 90.0 * hw, 9.0);
            whistle2.set(1150.0 + 800.0 * g + 150.0 * hw, 12.0);
        }
        const float n = rng.range(-1.0f, 1.0f);
        // A gust is heard as the rush brightening and the howl rising more than
        // as loudness: the opening filter's extra energy is taken back.
        const float level = (0.4f + 0.6f * g) / std::sqrt(1.0f + 6.0f * g);  // never quite still
        const float body = rush.process(n) * 0.9f + rush2.process(n) * 0.5f;
        const float howling = (whistle.process(n) * 1.4f + whistle2.process(n) * 0.8f) * g * g * 0.6f;
        d[i] = body * level * (1.0f + 0.15f * fl) + howling + rumble.process(n) * 0.4f * (0.3f + g);
    }
    out.crossfadeLoop(loopFrames, fadeFrames);
    evenOut(out, 0.5, 0.6f);
    out.master(0.05f, 0.35f, 0.6f);
    return out;
}

SampleBuffer Ambience::fire(int rate) {
    // 32 s of fire: a low breathing roar, a thin hiss, and crackles of every
    // size from faint ticks to sharp pops, some in quick bursts. Long enough
    // that its crackles are not heard repeating.
    Rng rng(0xF14E);
    const double loop = 32.0;
    const std::size_t loopFrames = static_cast<std::size_t>(loop * rate);
    const std::size_t fadeFrames = static_cast<std::size_t>(0.5 * rate);
    const LoopCurve breath(rng, loop, {10, 16, 22, 35, 54, 74});
    const LoopCurve flicker(rng, loop, {93, 118, 170});

    SampleBuffer bed(rate, 1, loopFrames + fadeFrames);
    float* b = bed.channel(0);
    SvfFilter roar(SvfFilter::Mode::Lowpass, rate), body(SvfFilter::Mode::Bandpass, rate),
        hiss(SvfFilter::Mode::Highpass, rate);
    hiss.set(3500.0, 0.7);
    for (std::size_t i = 0; i < bed.frames(); ++i) {
        const double t = static_cast<double>(i % loopFrames) / rate;
        const float br = 0.5f + 0.5f * breath.at(t);
        if (i % kControl == 0) {
            roar.set(160.0 + 160.0 * br, 0.9);
            body.set(380.0 + 250.0 * br, 0.8);
        }
        const float n = rng.range(-1.0f, 1.0f);
        const float f = 1.0f + 0.3f * flicker.at(t);
        b[i] = (roar.process(n) * 1.3f + body.process(n) * 0.35f) * (0.45f + 0.55f * br) * f +
               hiss.process(n) * 0.012f * f;
    }
    bed.crossfadeLoop(loopFrames, fadeFrames);

    std::vector<float> crackles(loopFrames + static_cast<std::size_t>(0.2 * rate), 0.0f);
    auto crackle = [&](double when, float amp, double freq, double decay) {
        std::vector<float> c(static_cast<std::size_t>((decay * 1.2 + 0.002) * rate), 0.0f);
        SvfFilter bp(SvfFilter::Mode::Bandpass, rate);
        bp.set(freq, 1.8);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const float x = t < 0.0008 ? rng.range(-1.0f, 1.0f) : rng.range(-1.0f, 1.0f) * 0.3f;
            c[i] = bp.process(x) * fall(t, decay);
        }
        add(crackles, static_cast<std::size_t>(when * rate), c, amp);
    };
    double t = 0.0;
    while (t < loop) {
        // Mostly small ticks; now and then a loud one.
        const float u = rng.uniform();
        const float amp = 0.08f + 1.1f * u * u * u * u;
        crackle(t, amp, rng.range(1400.0f, std::min(7500.0f, rate * 0.4f)), rng.range(0.0015f, 0.006f));
        if (rng.uniform() < 0.08f) {
            // A burst: a pop followed by a few quick crackles.
            crackle(t, 1.2f, rng.range(500.0f, 1400.0f), 0.012);
            const int count = 3 + rng.below(5);
            double s = t;
            for (int k = 0; k < count; ++k) {
                s += rng.range(0.006f, 0.03f);
                crackle(s, rng.range(0.2f, 0.7f), rng.range(1500.0f, 6000.0f), rng.range(0.002f, 0.005f));
            }
        }
        t += -std::log(1.0 - rng.uniform() * 0.999) / 14.0;  // about 14 a second
    }
    SampleBuffer out(rate, 1, crackles.size());
    out.mixMono(0, crackles, 1.6f, 0.0f);
    out.foldTail(loopFrames);
    out.mix(bed, 1.0f);
    // The first crackle starts the loop: the seam goes to a quiet spot instead.
    out.startAtQuietestSpot(static_cast<std::size_t>(0.02 * rate));
    // Well under the battle music that plays with it.
    out.master(0.05f, 0.35f, 0.6f);
    return out;
}

}  // namespace gen
