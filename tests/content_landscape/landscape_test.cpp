// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the generated landscapes as the game will read them: every file at
// its path and size, the same bytes on every run, ground that can be walked
// from the wizard's start to every monster and symbol, rock in the way on the
// element worlds, and colour maps that line up with their relief.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "landscape/landscape.h"
#include "landscape_fixture.h"

namespace {

using namespace landscape_test;

// ---- files

struct FileCase {
    std::string path;
    int width, height;
    const char* format;
};

std::vector<FileCase> landscapeFiles() {
    std::vector<FileCase> files;
    for (const auto& w : worlds()) {
        files.push_back({std::string("maps/") + w.name + "/heightmap.bmp", 128, 128, "BMP"});
        files.push_back({std::string("maps/") + w.name + "/texture.tga", 512, 512, "TGA"});
    }
    for (const char* p : {"maps/rock.tga", "maps/sand.tga", "textures/water.tga", "textures/fire.tga"})
        files.push_back({p, 256, 256, "TGA"});
    return files;
}

TEST(LandscapeFiles, EveryFileIsAt24BitsAndItsSizeAsAnIndependentReaderSeesIt) {
    for (const auto& f : landscapeFiles()) {
        SCOPED_TRACE(f.path);
        const std::string path = kData + "/" + f.path;
        const std::string seen = run("identify -format '%w %h %z %m' '" + path + "' 2>&1");
        EXPECT_EQ(seen.rfind(std::to_string(f.width) + " " + std::to_string(f.height) + " 8 " + f.format, 0), 0u)
            << seen;
        const auto b = readFile(path);
        ASSERT_GE(b.size(), 54u);
        if (std::string(f.format) == "BMP") {
            EXPECT_EQ(get16(b, 28), 24u);  // bits per pixel
            EXPECT_EQ(get32(b, 30), 0u);   // uncompressed
            EXPECT_EQ(b.size(), get32(b, 10) + static_cast<std::size_t>(f.width) * f.height * 3);
        } else {
            EXPECT_EQ(b[0], 0);  // no image ID field: the game reads pixels right after the header
            EXPECT_EQ(b[1], 0);  // no colour map
            EXPECT_EQ(b[2], 2);  // uncompressed true colour
            EXPECT_EQ(b[16], 24);
            EXPECT_EQ(b[17] & 0x20, 0);  // rows bottom first, as the game's upload expects
            EXPECT_EQ(b.size(), 18u + static_cast<std::size_t>(f.width) * f.height * 3);
        }
    }
}

TEST(LandscapeFiles, TwoGeneratorRunsWriteTheBuildsBytes) {
    char pattern[] = "/tmp/vx_landscape_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    ASSERT_TRUE(gen::generateLandscapes(root + "/a"));
    ASSERT_TRUE(gen::generateLandscapes(root + "/b"));
    for (const auto& f : landscapeFiles()) {
        SCOPED_TRACE(f.path);
        const auto a = readFile(root + "/a/" + f.path);
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == readFile(root + "/b/" + f.path));
        EXPECT_TRUE(a == readFile(kData + "/" + f.path));
    }
    run("rm -rf '" + root + "'");
}

// ---- ground

class WorldGround : public ::testing::TestWithParam<World> {};

TEST_P(WorldGround, EveryMonsterAndSymbolCanBeWalkedToFromTheStart) {
    const World& w = GetParam();
    const Heights m = loadHeights(kData + "/maps/" + w.name + "/heightmap.bmp");
    ASSERT_EQ(m.width, 128);
    const Ground g{m, w.sx, w.sy, w.sz};
    // Flood the walkable cells from the wizard's start through shared edges.
    std::vector<char> reached(128 * 128, 0);
    const int sx = static_cast<int>(w.start.x / w.sx), sz = static_cast<int>(w.start.z / w.sz);
    ASSERT_TRUE(g.walkable(sx, sz)) << "start cell steepness " << g.slopeAt(w.start.x, w.start.z);
    std::vector<int> open{sz * 128 + sx};
    reached[open[0]] = 1;
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        const int x = i % 128, z = i / 128;
        const int next[4][2] = {{x + 1, z}, {x - 1, z}, {x, z + 1}, {x, z - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= 128 || n[1] >= 128) continue;
            const int j = n[1] * 128 + n[0];
            if (!reached[j] && g.walkable(n[0], n[1])) reached[j] = 1, open.push_back(j);
        }
    }
    for (std::size_t i = 0; i < w.targets.size(); ++i) {
        const Point p = w.targets[i];
        EXPECT_LE(g.slopeAt(p.x, p.z), 1.1) << "point " << i << " stands on steep ground";
        EXPECT_TRUE(reached[static_cast<int>(p.z / w.sz) * 128 + static_cast<int>(p.x / w.sx)])
            << "point " << i << " (" << p.x << ", " << p.z << ") cannot be reached";
    }
}

