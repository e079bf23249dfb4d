// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the landscape review sheet from the files below data/: for each world
// its heightmap and colour map with the level's points marked, a low view
// over the ground from the wizard's start with the world's fog and layer, and
// the same place as the game's own terrain draws it (offscreen GL).
// Usage: vx_landscape_review DATA_DIR OUT.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "kit/text_renderer.h"
#include "landscape/review/world_view.h"
#include "landscape/world_plan.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

namespace {

using gen::RgbImage;

// A file that cannot be opened gives an empty vector, so readBmp and readTga report it through
// their size checks.
std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both readers take little-endian bytes: 0x80 0x01 gives 128 + 256 = 384. They check no bounds, so
// callers test the size of b first.
unsigned get16(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned get32(const std::vector<unsigned char>& b, std::size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }

// 24-bit uncompressed BMP, bottom row first in the file.
bool readBmp(const std::string& path, RgbImage& out) {
    const auto b = readAll(path);
    // 54 bytes are the 14-byte file header and the 40-byte info header. The size is tested first
    // because the other tests index into b.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || get16(b, 28) != 24) return false;
    const int w = static_cast<int>(get32(b, 18)), h = static_cast<int>(get32(b, 22));
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) with
    // its low two bits cleared gives a stride of 16.
    const std::size_t offset = get32(b, 10), stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t(3);
    if (w <= 0 || h <= 0 || b.size() < offset + stride * h) return false;
    out = RgbImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row y counts from the top of the picture, so it is mirrored to find its place in the
            // file. The bytes lie blue, green, red, hence the reversed order in set.
            const unsigned char* p = &b[offset + (h - 1 - y) * stride + x * 3];
            out.set(x, y, p[2], p[1], p[0]);
        }
    return true;
}

// 24-bit uncompressed TGA with the origin at the bottom left.
bool readTga(const std::string& path, RgbImage& out) {
    const auto b = readAll(path);
    // Type 2 is uncompressed true colour, and byte 16 holds the bits per pixel. The pixels are
    // expected right behind the 18-byte header.
    if (b.size() < 18 || b[2] != 2 || b[16] != 24) return false;
    const int w = static_cast<int>(get16(b, 12)), h = static_cast<int>(get16(b, 14));
    if (w <= 0 || h <= 0 || b.size() < 18 + static_cast<std::size_t>(w) * h * 3) return false;
    out = RgbImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unlike BMP rows, TGA rows have no padding, so the pixel index alone gives the
            // position.
            const unsigned char* p = &b[18 + (static_cast<std::size_t>(h - 1 - y) * w + x) * 3];
            out.set(x, y, p[2], p[1], p[0]);
        }
    return true;
}

void sampleBilinear(const RgbImage& img, float x, float y, float* c) {
    // The upper limit keeps ix + 1 inside the picture: at width 128, x stops at 126.999, so ix is
    // 126 and its neighbour 127. Points beyond an edge take the edge's colour.
    x = std::clamp(x, 0.0f, img.width - 1.001f);
    y = std::clamp(y, 0.0f, img.height - 1.001f);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float fx = x - ix, fy = y - iy;
    for (int k = 0; k < 3; ++k) {
        const float a = img.at(ix, iy)[k] + (img.at(ix + 1, iy)[k] - img.at(ix, iy)[k]) * fx;
        const float b = img.at(ix, iy + 1)[k] + (img.at(ix + 1, iy + 1)[k] - img.at(ix, iy + 1)[k]) * fx;
        c[k] = a + (b - a) * fy;
    }
}

void blit(RgbImage& sheet, const RgbImage& img, int ox, int oy, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float c[3];
            // The half-pixel shifts line up pixel centres. For a 128-sample map on 384 pixels,
            // pixel 1 falls on 1.5 / 3 - 0.5 = 0, exactly the first sample, and pixel 2 a third of
            // the way to the next.
            sampleBilinear(img, (x + 0.5f) * img.width / size - 0.5f, (y + 0.5f) * img.height / size - 0.5f, c);
            sheet.set(ox + x, oy + y, static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                      static_cast<unsigned char>(c[2]));
        }
}

