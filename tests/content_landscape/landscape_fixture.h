// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the landscape tests: the worlds' points as the levels place
// them, and the heightmaps read and queried the way the game's terrain does.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/command.h"

namespace landscape_test {

// Relative to the working directory (the build folder), as the game names its
// files: the game's loaders take the text after a path's first dot as its
// extension, so an absolute path below a dotted folder would load nothing.
inline const std::string kData = "data";

inline std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned get16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline unsigned get32(const std::vector<unsigned char>& b, std::size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}

inline std::string run(const std::string& command) { return vxtest::runCommand(command); }

// The heights as the terrain reads them: the BMP's pixel array from the offset
// in its header, bottom row first, the red byte of each pixel; grid row 0 is
// the top row of the picture.
struct Heights {
    int width = 0, depth = 0;
    std::vector<float> h;
    float at(int x, int z) const { return h[static_cast<std::size_t>(z) * width + x]; }
};

inline Heights loadHeights(const std::string& path) {
    Heights out;
    const auto b = readFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
    const int w = static_cast<int>(get32(b, 18)), d = static_cast<int>(get32(b, 22));
    const std::size_t offset = get32(b, 10), size = get32(b, 34);
    if (w != 128 || d != 128 || size != static_cast<std::size_t>(w) * d * 3 || b.size() < offset + size) return out;
    out.width = w, out.depth = d;
    out.h.resize(static_cast<std::size_t>(w) * d);
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            out.h[static_cast<std::size_t>(z) * w + x] =
                b[offset + ((static_cast<std::size_t>(d - 1 - z) * w + x) * 3) + 2];
    return out;
}

// The terrain's height and steepness queries, step for step.
struct Ground {
    const Heights& m;
    float sx, sy, sz;
    float heightAt(float x, float z) const {
        const float gx = x / sx, gz = z / sz;
        if (gx < 0 || gx > m.width || gz < 0 || gz > m.depth) return 0;
        int ix = static_cast<int>(gx), iz = static_cast<int>(gz), ix1 = ix + 1, iz1 = iz + 1;
        const float fx = gx - ix, fz = gz - iz;
        if (ix >= m.width) ix = 0;
        if (ix1 >= m.width) ix1 = 0;
        if (iz >= m.depth) iz = 0;
        if (iz1 >= m.depth) iz1 = 0;
        auto h = [&](int a, int b) { return m.at(a, b) * sy; };
        return (1 - fx) * (1 - fz) * h(ix, iz) + (1 - fx) * fz * h(ix, iz1) + fx * fz * h(ix1, iz1) +
               fx * (1 - fz) * h(ix1, iz);
    }
    float slopeAt(float x, float z) const {
        const float cx = static_cast<float>(static_cast<int>(x / sx)),
                    cz = static_cast<float>(static_cast<int>(z / sz));
        if (cx < 1 || cx > m.width - 2 || cz < 1 || cz > m.depth - 2) return 999.0f;
        const float a = heightAt(cx * sx, cz * sz), b = heightAt(cx * sx, (cz + 1) * sz);
        const float c = heightAt((cx + 1) * sx, (cz + 1) * sz), d = heightAt((cx + 1) * sx, cz * sz);
        const float mid = (sx + sz) / 2;
        const float v[6] = {std::fabs(a - b) / sz, std::fabs(b - c) / sx,  std::fabs(c - d) / sz,
                            std::fabs(d - a) / sx, std::fabs(a - c) / mid, std::fabs(b - d) / mid};
        float worst = v[0];
        for (float s : v)
            if (s > worst) worst = s;
        return worst;
    }
    bool walkable(int cx, int cz) const { return slopeAt((cx + 0.5f) * sx, (cz + 0.5f) * sz) <= 1.1; }
};

struct Point {
    float x, z;
};

struct World {
    const char* name;
    float sx, sy, sz;
    Point start;
    std::vector<Point> targets;  // monsters (the last is the boss), or the town's symbols
    bool element;
};

// GoogleTest names a world by its name in failure messages.
inline void PrintTo(const World& w, std::ostream* os) { *os << w.name; }

inline const std::vector<World>& worlds() {
    static const std::vector<World> table = {
        {"town", 4, 0.5f, 4, {268, 268}, {{246, 214}, {326, 234}, {306, 330}, {190, 298}}, false},
        {"earth",
         10,
         0.3f,
         10,
         {250, 200},
         {{310, 300},
          {660, 220},
          {880, 460},
          {940, 160},
          {1040, 140},
          {320, 630},
          {410, 1020},
          {610, 860},
          {680, 680},
          {930, 1080}},
         true},
        {"water",
         10,
         0.3f,
         10,
         {220, 200},
         {{380, 260},
          {670, 190},
          {1020, 400},
          {850, 560},
          {1120, 900},
          {770, 1130},
          {390, 1090},
          {180, 980},
          {460, 590}},
         true},
        {"wind",
         10,
         0.3f,
         10,
         {230, 230},
         {{440, 380}, {680, 690}, {730, 490}, {950, 240}, {970, 450}, {890, 730}, {1030, 1020}, {350, 630}},
         true},
        {"fire",
         10,
         0.3f,
         10,
         {270, 250},
         {{390, 330},
          {350, 610},
          {450, 780},
          {570, 640},
          {630, 390},
          {870, 440},
          {830, 210},
          {1110, 390},
          {630, 910},
          {980, 1090}},
         true},
    };
    return table;
}

struct Tga {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows in file order, as the game uploads them
    const unsigned char* texel(int col, int row) const {
        return &rgb[(static_cast<std::size_t>(row) * width + col) * 3];
    }
};

inline Tga loadTga(const std::string& path) {
    Tga t;
    const auto b = readFile(path);
    if (b.size() < 18) return t;
    t.width = static_cast<int>(get16(b, 12)), t.height = static_cast<int>(get16(b, 14));
    if (b.size() < 18 + static_cast<std::size_t>(t.width) * t.height * 3) return Tga{};
    t.rgb.resize(static_cast<std::size_t>(t.width) * t.height * 3);
    for (std::size_t i = 0; i < t.rgb.size(); i += 3) {
        t.rgb[i] = b[18 + i + 2];
        t.rgb[i + 1] = b[18 + i + 1];
        t.rgb[i + 2] = b[18 + i];
    }
    return t;
}

// The texel the terrain puts on grid point (x, z): coordinates (x / 128, 1 - z / 128),
// the first row of the upload at t = 0.
inline const unsigned char* texelOnGrid(const Tga& t, float x, float z) {
    const int col = std::min(t.width - 1, static_cast<int>(x / 128.0f * t.width));
    const int row = std::min(t.height - 1, static_cast<int>((1.0f - z / 128.0f) * t.height));
    return t.texel(col, row);
}

}  // namespace landscape_test