class ElementGround : public ::testing::TestWithParam<World> {};

TEST_P(ElementGround, HasRockToWalkAround) {
    const World& w = GetParam();
    const Heights m = loadHeights(kData + "/maps/" + w.name + "/heightmap.bmp");
    ASSERT_EQ(m.width, 128);
    const Ground g{m, w.sx, w.sy, w.sz};
    int steep = 0;
    for (int z = 1; z < 127; ++z)
        for (int x = 1; x < 127; ++x) steep += g.walkable(x, z) ? 0 : 1;
    // Inside the outer ring (which is always out of bounds) a real share of rock, not a stray cell.
    EXPECT_GT(steep, 126 * 126 / 100);
    EXPECT_LT(steep, 126 * 126 / 2) << "most of the world should be open ground";
}

std::string worldName(const ::testing::TestParamInfo<World>& info) { return info.param.name; }

std::vector<World> elementWorlds() {
    std::vector<World> out;
    for (const auto& w : worlds())
        if (w.element) out.push_back(w);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldGround, ::testing::ValuesIn(worlds()), worldName);
INSTANTIATE_TEST_SUITE_P(Worlds, ElementGround, ::testing::ValuesIn(elementWorlds()), worldName);

TEST(WorldGround, WaterAndFireHaveLowGroundUnderTheirLayerAndRippersStandBelowIt) {
    for (const char* name : {"water", "fire"}) {
        SCOPED_TRACE(name);
        const Heights m = loadHeights(kData + "/maps/" + name + "/heightmap.bmp");
        ASSERT_EQ(m.width, 128);
        int low = 0;
        for (float v : m.h) low += v < 100 ? 1 : 0;
        EXPECT_GT(low, 128 * 128 / 20);
    }
    const World& water = worlds()[2];
    const Heights m = loadHeights(kData + "/maps/water/heightmap.bmp");
    ASSERT_EQ(m.width, 128);
    const Ground g{m, water.sx, water.sy, water.sz};
    // The wizard starts at the beach on the lagoon's sand bar, wading no deeper than on the ways.
    EXPECT_GT(g.heightAt(water.start.x, water.start.z), 30.0f - 2.4f) << "the wizard starts in the shallows";
    // A ripper stands with its middle 3.5 above the ground: that must still be
    // under water, but close enough below it for back and fin to break it.
    for (const Point& p : water.targets) {
        EXPECT_LT(g.heightAt(p.x, p.z) + 3.5f, 30.0f) << p.x << ", " << p.z;
        EXPECT_GT(g.heightAt(p.x, p.z) + 3.5f, 28.5f) << p.x << ", " << p.z;
    }
}

TEST(TownGround, HousesStandRoundThePlazaWithRoofsOnTheirTops) {
    const World& town = worlds()[0];
    const Heights m = loadHeights(kData + "/maps/town/heightmap.bmp");
    const Tga t = loadTga(kData + "/maps/town/texture.tga");
    ASSERT_EQ(m.width, 128);
    ASSERT_EQ(t.width, 512);
    const int cx = static_cast<int>(town.start.x / town.sx), cz = static_cast<int>(town.start.z / town.sz);
    // A building: samples standing well above the lowest ground three cells
    // round them (its walls climb over two cells).
    std::vector<char> raised(128 * 128, 0);
    for (int z = cz - 28; z <= cz + 28; ++z)
        for (int x = cx - 28; x <= cx + 28; ++x) {
            float low = 255;
            for (int dz = -3; dz <= 3; ++dz)
                for (int dx = -3; dx <= 3; ++dx) low = std::min(low, m.at(x + dx, z + dz));
            raised[z * 128 + x] = m.at(x, z) - low > 16 ? 1 : 0;
        }
    // The inside of a block: a sample whose neighbours all stand raised too.
    auto inner = [&](int i) {
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
                if (!raised[i + dz * 128 + dx]) return false;
        return true;
    };
    // Tiles (red-brown) or slate (blue-grey): neither meadow green nor the ring wall's grey stone.
    auto roofColour = [&](int i) {
        const unsigned char* c = texelOnGrid(t, i % 128 + 0.5f, i / 128 + 0.5f);
        return c[0] > c[1] + 25 || c[2] > c[0] + 5;
    };
    int houses = 0, tops = 0, roofs = 0;
    std::vector<char> seen(raised.size(), 0);
    for (int i = 0; i < 128 * 128; ++i) {
        if (!raised[i] || seen[i]) continue;
        int roofed = 0;
        std::vector<int> open{i};
        seen[i] = 1;
        while (!open.empty()) {
            const int j = open.back();
            open.pop_back();
            if (inner(j)) ++tops, roofs += roofColour(j) ? 1 : 0, roofed += roofColour(j) ? 1 : 0;
            for (int k : {j + 1, j - 1, j + 128, j - 128})
                if (raised[k] && !seen[k]) seen[k] = 1, open.push_back(k);
        }
        houses += roofed >= 2 ? 1 : 0;
    }
    EXPECT_GE(houses, 4) << "the town needs houses";
    ASSERT_GT(tops, 10);
    EXPECT_GT(roofs, tops * 3 / 4) << "the tops of the buildings are meadow or stone, not roofs";
}

