// SPDX-License-Identifier: GPL-3.0-or-later
// Review tool: assembles the front-end screens from the generated pictures
// the way the menu draws them (black texels left out, the font and cursor
// sampled nearest, the rest bilinear), so that layout and legibility can be
// judged without running the game. Usage: vx_screen_preview DATA_DIR OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/image_writer.h"
#include "kit/picture_check.h"

namespace {

// Reads the generator's own 24-bit BMP files (bottom-up rows, padded to 4 bytes).
gen::RgbImage readBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    gen::RgbImage img;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return img;
    auto u32 = [&](std::size_t o) {
        return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<unsigned>(b[o + 3]) << 24);
    };
    unsigned offset = u32(10), w = u32(18), h = u32(22), bpp = b[28] | (b[29] << 8);
    std::size_t stride = (w * 3 + 3) & ~3u;
    if (bpp != 24 || offset + stride * h > b.size()) return img;
    img = gen::RgbImage(static_cast<int>(w), static_cast<int>(h));
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            const unsigned char* p = &b[offset + (h - 1 - y) * stride + x * 3];
            img.set(static_cast<int>(x), static_cast<int>(y), p[2], p[1], p[0]);
        }
    return img;
}

struct Rgba {
    float r, g, b, a;
};

// A screen of the front-end plane: x from -1 to 1, y from -0.75 to 0.75.
class Screen {
public:
    Screen(int w, int h) : image(w, h) {}
    gen::RgbImage image;

    // Texel of a picture in GL's terms: s to the right, t upwards from the first stored row.
    static Rgba texel(const gen::RgbImage& tex, float s, float t, bool nearest) {
        auto fetch = [&](int x, int y) {
            x = std::clamp(x, 0, tex.width - 1);
            y = std::clamp(y, 0, tex.height - 1);
            const std::uint8_t* p = tex.at(x, tex.height - 1 - y);
            bool clear = p[0] == 0 && p[1] == 0 && p[2] == 0;
            return Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, clear ? 0.0f : 1.0f};
        };
        float fx = s * tex.width, fy = t * tex.height;
        if (nearest) return fetch(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
        fx -= 0.5f;
        fy -= 0.5f;
        int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        float ax = fx - x, ay = fy - y;
        Rgba a = fetch(x, y), b = fetch(x + 1, y), c = fetch(x, y + 1), d = fetch(x + 1, y + 1);
        auto lerp = [](Rgba p, Rgba q, float u) {
            return Rgba{p.r + (q.r - p.r) * u, p.g + (q.g - p.g) * u, p.b + (q.b - p.b) * u, p.a + (q.a - p.a) * u};
        };
        return lerp(lerp(a, b, ax), lerp(c, d, ax), ay);
    }

    // A picture over the rectangle, texture (s0, t0)-(s1, t1) from bottom left to top right,
    // modulated by a colour, alpha-tested (alpha > 0) and blended when `blend` is set.
    void quad(const gen::RgbImage& tex, float x0, float y0, float x1, float y1, Rgba colour, bool nearest, bool blend,
              float s0 = 0, float t0 = 0, float s1 = 1, float t1 = 1) {
        if (tex.width == 0) return;
        int px0 = std::max(0, static_cast<int>(std::ceil(toPx(x0) - 0.5f)));
        int px1 = std::min(image.width, static_cast<int>(std::ceil(toPx(x1) - 0.5f)));
        int py0 = std::max(0, static_cast<int>(std::ceil(toPy(y1) - 0.5f)));
        int py1 = std::min(image.height, static_cast<int>(std::ceil(toPy(y0) - 0.5f)));
        for (int py = py0; py < py1; ++py)
            for (int px = px0; px < px1; ++px) {
                float x = (px + 0.5f) / scale() - 1.0f, y = 0.75f - (py + 0.5f) / scale();
                float u = (x - x0) / (x1 - x0), v = (y - y0) / (y1 - y0);
                Rgba t = texel(tex, s0 + (s1 - s0) * u, t0 + (t1 - t0) * v, nearest);
                float a = t.a * colour.a;
                if (a <= 0.0f && blend) continue;
                if (t.a <= 0.0f && blend) continue;
                if (!blend) a = 1.0f;
                image.blend(px, py, t.r * colour.r * 255, t.g * colour.g * 255, t.b * colour.b * 255, a);
            }
    }

    // The font's print: each character a unit cell stepping 0.625, the line stretched to w x h.
    void print(const gen::RgbImage& font, float ox, float oy, float w, float h, const std::string& text, Rgba colour,
               bool centred) {
        if (text.empty()) return;
        float n = static_cast<float>(text.size());
        float sx = w / n / 0.625f;
        float x = centred ? ox - w / 2 : ox;
        for (unsigned char c : text) {
            if (c >= 32 && c < 160) {
                int i = (c - 32) % 16, j = (c - 32) / 16;
                quad(font, x, oy - h / 2, x + sx, oy + h / 2, colour, true, true, i / 16.0f, 1 - (j + 1) / 8.0f,
                     (i + 1) / 16.0f, 1 - j / 8.0f);
            }
            x += 0.625f * sx;
        }
    }

