// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sample_buffer.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Stores audio as one plane of floats per channel and reshapes it in place. The planes start at
// equal length, and resizing, tail folding and crossfading treat them alike, so frames stay
// aligned across channels. Sounds are mixed in first; a loop can then be closed by folding its
// tail or crossfading, and rotated to begin at a quiet frame. Mastering measures the whole
// buffer's level, so it belongs after the content is complete.
SampleBuffer::SampleBuffer(int rate, int channels, std::size_t frames)
    : rate_(rate), planes_(static_cast<std::size_t>(channels), std::vector<float>(frames, 0.0f)) {}

void SampleBuffer::mixMono(std::size_t frame, const std::vector<float>& samples, float left, float right) {
    const std::size_t n = frames();
    // Leaving here also keeps the unsigned n - frame below from wrapping round; samples that run
    // past the end are dropped.
    if (frame >= n) return;
    const std::size_t count = std::min(samples.size(), n - frame);
    const float gains[2] = {left, right};
    for (std::size_t c = 0; c < planes_.size() && c < 2; ++c) {
        float* d = planes_[c].data() + frame;
        const float g = gains[c];
        for (std::size_t i = 0; i < count; ++i) d[i] += samples[i] * g;
    }
}

void SampleBuffer::mix(const SampleBuffer& other, float gain) {
    const std::size_t n = std::min(frames(), other.frames());
    for (int c = 0; c < channels() && c < other.channels(); ++c) {
        float* d = channel(c);
        const float* s = other.channel(c);
        for (std::size_t i = 0; i < n; ++i) d[i] += s[i] * gain;
    }
}

void SampleBuffer::scale(float gain) {
    for (auto& p : planes_)
        for (float& v : p) v *= gain;
}

void SampleBuffer::resize(std::size_t frames) {
    for (auto& p : planes_) p.resize(frames, 0.0f);
}

void SampleBuffer::foldTail(std::size_t loopFrames) {
    if (loopFrames == 0) return;
    for (auto& p : planes_) {
        // With a loop of 100 frames, frame 250 is added to frame 50, so tails longer than one loop
        // wrap repeatedly.
        for (std::size_t i = loopFrames; i < p.size(); ++i) p[i % loopFrames] += p[i];
        p.resize(loopFrames);
    }
}

void SampleBuffer::crossfadeLoop(std::size_t loopFrames, std::size_t fadeFrames) {
    const double halfPi = 1.5707963267948966;
    for (auto& p : planes_) {
        p.resize(std::max(p.size(), loopFrames + fadeFrames), 0.0f);
        for (std::size_t i = 0; i < fadeFrames; ++i) {
            const double w = (static_cast<double>(i) + 0.5) / static_cast<double>(fadeFrames);
            // What followed the loop's end fades out over its start, so playback wrapping from the
            // last frame continues into the material that came next. The sine and cosine weights
            // have squares summing to 1, which holds the power steady for unrelated signals.
            p[i] = static_cast<float>(p[i] * std::sin(w * halfPi) + p[loopFrames + i] * std::cos(w * halfPi));
        }
        p.resize(loopFrames);
    }
}

void SampleBuffer::startAtQuietestSpot(std::size_t window) {
    const std::size_t n = frames();
    if (n < 2 || window == 0 || window >= n) return;
    // Running energy of the window ending at each frame, wrapping round the loop.
    auto energyAt = [&](std::size_t i) {
        double e = 0.0;
        for (const auto& p : planes_) e += static_cast<double>(p[i % n]) * p[i % n];
        return e;
    };
    double running = 0.0;
    for (std::size_t i = 0; i < window; ++i) running += energyAt(i);
    std::size_t best = window / 2;
    double bestScore = -1.0;
    // Runs n times, so every frame is the centre of the window once: with n = 1000 and window =
    // 100, mid goes from 50 round to 49.
    for (std::size_t end = window; end < n + window; ++end) {
        running += energyAt(end) - energyAt(end - window);
        const std::size_t mid = (end - window / 2) % n;
        double step = 0.0;
        for (const auto& p : planes_) step += std::fabs(p[mid] - p[(mid + n - 1) % n]);
        // The jump into the candidate frame is squared and weighted by the window to compare with
        // summed energy: a jump of 0.1 over 100 frames adds 1.0. This avoids a quiet spot that
        // would start with a click.
        const double score = running + step * step * static_cast<double>(window);
        if (bestScore < 0.0 || score < bestScore) {
            bestScore = score;
            best = mid;
        }
    }
    // One shared offset for all planes keeps the stereo image intact.
    for (auto& p : planes_) std::rotate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(best), p.end());
}

float SampleBuffer::peak() const {
    float m = 0.0f;
    for (const auto& p : planes_)
        for (float v : p) m = std::max(m, std::fabs(v));
    return m;
}

double SampleBuffer::rms() const {
    double sum = 0.0;
    std::size_t n = 0;
    for (const auto& p : planes_) {
        for (float v : p) sum += static_cast<double>(v) * v;
        n += p.size();
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// Level is set before peaks are bent, so the final RMS can end up somewhat under targetRms.
// Silence returns early, as no gain could raise it.
void SampleBuffer::master(float targetRms, float knee, float ceiling) {
    const double level = rms();
    if (level <= 0.0) return;
    scale(static_cast<float>(targetRms / level));
    // Soft knee: above `knee` the curve bends towards `ceiling` and never reaches it.
    const float room = ceiling - knee;
    for (auto& p : planes_) {
        for (float& v : p) {
            const float a = std::fabs(v);
            if (a > knee) {
                // The slope is 1 at the knee, so the curve joins without a corner. With knee 0.5
                // and ceiling 0.9, an input of 0.9 becomes about 0.80.
                const float bent = knee + room * std::tanh((a - knee) / room);
                v = v < 0.0f ? -bent : bent;
            }
        }
    }
    const float top = peak();
    if (top > ceiling) scale(ceiling / top);
}

// Maps pan to a quarter circle so that the squared gains sum to 1: centre gives about 0.707 on
// both sides, and -1 gives left only.
void panGains(float pan, float& left, float& right) {
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const float angle = (p + 1.0f) * 0.78539816f;
    left = std::cos(angle);
    right = std::sin(angle);
}

}  // namespace gen
