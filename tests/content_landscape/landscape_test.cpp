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

namespace {

const std::string kData = std::string(VX_DATA_ROOT) + "/data";

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned get16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned get32(const std::vector<unsigned char>& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The heights as the terrain reads them: the BMP's pixel array from the offset
// in its header, bottom row first, the red byte of each pixel; grid row 0 is
// the top row of the picture.
struct Heights {
    int width = 0, depth = 0;
    std::vector<float> h;
    float at(int x, int z) const { return h[static_cast<std::size_t>(z) * width + x]; }
};

Heights loadHeights(const std::string& path) {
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
            out.h[static_cast<std::size_t>(z) * w + x] = b[offset + ((static_cast<std::size_t>(d - 1 - z) * w + x) * 3) + 2];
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
        return (1 - fx) * (1 - fz) * h(ix, iz) + (1 - fx) * fz * h(ix, iz1) + fx * fz * h(ix1, iz1) + fx * (1 - fz) * h(ix1, iz);
    }
    float slopeAt(float x, float z) const {
        const float cx = static_cast<float>(static_cast<int>(x / sx)), cz = static_cast<float>(static_cast<int>(z / sz));
        if (cx < 1 || cx > m.width - 2 || cz < 1 || cz > m.depth - 2) return 999.0f;
        const float a = heightAt(cx * sx, cz * sz), b = heightAt(cx * sx, (cz + 1) * sz);
        const float c = heightAt((cx + 1) * sx, (cz + 1) * sz), d = heightAt((cx + 1) * sx, cz * sz);
        const float mid = (sx + sz) / 2;
        const float v[6] = {std::fabs(a - b) / sz, std::fabs(b - c) / sx, std::fabs(c - d) / sz,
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

const std::vector<World>& worlds() {
    static const std::vector<World> table = {
        {"town", 4, 0.5f, 4, {268, 268}, {{246, 214}, {326, 234}, {306, 330}, {190, 298}}, false},
        {"earth", 10, 0.3f, 10, {250, 200},
         {{310, 300}, {660, 220}, {880, 460}, {940, 160}, {1040, 140}, {320, 630}, {410, 1020}, {610, 860}, {680, 680}, {930, 1080}},
         true},
        {"water", 10, 0.3f, 10, {220, 200},
         {{380, 260}, {670, 190}, {1020, 400}, {850, 560}, {1120, 900}, {770, 1130}, {390, 1090}, {180, 980}, {460, 590}},
         true},
        {"wind", 10, 0.3f, 10, {230, 230},
         {{440, 380}, {680, 690}, {730, 490}, {950, 240}, {970, 450}, {890, 730}, {1030, 1020}, {350, 630}}, true},
        {"fire", 10, 0.3f, 10, {270, 250},
         {{390, 330}, {350, 610}, {450, 780}, {570, 640}, {630, 390}, {870, 440}, {830, 210}, {1110, 390}, {630, 910}, {980, 1090}},
         true},
    };
    return table;
}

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
        EXPECT_EQ(seen.rfind(std::to_string(f.width) + " " + std::to_string(f.height) + " 8 " + f.format, 0), 0u) << seen;
        const auto b = readFile(path);
        ASSERT_GE(b.size(), 54u);
        if (std::string(f.format) == "BMP") {
            EXPECT_EQ(get16(b, 28), 24u);                                       // bits per pixel
            EXPECT_EQ(get32(b, 30), 0u);                                        // uncompressed
            EXPECT_EQ(b.size(), get32(b, 10) + static_cast<std::size_t>(f.width) * f.height * 3);
        } else {
            EXPECT_EQ(b[0], 0);   // no image ID field: the game reads pixels right after the header
            EXPECT_EQ(b[1], 0);   // no colour map
            EXPECT_EQ(b[2], 2);   // uncompressed true colour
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
    EXPECT_GT(g.heightAt(water.start.x, water.start.z), 30.0f) << "the wizard starts on dry land";
    for (const Point& p : water.targets) EXPECT_LT(g.heightAt(p.x, p.z), 30.0f) << p.x << ", " << p.z;
}

// ---- pictures

struct Tga {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows in file order, as the game uploads them
    const unsigned char* texel(int col, int row) const { return &rgb[(static_cast<std::size_t>(row) * width + col) * 3]; }
};

Tga loadTga(const std::string& path) {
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
const unsigned char* texelOnGrid(const Tga& t, float x, float z) {
    const int col = std::min(t.width - 1, static_cast<int>(x / 128.0f * t.width));
    const int row = std::min(t.height - 1, static_cast<int>((1.0f - z / 128.0f) * t.height));
    return t.texel(col, row);
}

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
            for (int k = 0; k < 4; ++k) rise = std::max(rise, std::fabs(m.at(x + (k == 0) - (k == 1), z + (k == 2) - (k == 3)) - h));
            if (h > 110 && rise < 15) ++land, landOk += blue ? 0 : 1;
            if (h < 88) ++deep, deepOk += blue ? 1 : 0;
        }
    ASSERT_GT(land, 100);
    EXPECT_GT(landOk, land * 9 / 10);
    EXPECT_GT(deepOk, deep * 9 / 10);

    // Fire: lava below the layer glows red-orange; the high ridges are dark.
    const Heights f = loadHeights(kData + "/maps/fire/heightmap.bmp");
    const Tga ft = loadTga(kData + "/maps/fire/texture.tga");
    ASSERT_EQ(ft.width, 512);
    int lava = 0, lavaOk = 0;
    for (int z = 2; z < 126; ++z)
        for (int x = 2; x < 126; ++x)
            if (f.at(x, z) < 90) {
                const unsigned char* c = texelOnGrid(ft, x + 0.5f, z + 0.5f);
                ++lava;
                lavaOk += (c[0] > 150 && c[0] > c[2] + 80) ? 1 : 0;
            }
    ASSERT_GT(lava, 50);
    EXPECT_GT(lavaOk, lava * 9 / 10);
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
        if (c.detail) EXPECT_NEAR(mean, 0.85, 0.03);
        else EXPECT_GT(mean, 0.2);
    }
}

}  // namespace
