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
                        sum += across ? line[(static_cast<std::size_t>(j) * w + q) * 3 + k]
                                      : line[(static_cast<std::size_t>(q) * w + j) * 3 + k];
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
    // Mixed soil on a lattice of 36 cells across 256 texels: blotches of
    // 2 to 8 texels, a few small stones, and hair-thin cracks wandering
    // across them, in neutral grey (the town, water and fire wear it too).
    // Nothing coarser, and no even scatter of one kind of feature, which
    // would show the tile repeating across the ground; the colour maps carry
    // the larger patches.
    const int cells = std::max(1, size * 36 / 256);
    const Noise soil(111, cells), stones(112, cells), cracks(113, cells / 4 > 0 ? cells / 4 : 1), tint(114, 8),
        grit(115, cells * 3 / 2);
    RgbImage image = paintTile(size, cells, [&](float u, float v, float* c) {
        float second = 0;
        std::uint32_t id = 0;
        const float first = stones.cellular(u, v, &second, &id);
        // Kept within 0..1 here: the tile is stored as bytes before it is normalised.
        float value = 0.5f + 0.14f * soil.fbm(u, v, 3) + 0.16f * grit.fbm(u * 1.5f, v * 1.5f, 2);
        if (id % 5 < 2)
            value += 0.2f * smooth(0.5f, 0.2f, first) - 0.1f * smooth(0.5f, 0.62f, first) * smooth(0.75f, 0.55f, first);
        const float crack = cracks.ridged(u / 4.0f, v / 4.0f, 2);
        value -= 0.08f * smooth(0.9f, 0.97f, crack);
        const float warm = 0.03f * tint.at(u * 8.0f / cells, v * 8.0f / cells);
        c[0] = value + warm;
        c[1] = value;
        c[2] = value - warm;
    });
    normalise(image, 0.85f, 0.066f);
    return image;
}

RgbImage paintSandDetail(int size) {
    // Ripples at two scales, 8 and about 21 texels apart, bent by a slow
    // drift and crossing at a slight angle, over fine grains; the ripples a
    // third calmer than when they made the whole tile, so that they do not
    // shimmer at play distance.
    const int waves = std::max(1, size / 8);
    const Noise grain(121, 2 * waves), drift(122, 8);
    const int n = size * size;
    std::vector<float> ripple(n), grains(n);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) * waves / size, v = static_cast<float>(y) * waves / size;
            const float bend = 2.5f * drift.fbm(u * 8.0f / waves, v * 8.0f / waves, 2);
            const float fine = std::sin((v + bend) * 2.0f * kPi);
            // Twelve broad ripples across the tile, turned by one cycle along u.
            const float broad = std::sin((v * 12.0f / waves + u / waves + 0.4f * bend) * 2.0f * kPi);
            ripple[y * size + x] = fine + 0.45f * broad;
            grains[y * size + x] = grain.fbm(u * 2.0f, v * 2.0f, 2);
        }
    // Each part to a set spread: ripples 0.04 (a third below the 0.06 they
    // had alone), grains 0.034, about 0.053 together.
    auto spread = [](const std::vector<float>& a, float* mean) {
        double s = 0, q = 0;
        for (float f : a) s += f, q += f * f;
        *mean = static_cast<float>(s / a.size());
        return static_cast<float>(std::sqrt(std::max(1e-12, q / a.size() - *mean * *mean)));
    };
    float rm = 0, gm = 0;
    const float rs = spread(ripple, &rm), gs = spread(grains, &gm);
    RgbImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float value = 0.85f + 0.04f * (ripple[y * size + x] - rm) / rs +
                                0.034f * (grains[y * size + x] - gm) / gs;
            image.set(x, y, toByte(value * 1.02f), toByte(value), toByte(value * 0.96f));
        }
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
