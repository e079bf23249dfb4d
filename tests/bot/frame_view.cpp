// SPDX-License-Identifier: GPL-3.0-or-later
#include "bot/frame_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/headless/headless_backend.h"

// Turns pixels read back from a window into a picture that can be asked for colours by pixel or by
// view position, and looks for things in it: the health bar, the black bars of a flight, a patch
// of matching colours. read() fetches the pixels, the constructor reorders them, and the searches
// then sample through at(), with four small conversions between pixels and view units. Each search
// tests empty() first, because at() needs at least one pixel.
int Rgb::distance(const Rgb& o) const {
    return std::max(std::abs(r - o.r), std::max(std::abs(g - o.g), std::abs(b - o.b)));
}

FrameView::FrameView(const std::vector<std::uint8_t>& rgba, int width, int height)
    : width_(width), height_(height), rgb_(static_cast<std::size_t>(width) * height * 3) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source starts with the bottom row and this picture with the top one: at height
            // 120, row 0 comes from source row 119. Alpha is dropped.
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            std::uint8_t* q = &rgb_[(static_cast<std::size_t>(y) * width + x) * 3];
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
        }
}

FrameView FrameView::read(platform::HeadlessBackend& backend, platform::Window* window) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = backend.readPixels(window, w, h);
    // The constructor indexes without checks, so a short buffer must end here as an empty view.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return FrameView();
    return FrameView(rgba, w, h);
}

Rgb FrameView::at(int px, int py) const {
    // Positions outside take the nearest edge pixel. Without pixels the upper limit would be -1
    // and the index invalid.
    px = std::min(std::max(px, 0), width_ - 1);
    py = std::min(std::max(py, 0), height_ - 1);
    const std::uint8_t* q = &rgb_[(static_cast<std::size_t>(py) * width_ + px) * 3];
    return Rgb{q[0], q[1], q[2]};
}

Rgb FrameView::atView(float x, float y) const { return at(pixelX(x), pixelY(y)); }

// The view is 2 units wide whatever the window's shape; a unit is half the width in pixels.
int FrameView::pixelX(float x) const { return static_cast<int>(std::floor((x + 1.0f) * 0.5f * width_)); }
// Rows grow downwards while y grows upwards. At 160x120, y 0.75 gives row 0 and y -0.75 gives 120,
// one past the end, which at() clamps.
int FrameView::pixelY(float y) const { return static_cast<int>(std::floor(height_ * 0.5f - y * 0.5f * width_)); }
// The half pixel aims at the pixel's middle.
float FrameView::viewX(int px) const { return (static_cast<float>(px) + 0.5f) * 2.0f / width_ - 1.0f; }
float FrameView::viewY(int py) const { return (height_ * 0.5f - static_cast<float>(py) - 0.5f) * 2.0f / width_; }

float FrameView::healthFraction() const {
    if (empty()) return -1.0f;
    // The bar is red at 0.6 over the scene, from x -1 to -0.95; the scene
    // just right of it shows what lies under it.
    const int barX = std::max(1, pixelX(-0.975f));
    const int sideX = pixelX(-0.92f);
    int top = height_;
    int misses = 0;
    for (int py = height_ - 2; py >= 0; --py) {
        const Rgb bar = at(barX, py);
        const Rgb side = at(sideX, py);
        // 153 is 0.6 of 255, and two fifths of the scene show through: beside (100, 50, 50) the
        // bar should be (193, 20, 20).
        const Rgb expected{153 + side.r * 2 / 5, side.g * 2 / 5, side.b * 2 / 5};
        // Over red ground the bar barely differs from it, yet it still does.
        if (bar.distance(expected) < 45 && bar.distance(side) >= 18 && bar.r > bar.g + 40 && bar.r > bar.b + 40) {
            top = py;
            // Only misses in a row count: up to four are bridged, a fifth ends the bar.
            misses = 0;
        } else if (++misses > 4) {
            break;
        }
    }
    const int rows = height_ - 1 - top;
    // No bar and a nearly empty one both give -1.
    if (rows < 2) return -1.0f;
    return static_cast<float>(rows) / static_cast<float>(height_ - 1);
}

bool FrameView::flightBars() const {
    if (empty()) return false;
    // After their slide the bars cover a quarter of a view unit at each end.
    const int barRows = std::max(1, static_cast<int>(0.2f * 0.5f * width_));
    int black = 0, total = 0;
    for (int px = 0; px < width_; px += 4)
        for (int py : {barRows / 2, height_ - 1 - barRows / 2}) {
            ++total;
            black += at(px, py).luminance() < 4;
        }
    // At 160x120 rows 8 and 111 give 80 samples, of which 72 must be black. The brightness test
    // keeps a wholly black frame from passing.
    return black * 10 >= total * 9 && meanLuminance() > 8.0f;
}

float FrameView::meanLuminance() const {
    if (empty()) return 0.0f;
    long sum = 0, n = 0;
    for (int py = height_ / 4; py < height_ * 3 / 4; py += 2)
        for (int px = 0; px < width_; px += 2) {
            sum += at(px, py).luminance();
            ++n;
        }
    return static_cast<float>(sum) / static_cast<float>(std::max(1L, n));
}

// Works on a grid of every stride-th pixel. rowMinimum must be at least 1, or a row without a
// match would count as the lowest and the averages could divide by zero.
FrameView::Blob FrameView::find(const std::function<bool(const Rgb&, float, float)>& test, float left, float bottom,
                                float right, float top, int stride, int rowMinimum) const {
    Blob blob;
    if (empty()) return blob;
    const int x0 = std::max(0, pixelX(left)), x1 = std::min(width_ - 1, pixelX(right));
    // The top edge gives the smaller row, so it starts the range.
    const int y0 = std::max(0, pixelY(top)), y1 = std::min(height_ - 1, pixelY(bottom));
    double sx = 0.0, sy = 0.0;
    int lowest = -1;
    for (int py = y0; py <= y1; py += stride) {
        int row = 0;
        for (int px = x0; px <= x1; px += stride) {
            if (!test(at(px, py), viewX(px), viewY(py))) continue;
            ++blob.count;
            ++row;
            sx += px;
            sy += py;
        }
        if (row >= rowMinimum) lowest = py;
    }
    if (lowest < 0) return Blob();  // strays only
    // Strays in thin rows still weigh in this average; only the lowest row is protected from them.
    blob.x = viewX(static_cast<int>(sx / blob.count));
    blob.y = viewY(static_cast<int>(sy / blob.count));
    // The middle of the lowest few rows that pass.
    double lx = 0.0;
    int n = 0;
    // Stays on the first pass's grid: lowest 50 with stride 2 visits rows 44, 46, 48 and 50.
    for (int py = std::max(y0, lowest - 3 * stride); py <= lowest; py += stride)
        for (int px = x0; px <= x1; px += stride)
            if (test(at(px, py), viewX(px), viewY(py))) {
                lx += px;
                ++n;
            }
    blob.lowestX = viewX(static_cast<int>(lx / std::max(1, n)));
    blob.lowestY = viewY(lowest);
    return blob;
}
