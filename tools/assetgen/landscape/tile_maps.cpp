// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/tile_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "landscape/noise.h"

namespace gen {

namespace {

constexpr float kPi = 3.14159265f;

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Fills a tile from f(u, v) with u, v in lattice units of a noise whose period is `period`.
RgbImage paintTile(int size, int period, const std::function<void(float, float, float*)>& f) {
    RgbImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float c[3];
            f(static_cast<float>(x) * period / size, static_cast<float>(y) * period / size, c);
            image.set(x, y, toByte(c[0]), toByte(c[1]), toByte(c[2]));
        }
    return image;
}

// Sets a detail tile's mean brightness to `mean` and the spread of its
// texels' brightness around that to `deviation`, keeping each texel's tint.
void normalise(RgbImage& image, float mean, float deviation) {
    const float m = meanBrightness(image), d = brightnessDeviation(image);
    if (m <= 0 || d <= 0) return;
    for (auto& p : image.pixels) p = toByte(mean + (p / 255.0f - m) * deviation / d);
}

// Softens a seamless tile with a box blur of `radius` texels, run twice
// (close to a Gaussian), wrapping round its edges so it stays seamless.
void blurTile(RgbImage& image, int radius) {
    const int w = image.width, h = image.height, n = 2 * radius + 1;
    std::vector<std::uint8_t> line;  // the picture before this pass
    for (int pass = 0; pass < 4; ++pass) {
        const bool across = pass % 2 == 0;
        const int count = across ? h : w, length = across ? w : h;
        line.assign(image.pixels.begin(), image.pixels.end());
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < length; ++i)
                for (int k = 0; k < 3; ++k) {
                    int sum = 0;
                    for (int o = -radius; o <= radius; ++o) {
                        const int q = (i + o + length) % length;
                        sum += across ? line[(static_cast<std::size_t>(j) * w + q) * 3 + k] : line[(static_cast<std::size_t>(q) * w + j) * 3 + k];
                    }
                    (across ? image.at(i, j) : image.at(j, i))[k] = static_cast<std::uint8_t>((sum + n / 2) / n);
                }
        }
    }
}

}  // namespace

float meanBrightness(const RgbImage& image) {
    double sum = 0;
    for (auto p : image.pixels) sum += p;
    return image.pixels.empty() ? 0.0f : static_cast<float>(sum / image.pixels.size() / 255.0);
}

float brightnessDeviation(const RgbImage& image) {
    const double mean = meanBrightness(image);
    double sum = 0;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3) {
        const double b = (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2]) / (3.0 * 255.0) - mean;
        sum += b * b;
    }
    return image.pixels.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / (image.pixels.size() / 3)));
}

RgbImage paintRockDetail(int size) {
    // Grit and scattered pebbles of 4 to 8 texels (a lattice of 36 cells
    // across 256 texels) with a little tint: a pebble lies in only some of
    // the cells, so the ground does not read as paving; nothing coarser,
    // which would show the tile repeating across the ground.
    const int cells = std::max(1, size * 36 / 256);
    const Noise pebbles(111, cells), grit(112, cells), tint(114, 8);
    RgbImage image = paintTile(size, cells, [&](float u, float v, float* c) {
        float second = 0;
        std::uint32_t id = 0;
        const float first = pebbles.cellular(u, v, &second, &id);
        // Kept within 0..1 here: the tile is stored as bytes before it is normalised.
        float value = 0.45f + 0.25f * grit.fbm(u, v, 2);
        if (id % 5 < 2) value += 0.3f * smooth(0.5f, 0.2f, first) - 0.15f * smooth(0.5f, 0.62f, first) * smooth(0.75f, 0.55f, first);
        const float warm = 0.03f * tint.at(u * 8.0f / cells, v * 8.0f / cells);
        c[0] = value + warm;
        c[1] = value;
        c[2] = value - warm;
    });
    normalise(image, 0.85f, 0.06f);
    return image;
}

RgbImage paintSandDetail(int size) {
    // Ripples 8 texels apart, bent by a slow drift, with grains of 4 texels.
    const int waves = std::max(1, size / 8);
    const Noise grain(121, 2 * waves), drift(122, 8);
    RgbImage image = paintTile(size, waves, [&](float u, float v, float* c) {
        const float bend = 2.5f * drift.fbm(u * 8.0f / waves, v * 8.0f / waves, 2);
        const float wave = std::sin((v + bend) * 2.0f * kPi);
        const float value = 0.5f + 0.3f * wave + 0.2f * grain.fbm(u * 2.0f, v * 2.0f, 2);
        c[0] = value * 1.02f;
        c[1] = value;
        c[2] = value * 0.96f;
    });
    normalise(image, 0.85f, 0.06f);
    return image;
}

RgbImage paintWaterLayer(int size) {
    // Broad ripples and caustic bands, softened afterwards: the layer is drawn
    // without mipmaps, so lines under a few texels would only sparkle.
    const Noise caustic(131, 3), swell(132, 2), fine(133, 6);
    RgbImage image = paintTile(size, 6, [&](float u, float v, float* c) {
        const float s = 0.5f + 0.5f * swell.fbm(u / 3.0f, v / 3.0f, 3);
        const float bend = 0.35f * fine.fbm(u, v, 2);
        const float web = std::pow(caustic.ridged(u / 2.0f + bend, v / 2.0f, 2), 3.0f);
        c[0] = 0.12f + 0.12f * s + 0.50f * web;
        c[1] = 0.26f + 0.16f * s + 0.52f * web;
        c[2] = 0.62f + 0.16f * s + 0.30f * web;
    });
    blurTile(image, std::max(1, size / 128));
    return image;
}

RgbImage paintFireLayer(int size) {
    // Plates of dark cooling crust, a dull red glow near their edges, and
    // bright molten seams between them (a few texels wide: the layer is drawn
    // without mipmaps).
    const Noise plates(141, 4), flow(142, 4);
    return paintTile(size, 4, [&](float u, float v, float* c) {
        const float fu = u + 0.25f * flow.fbm(u, v, 3), fv = v + 0.25f * flow.fbm(u + 7.0f, v, 3);
        float second = 0;
        const float first = plates.cellular(fu, fv, &second);
        const float gap = second - first;
        const float seam = smooth(0.12f, 0.02f, gap), halo = smooth(0.4f, 0.08f, gap);
        const float heat = 0.5f + 0.5f * flow.fbm(u * 2.0f, v * 2.0f, 3);
        const float crust = 0.12f + 0.08f * heat;
        c[0] = crust + 0.35f * halo + (1.0f - crust - 0.35f * halo) * seam;
        c[1] = 0.05f + 0.06f * halo + 0.65f * seam * (0.7f + 0.3f * heat);
        c[2] = 0.03f + 0.15f * seam * heat;
    });
}

}  // namespace gen