// ---- opening flights

// One camera placement of a level's opening flight: the target and the orbit.
struct Shot {
    float tx, ty, tz, yaw, pitch, distance;
};

// The flights as the levels fly them at 30 frames a second, the target on the
// wizard standing at its start (3.5 above the ground).
std::vector<Shot> openingFlight(const std::string& name, const Ground& g, const World& w) {
    const float dt = 1.0f / 30.0f;
    const float y = g.heightAt(w.start.x, w.start.z) + 3.5f;
    std::vector<Shot> shots;
    if (name == "town") {
        for (float d = 165, p = 85; d > 15; d -= 20 * dt, p = p > 30 ? p - 8 * dt : p)
            shots.push_back({w.start.x, y, w.start.z, 225, p, d});
    } else if (name == "earth") {
        float d = 300, yaw = 35, p = 8;
        while (d > 15) {
            shots.push_back({w.start.x, y, w.start.z, yaw, p, d});
            d -= 30 * dt;
            yaw -= (30 * dt) / (300 - 105) * 25;
            if (d < 105) yaw -= 45 * dt, p += 5 * dt;
        }
    } else if (name == "water") {
        for (float d = 60; d > 30; d -= 10 * dt) shots.push_back({w.start.x, y, w.start.z, 240, 83, d});
    } else if (name == "wind") {
        float tx = 1000, tz = 1000, yaw = 45, p = 80, d = 240;
        while (!(tx < w.start.x)) {
            shots.push_back({tx, y, tz, yaw, p, d});
            tx -= 60 * dt, tz -= 60 * dt;
            if (w.start.x + 120 > tx) yaw += 90 * dt, p -= 25 * dt, d -= 110 * dt;
        }
    } else if (name == "fire") {
        for (float d = 2200; d > 30; d -= 200 * dt) shots.push_back({w.start.x, y, w.start.z, 40, 3, d});
    }
    return shots;
}

TEST_P(WorldGround, OpeningFlightStaysAboveTheGroundWithTheWizardInSight) {
    const World& w = GetParam();
    const Heights m = loadHeights(kData + "/maps/" + w.name + "/heightmap.bmp");
    ASSERT_EQ(m.width, 128);
    const Ground g{m, w.sx, w.sy, w.sz};
    const auto shots = openingFlight(w.name, g, w);
    ASSERT_FALSE(shots.empty());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        const float yaw = s.yaw * 3.14159265f / 180, pitch = s.pitch * 3.14159265f / 180;
        const float ex = s.tx + std::cos(pitch) * std::sin(yaw) * s.distance, ey = s.ty + std::sin(pitch) * s.distance,
                    ez = s.tz + std::cos(pitch) * std::cos(yaw) * s.distance;
        ASSERT_GT(ey - g.heightAt(ex, ez), 1.0f) << "the camera enters the ground at frame " << i;
        // Nothing between the eye and the wizard but air.
        for (int k = 1; k < 32; ++k) {
            const float f = k / 32.0f;
            const float px = ex + (s.tx - ex) * f, py = ey + (s.ty - ey) * f, pz = ez + (s.tz - ez) * f;
            ASSERT_GT(py - g.heightAt(px, pz), 0.0f) << "the ground hides the wizard at frame " << i;
        }
    }
}

// ---- pictures