void disc(RgbImage& sheet, float cx, float cy, float r, const float* colour, float alpha = 1.0f) {
    for (int y = static_cast<int>(cy - r - 2); y <= static_cast<int>(cy + r + 2); ++y)
        for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The rim fades over one pixel: with r = 4 a pixel centre 3.5 away is fully covered,
            // one at 4 half covered and one at 4.5 not at all.
            sheet.blend(x, y, colour[0], colour[1], colour[2], std::clamp(r + 0.5f - d, 0.0f, 1.0f) * alpha);
        }
}

// A marker: a dark outline, a filled centre; the boss gets a ring.
void marker(RgbImage& sheet, float x, float y, const float* colour, bool ring) {
    const float black[3] = {10, 10, 10};
    // The discs go from largest to smallest, since each paints over the middle of the one before
    // and leaves only its rim showing.
    if (ring) {
        disc(sheet, x, y, 9.0f, black);
        disc(sheet, x, y, 7.5f, colour);
    }
    disc(sheet, x, y, 5.5f, black);
    disc(sheet, x, y, 4.0f, colour);
}

void text(RgbImage& sheet, const gen::TextRenderer& font, const std::string& s, int x, int y, int size) {
    // Without a usable font the sheet simply goes without labels; this does not fail the review.
    if (!font.ok()) return;
    const gen::Mask m = font.render(s, size);
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) sheet.blend(x + i, y + j, 30, 30, 30, m.get(i, j) / 255.0f);
}

// A low view over the ground from behind the wizard's start, as a column
// ray caster: nearer ground hides farther ground, fog as the level sets it.
void groundView(RgbImage& sheet, int ox, int oy, int size, const gen::WorldPlan& plan, const RgbImage& heights,
                const RgbImage& colours, const RgbImage* layer) {
    const float fog[3] = {plan.fog[0] * 255, plan.fog[1] * 255, plan.fog[2] * 255};
    const float viewDistance = plan.kind == gen::WorldKind::Town ? 150.0f : 300.0f;
    const float mapX = heights.width * plan.scaleX, mapZ = heights.height * plan.scaleZ;
    // Look from the start towards the middle of the map.
    float dirX = mapX / 2 - plan.start.x, dirZ = mapZ / 2 - plan.start.z;
    // With the direction scaled to length one, t in the loop below counts world units of depth.
    // The start must not lie exactly on the middle of the map, where this length is zero.
    const float len = std::hypot(dirX, dirZ);
    dirX /= len, dirZ /= len;
    // Heights come from the first channel alone. A world position divided by the scale is directly
    // a sample index, so there is no half-pixel shift here, unlike for the colour map.
    auto ground = [&](float x, float z) {
        float c[3];
        sampleBilinear(heights, x / plan.scaleX, z / plan.scaleZ, c);
        return c[0] * plan.scaleY;
    };
    const float back = plan.kind == gen::WorldKind::Town ? 20.0f : 50.0f;
    const float eyeX = plan.start.x - dirX * back, eyeZ = plan.start.z - dirZ * back;
    const float eyeY = ground(plan.start.x, plan.start.z) + (plan.kind == gen::WorldKind::Town ? 22.0f : 40.0f);
    const float focal = size * 0.9f, horizon = size * 0.30f;
    const float layerY = plan.layerLevel * plan.scaleY;
    for (int col = 0; col < size; ++col) {
        const float sx = (col + 0.5f) / size * 2 - 1;
        // The sideways part is at right angles to the view direction and the ray is not normalised
        // again. So t stays the depth along the view direction in every column, and level ground
        // at one depth lands on one row across the panel.
        const float rx = dirX - dirZ * sx * 0.6f, rz = dirZ + dirX * sx * 0.6f;
        // Rows from here down are already painted in this column; the ray walks outwards and only
        // ever moves this limit up.
        int lowest = size;
        // Steps grow with distance, where ground covers fewer rows: 0.27 units at t = 2, 2.25 at t
        // = 200. The walk also ends once the column is filled to the top.
        for (float t = 2.0f; t < viewDistance && lowest > 0; t += 0.25f + t * 0.01f) {
            const float wx = eyeX + rx * t, wz = eyeZ + rz * t;
            if (wx < 0 || wz < 0 || wx >= mapX || wz >= mapZ) break;
            float h = ground(wx, wz);
            float c[3];
            sampleBilinear(colours, wx / mapX * colours.width - 0.5f, wz / mapZ * colours.height - 0.5f, c);
            for (float& v : c) v *= 0.85f;  // the detail map's mean
            // Ground under the layer is shown at the layer's height, its colour mixed half and
            // half with the layer's texture, which repeats every 30 units: wx = 75 falls on the
            // middle of a tile.
            if (layer && h < layerY) {
                float l[3];
                const float u = std::fmod(wx / 30.0f, 1.0f) * layer->width,
                            v = std::fmod(wz / 30.0f, 1.0f) * layer->height;
                sampleBilinear(*layer, u, v, l);
                for (int k = 0; k < 3; ++k) c[k] = c[k] * 0.5f + l[k] * 0.5f;
                h = layerY;
            }
            // Fog starts at half the view distance and is complete at 0.8 of it: for 300 units it
            // starts at 150, is half at 195 and full from 240, so the ground has faded out before
            // the ray stops.
            const float f = std::clamp((t - 0.5f * viewDistance) / (0.3f * viewDistance), 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) c[k] = c[k] + (fog[k] - c[k]) * f;
            // Perspective puts ground farther below the eye, or nearer to it, lower in the panel.
            // At size 384, ground 40 units below the eye at t = 100 lands on row 115.2 + 0.4 *
            // 345.6, cut to 253.
            const int top = std::max(0, static_cast<int>(horizon + (eyeY - h) / t * focal));
            // When top is not above lowest, nearer ground hides this point and nothing is drawn.
            for (int y = top; y < lowest; ++y)
                sheet.set(ox + col, oy + y, static_cast<unsigned char>(c[0]), static_cast<unsigned char>(c[1]),
                          static_cast<unsigned char>(c[2]));
            lowest = std::min(lowest, top);
        }
        // Whatever the ray left open above the ground becomes sky in the fog's colour.
        for (int y = 0; y < lowest; ++y)
            sheet.set(ox + col, oy + y, static_cast<unsigned char>(fog[0]), static_cast<unsigned char>(fog[1]),
                      static_cast<unsigned char>(fog[2]));
    }
}