    void fill(float x0, float y0, float x1, float y1, Rgba c) {
        for (int py = 0; py < image.height; ++py)
            for (int px = 0; px < image.width; ++px) {
                float x = (px + 0.5f) / scale() - 1.0f, y = 0.75f - (py + 0.5f) / scale();
                if (x >= x0 && x < x1 && y >= y0 && y < y1) image.blend(px, py, c.r * 255, c.g * 255, c.b * 255, c.a);
            }
    }

private:
    float scale() const { return image.width / 2.0f; }
    float toPx(float x) const { return (x + 1.0f) * scale(); }
    float toPy(float y) const { return (0.75f - y) * scale(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    auto tex = [&](const std::string& name) { return readBmp(data + "/textures/" + name); };
    gen::RgbImage font = readBmp(data + "/font/font.bmp");
    gen::RgbImage title = tex("title.bmp"), up = tex("buttonUp.bmp"), down = tex("buttonDown.bmp");
    gen::RgbImage crescent = tex("crescentsun.bmp"), cursor1 = tex("cursor1.bmp"), cursor2 = tex("cursor2.bmp");
    const Rgba white = {1, 1, 1, 1};
    bool ok = true;
    // A picture that is missing or unreadable fails the review.
    for (const char* name : {"font/font.bmp", "textures/title.bmp", "textures/buttonUp.bmp", "textures/buttonDown.bmp",
                             "textures/crescentsun.bmp", "textures/cursor1.bmp", "textures/cursor2.bmp",
                             "textures/menu1.bmp", "textures/menu2.bmp", "textures/menu3.bmp"})
        if (readBmp(data + "/" + name).pixels.empty()) {
            std::fprintf(stderr, "review: %s/%s: missing or not a 24-bit BMP\n", data.c_str(), name);
            ok = false;
        }
    // Each sheet is checked for a black, white or flat frame and for its file.
    auto write = [](const std::string& path, const gen::RgbImage& image) {
        const bool shows = gen::checkPicture(path, image);
        return gen::writePng(path, image) && gen::checkFile(path) && shows;
    };
    for (int width : {1024, 640}) {
        std::string size = std::to_string(width);
        // The title screen at rest: title, decorations, buttons (opaque) with labels, cursor.
        Screen s(width, width * 3 / 4);
        s.quad(title, -0.7f, -0.65f, 0.7f, 0.75f, white, false, true);
        s.quad(tex("menu1.bmp"), -1, -0.6f, 0, 0.4f, white, false, true);
        s.quad(tex("menu3.bmp"), 0, -0.6f, 1, 0.6f, white, false, true);
        s.quad(tex("menu2.bmp"), -0.6f, -0.8f, 0.6f, 0.6f, white, false, true);
        s.quad(down, -0.25f, 0.05f, 0.25f, 0.15f, white, false, false);
        s.quad(up, -0.25f, -0.15f, 0.25f, -0.05f, white, false, false);
        s.print(font, 0, 0.1f, 4 * 0.666f * 0.1f * 0.7f, 0.1f * 0.7f, "Play", {1, 1, 0, 1}, true);
        s.print(font, 0, -0.1f, 4 * 0.666f * 0.1f * 0.7f, 0.1f * 0.7f, "Quit", white, true);
        s.quad(cursor1, 0.1f, -0.16f, 0.18f, -0.08f, white, true, true);
        s.quad(cursor2, 0.3f, 0.06f, 0.38f, 0.14f, white, true, true);
        ok = write(out + "/title_screen_" + size + ".png", s.image) && ok;

        // The credits roll part-way: backdrop at half strength, lines rising.
        Screen c(width, width * 3 / 4);
        c.quad(crescent, -0.8f, -0.8f, 0.8f, 0.8f, {1, 1, 1, 0.5f}, false, true);
        std::ifstream credits(data + "/credits/credits.txt");
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(credits, line)) lines.push_back(line);
        float y = 0.6f;
        for (std::size_t i = 26; i < lines.size() && y > -0.75f; ++i, y -= 0.15f)
            c.print(font, 0, y, lines[i].size() * 0.05f, 0.15f, lines[i], white, true);
        ok = write(out + "/credits_screen_" + size + ".png", c.image) && ok;
    }
    // The closing picture with its line, and the pause menu over a dim grey world.
    Screen e(1024, 768);
    e.fill(-1, -0.75f, 1, 0.75f, {0.45f, 0.5f, 0.42f, 1});
    e.fill(-1, -0.75f, 1, 0.75f, {0, 0, 0, 0.7f});
    e.quad(title, -0.7f, -0.65f, 0.7f, 0.75f, white, false, true);
    e.quad(up, -0.25f, 0.05f, 0.25f, 0.15f, white, false, false);
    e.quad(up, -0.25f, -0.15f, 0.25f, -0.05f, white, false, false);
    e.print(font, 0, 0.1f, 6 * 0.666f * 0.1f * 0.7f, 0.1f * 0.7f, "Return", white, true);
    e.print(font, 0, -0.1f, 4 * 0.666f * 0.1f * 0.7f, 0.1f * 0.7f, "Quit", white, true);
    ok = write(out + "/pause_screen.png", e.image) && ok;
    Screen f(1024, 768);
    f.quad(title, -0.95f, 0.3f - 1.9f, 0.95f, 0.3f, white, false, true);
    f.print(font, 0, 0.3f - 0.45f, 0.54f, 0.09f, "to be continued...", white, true);
    ok = write(out + "/credits_end.png", f.image) && ok;
    if (!ok)
        std::fprintf(stderr, "vx_screen_preview: a picture is missing, shows nothing or was not written into %s\n",
                     out.c_str());
    return ok ? 0 : 1;
}