TEST(LandscapePictures, ColourMapsLineUpWithTheirRelief) {
    // Water: dry land must be painted as land (not blue) and deep ground as water, where
    // the terrain puts those texels. A flipped or shifted map fails on the islands.
    const Heights m = loadHeights(kData + "/maps/water/heightmap.bmp");
    const Tga t = loadTga(kData + "/maps/water/texture.tga");
    ASSERT_EQ(m.width, 128);
    ASSERT_EQ(t.width, 512);
    int land = 0, landOk = 0, deep = 0, deepOk = 0;
    for (int z = 2; z < 126; ++z)
        for (int x = 2; x < 126; ++x) {
            const unsigned char* c = texelOnGrid(t, x + 0.5f, z + 0.5f);
            const float h = m.at(x, z);
            const bool blue = c[2] > c[0] + 25;
            float rise = 0;  // steep rock is grey-blue in any world: judge gentle land only
            for (int k = 0; k < 4; ++k)
                rise = std::max(rise, std::fabs(m.at(x + (k == 0) - (k == 1), z + (k == 2) - (k == 3)) - h));
            if (h > 110 && rise < 15) ++land, landOk += blue ? 0 : 1;
            if (h < 88) ++deep, deepOk += blue ? 1 : 0;
        }
    ASSERT_GT(land, 100);
    EXPECT_GT(landOk, land * 9 / 10);
    EXPECT_GT(deepOk, deep * 9 / 10);

    // Fire: lava below the layer is a red-dark crust split by bright seams.
    const Heights f = loadHeights(kData + "/maps/fire/heightmap.bmp");
    const Tga ft = loadTga(kData + "/maps/fire/texture.tga");
    ASSERT_EQ(ft.width, 512);
    int lava = 0, lavaOk = 0, seams = 0;
    for (int z = 2; z < 126; ++z)
        for (int x = 2; x < 126; ++x)
            if (f.at(x, z) < 90) {
                const unsigned char* c = texelOnGrid(ft, x + 0.5f, z + 0.5f);
                ++lava;
                lavaOk += (c[0] > c[1] && c[0] > c[2] + 25) ? 1 : 0;
                seams += c[0] > 200 ? 1 : 0;
            }
    ASSERT_GT(lava, 50);
    EXPECT_GT(lavaOk, lava * 9 / 10);
    EXPECT_GT(seams, lava / 12);
    EXPECT_LT(seams, lava / 2);
}

// Correlation of a detail map's brightness with itself shifted by `lag`
// texels (both ways round the tile, averaged over the two axes).
double correlation(const std::vector<double>& b, int size, int lag) {
    double sum = 0, sq = 0, cross = 0;
    for (double v : b) sum += v;
    const double mean = sum / b.size();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double v = b[y * size + x] - mean;
            sq += v * v;
            cross += v * ((b[y * size + (x + lag) % size] - mean) + (b[((y + lag) % size) * size + x] - mean)) / 2;
        }
    return cross / sq;
}

TEST(LandscapePictures, DetailMapsShowGritOfAFewTexelsWithClearContrast) {
    for (const char* path : {"maps/rock.tga", "maps/sand.tga"}) {
        SCOPED_TRACE(path);
        const Tga t = loadTga(kData + "/" + path);
        ASSERT_EQ(t.width, t.height);
        std::vector<double> b;
        for (std::size_t i = 0; i + 2 < t.rgb.size(); i += 3)
            b.push_back((t.rgb[i] + t.rgb[i + 1] + t.rgb[i + 2]) / 765.0);
        double sum = 0, sq = 0;
        for (double v : b) sum += v, sq += v * v;
        const double mean = sum / b.size(), deviation = std::sqrt(sq / b.size() - mean * mean);
        // Strong enough to read at play distance, soft enough not to shimmer.
        EXPECT_GT(deviation, 0.05);
        EXPECT_LT(deviation, 0.075);
        // Features of 4 to 8 texels: neighbours alike, texels 16 apart unrelated.
        EXPECT_GT(correlation(b, t.width, 1), 0.6);
        EXPECT_GT(correlation(b, t.width, 2), 0.2);
        EXPECT_LT(std::fabs(correlation(b, t.width, 16)), 0.25);
    }
}

TEST(LandscapePictures, TilesAreSeamlessAndDetailMapsStayBright) {
    struct Case {
        const char* path;
        bool detail;
    };
    for (const Case c : {Case{"maps/rock.tga", true}, Case{"maps/sand.tga", true}, Case{"textures/water.tga", false},
                         Case{"textures/fire.tga", false}}) {
        SCOPED_TRACE(c.path);
        const Tga t = loadTga(kData + "/" + c.path);
        ASSERT_EQ(t.width, 256);
        // The step across the wrap must look like any other step between neighbours.
        double inner = 0, seam = 0, sum = 0;
        for (int i = 0; i < t.height; ++i)
            for (int k = 0; k < 3; ++k) {
                inner += std::abs(t.texel(1, i)[k] - t.texel(0, i)[k]) + std::abs(t.texel(i, 1)[k] - t.texel(i, 0)[k]);
                seam += std::abs(t.texel(t.width - 1, i)[k] - t.texel(0, i)[k]) +
                        std::abs(t.texel(i, t.height - 1)[k] - t.texel(i, 0)[k]);
            }
        EXPECT_LT(seam, inner * 1.6 + t.height);
        for (unsigned char v : t.rgb) sum += v;
        const double mean = sum / t.rgb.size() / 255.0;
        if (c.detail) {
            EXPECT_NEAR(mean, 0.85, 0.03);
        } else {
            EXPECT_GT(mean, 0.2);
        }
    }
}

}  // namespace
