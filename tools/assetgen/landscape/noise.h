// SPDX-License-Identifier: GPL-3.0-or-later
// Gradient noise on a lattice that wraps after `period` cells, so pictures
// made from it tile seamlessly when the period fits the picture.
#pragma once

#include <cstdint>

namespace gen {

class Noise {
public:
    Noise(std::uint32_t seed, int period);

    // Gradient noise at lattice coordinates, about -1..1; period `period` in x and y.
    float at(float x, float y) const;
    // Sum of octaves, each twice the frequency and `gain` times the amplitude of the
    // one before; the period doubles with the frequency, so the sum still tiles.
    // Normalised to about -1..1.
    float fbm(float x, float y, int octaves, float gain = 0.5f) const;
    // 1 - |noise| summed over octaves: sharp crests, for cracks and caustics. About 0..1.
    float ridged(float x, float y, int octaves, float gain = 0.5f) const;
    // Distance to the nearest of the jittered points, one per lattice cell, wrapping
    // with the period; `second` receives the distance to the second nearest.
    float cellular(float x, float y, float* second = nullptr, std::uint32_t* cellId = nullptr) const;

private:
    float octave(float x, float y, int period) const;
    std::uint32_t hash(int x, int y, int period, std::uint32_t salt) const;

    std::uint32_t seed_;
    int period_;
};

}  // namespace gen