// The game's terrain, fog and layer drawn offscreen, the camera behind the
// wizard's start looking towards the middle of the map.
RgbImage gameView(const std::string& data, const gen::WorldPlan& plan, int width, int height, bool& good) {
    const bool town = plan.kind == gen::WorldKind::Town;
    gen::WorldView view(data, plan);
    // A fault is reported but the view is still drawn. The flag is only ever cleared here, so an
    // earlier world's failure is kept.
    if (!view.fault().empty()) {
        std::fprintf(stderr, "review: %s: %s\n", plan.name.c_str(), view.fault().c_str());
        good = false;
    }
    Terrain& terrain = view.terrain();
    Camera camera;
    // 64 samples is the middle of a 128-sample heightmap.
    const float toX = 64.0f * plan.scaleX - plan.start.x, toZ = 64.0f * plan.scaleZ - plan.start.z;
    // Both parts are negated so that the angle points from the start away from the middle, the
    // side the camera stands on; the factor turns radians into degrees.
    camera.yaw = std::atan2(-toX, -toZ) * 57.29578f;
    camera.pitch = town ? 30.0f : 24.0f;
    camera.distance = town ? 30.0f : 60.0f;
    camera.target = Vector3(plan.start.x, terrain.heightAt(plan.start.x, plan.start.z) + 3.5f, plan.start.z);
    camera.update();
    RgbImage picture = view.draw(camera, width, height);
    if (!gen::checkPicture(plan.name + ", the game's view", picture)) good = false;
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        // The game's loaders take the text after the first dot of a path as
        // its extension: DATA_DIR is relative, e.g. "data" from the build folder.
        std::fprintf(stderr, "usage: %s DATA_DIR OUT.png  (DATA_DIR relative to the working directory)\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    const int panel = 384, gap = 12, label = 30;
    const auto& plans = gen::worldPlans();
    RgbImage sheet(4 * panel + 5 * gap, static_cast<int>(plans.size()) * (panel + label + gap) + gap, 236, 234, 228);
    const gen::TextRenderer font("DejaVuSans-Bold.ttf");
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    // The context has the size of the picture gameView is asked for, 384 by 288.
    const bool haveGL = backend.makeOffscreenContext(panel, panel * 3 / 4);
    RgbImage water, fire;
    readTga(data + "/textures/water.tga", water);
    readTga(data + "/textures/fire.tga", fire);
    const float white[3] = {255, 255, 255}, red[3] = {230, 40, 30};
    const float symbolColours[4][3] = {{90, 170, 60}, {235, 230, 170}, {70, 130, 240}, {250, 110, 40}};
    // Every world must be there and drawn: a missing file, or a view that
    // is black, white or flat, fails the review.
    bool good = haveGL;
    // Without GL the first three panels of each row are still drawn, but the exit code is 1.
    if (!haveGL) std::fprintf(stderr, "review: no offscreen GL context\n");
    for (std::size_t w = 0; w < plans.size(); ++w) {
        const auto& plan = plans[w];
        RgbImage heights, colours;
        const std::string dir = data + "/maps/" + plan.name;
        if (!readBmp(dir + "/heightmap.bmp", heights) || !readTga(dir + "/texture.tga", colours)) {
            std::fprintf(stderr, "review: cannot read the maps of %s\n", plan.name.c_str());
            good = false;
            // The row of a world that cannot be read stays empty; the others keep their places
            // because top follows from the index w.
            continue;
        }
        // A picture that fails its check is still put on the sheet, where it can be looked at.
        if (!gen::checkPicture(plan.name + " heightmap", heights) ||
            !gen::checkPicture(plan.name + " colour map", colours))
            good = false;
        const int top = gap + static_cast<int>(w) * (panel + label + gap);
        const float swatch[3] = {plan.fog[0] * 255, plan.fog[1] * 255, plan.fog[2] * 255};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) sheet.set(gap + x, top + 4 + y, swatch[0], swatch[1], swatch[2]);
        text(sheet, font, plan.name + "   heightmap  |  colour map  |  view from the start  |  as the game draws it",
             gap + 28, top + 2, 18);
        if (w == 0)
            text(sheet, font, "white: wizard's start   red: monsters (ringed: boss)   coloured: symbols",
                 3 * gap + 2 * panel + 230, top + 6, 13);
        const int y0 = top + label;
        blit(sheet, heights, gap, y0, panel);
        blit(sheet, colours, 2 * gap + panel, y0, panel);
        groundView(sheet, 3 * gap + 2 * panel, y0, panel, plan, heights, colours,
                   plan.kind == gen::WorldKind::Water  ? &water
                   : plan.kind == gen::WorldKind::Fire ? &fire
                                                       : nullptr);
        if (haveGL) {
            const RgbImage view = gameView(data, plan, panel, panel * 3 / 4, good);
            for (int y = 0; y < view.height; ++y)
                for (int x = 0; x < view.width; ++x) {
                    const unsigned char* p = view.at(x, y);
                    // The picture is 288 rows high in a panel of 384, so a shift of 384 / 8 = 48
                    // rows centres it.
                    sheet.set(4 * gap + 3 * panel + x, y0 + panel / 8 + y, p[0], p[1], p[2]);
                }
        }
        // Points: world units to panel pixels (column x, row z from the top).
        const float px = panel / (heights.width * plan.scaleX), pz = panel / (heights.height * plan.scaleZ);
        // Only the heightmap and the colour map get markers, as both show the whole level from
        // above at the same scale.
        for (int p = 0; p < 2; ++p) {
            const int ox = gap + p * (panel + gap);
            for (std::size_t i = 0; i < plan.monsters.size(); ++i)
                marker(sheet, ox + plan.monsters[i].x * px, y0 + plan.monsters[i].z * pz, red,
                       i + 1 == plan.monsters.size());
            for (std::size_t i = 0; i < plan.symbols.size(); ++i)
                marker(sheet, ox + plan.symbols[i].x * px, y0 + plan.symbols[i].z * pz, symbolColours[i % 4], false);
            // The start is drawn last, so it stays visible where markers overlap.
            marker(sheet, ox + plan.start.x * px, y0 + plan.start.z * pz, white, false);
        }
    }
    // Each WorldView ended with its gameView call, while the context still existed. The backend
    // pointer is cleared last, before the local backend goes out of scope.
    if (haveGL) backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    // The sheet is written even when a world failed, and the file is checked after writing.
    if (!gen::writePng(argv[2], sheet) || !gen::checkFile(argv[2])) {
        std::fprintf(stderr, "no review sheet written\n");
        return 1;
    }
    return good ? 0 : 1;
}
