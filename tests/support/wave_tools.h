// SPDX-License-Identifier: GPL-3.0-or-later
// Test tones written as WAV files, and the mixed output that OpenAL's wave
// writer leaves, read back and measured.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wavetest {

inline void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A WAV file of the given frames (interleaved samples, -1 .. 1): PCM of 8,
// 16, 24 or 32 bits (tag 1), or float of 32 or 64 bits (tag 3).
inline void writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate, int bits = 16,
                     unsigned tag = 1) {
    const std::uint32_t bytesPerSample = static_cast<std::uint32_t>(bits / 8);
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size()) * bytesPerSample;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, tag);
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<std::uint32_t>(rate));
    put32(out, static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(channels) * bytesPerSample);
    put16(out, static_cast<unsigned>(channels) * bytesPerSample);
    put16(out, static_cast<unsigned>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataSize);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        if (tag == 3) {
            std::uint8_t raw[8];
            if (bits == 32) {
                std::memcpy(raw, &c, 4);
            } else {
                const double d = c;
                std::memcpy(raw, &d, 8);
            }
            out.insert(out.end(), raw, raw + bytesPerSample);
        } else if (bits == 8) {
            out.push_back(static_cast<std::uint8_t>(std::lround(c * 127.0f) + 128));
        } else {
            const std::int64_t full = std::llround(static_cast<double>(c) * ((std::int64_t(1) << (bits - 1)) - 1));
            for (std::uint32_t i = 0; i < bytesPerSample; ++i)
                out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(full) >> (8 * i)));
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Mono sine of a frequency and length, with 5 ms ramps at both ends so that
// the edges do not click across the spectrum. Without ramps, a tone of whole
// cycles loops seamlessly.
inline std::vector<float> tone(double hz, double seconds, double amplitude, int rate = 44100, bool ramps = true) {
    const std::size_t n = static_cast<std::size_t>(seconds * rate + 0.5);
    const double ramp = ramps ? 0.005 * rate : 0.0;
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i) {
        double edge = ramps ? std::min({1.0, (i + 1) / ramp, (n - i) / ramp}) : 1.0;
        s[i] = static_cast<float>(amplitude * edge * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    }
    return s;
}

// Deterministic white noise: two copies of it started apart add in power.
inline std::vector<float> noise(double seconds, double amplitude, int rate = 44100) {
    const std::size_t n = static_cast<std::size_t>(seconds * rate + 0.5);
    std::vector<float> s(n);
    std::uint32_t x = 12345u;
    for (std::size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        s[i] = static_cast<float>(amplitude * ((x >> 8) / 8388608.0 - 1.0));
    }
    return s;
}

// What the wave writer recorded.
struct Recording {
    int rate = 0;
    std::vector<float> left, right;
    double seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0.0; }

    std::size_t index(double t) const {
        double i = std::max(0.0, t * rate);
        return std::min(left.size(), static_cast<std::size_t>(i));
    }
    // RMS of one channel (0 left, 1 right, 2 both) from t0 to t1 seconds.
    double rms(double t0, double t1, int channel = 2) const {
        std::size_t a = index(t0), b = index(t1);
        if (b <= a) return 0.0;
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) {
            if (channel != 1) sum += left[i] * left[i];
            if (channel != 0) sum += right[i] * right[i];
        }
        return std::sqrt(sum / static_cast<double>((b - a) * (channel == 2 ? 2 : 1)));
    }
    // Amplitude of one frequency (both channels summed) in a Hann window
    // from t0 to t1: tells tones of different pitch apart.
    double toneLevel(double hz, double t0, double t1) const {
        std::size_t a = index(t0), b = index(t1);
        if (b <= a + 1) return 0.0;
        const double n = static_cast<double>(b - a);
        double re = 0.0, im = 0.0, wsum = 0.0;
        for (std::size_t i = a; i < b; ++i) {
            double k = static_cast<double>(i - a);
            double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * k / (n - 1));
            double v = 0.5 * (left[i] + right[i]) * w;
            double ph = 2.0 * M_PI * hz * static_cast<double>(i) / rate;
            re += v * std::cos(ph);
            im += v * std::sin(ph);
            wsum += w;
        }
        return 2.0 * std::sqrt(re * re + im * im) / wsum;
    }
    // First and last time (window centres, `step` apart) at which the tone
    // reaches `fraction` of its loudest window; false when it never sounds.
    bool toneSpan(double hz, double fraction, double& first, double& last, double step = 0.005,
                  double window = 0.03) const {
        std::vector<double> level;
        for (double t = 0.0; t + window <= seconds(); t += step) level.push_back(toneLevel(hz, t, t + window));
        if (level.empty()) return false;
        double peak = *std::max_element(level.begin(), level.end());
        if (peak < 0.01) return false;  // leakage of other tones, not this one
        int a = -1, b = -1;
        for (int i = 0; i < static_cast<int>(level.size()); ++i)
            if (level[static_cast<std::size_t>(i)] >= fraction * peak) {
                if (a < 0) a = i;
                b = i;
            }
        first = a * step + window / 2;
        last = b * step + window / 2;
        return true;
    }
};

inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads a 16-bit stereo (or mono) PCM WAV file; the data chunk may be
// unterminated (size 0 or too large) when the writer did not finish it.
inline bool readWav(const std::string& path, Recording& rec) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 || std::memcmp(f.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= f.size()) {
        std::uint32_t size = le32(f.data() + pos + 4);
        const std::uint8_t* body = f.data() + pos + 8;
        if (std::memcmp(f.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            channels = body[2] | (body[3] << 8);
            rec.rate = static_cast<int>(le32(body + 4));
            bits = body[14] | (body[15] << 8);
        } else if (std::memcmp(f.data() + pos, "data", 4) == 0) {
            if (channels < 1 || bits != 16) return false;
            std::size_t avail = f.size() - (pos + 8);
            std::size_t n = (size == 0 || size > avail) ? avail : size;
            std::size_t frames = n / (2 * static_cast<std::size_t>(channels));
            rec.left.resize(frames);
            rec.right.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                const std::uint8_t* s = body + i * 2 * static_cast<std::size_t>(channels);
                auto sample = [](const std::uint8_t* p) {
                    return static_cast<std::int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
                };
                rec.left[i] = sample(s);
                rec.right[i] = channels > 1 ? sample(s + 2) : rec.left[i];
            }
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace wavetest
