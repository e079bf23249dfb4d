// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gen {

// Draws shapes given as signed distance functions into a float RGBA buffer and converts it to an
// 8-bit picture. Callers use plane coordinates with y up, while row 0 of the buffer is the top.
// Colours are stored already multiplied by alpha, and toImage does not divide it out, so
// half-covered pixels come out darker, as if over black. Each drawing call works on what the
// earlier ones left, so their order matters.
Canvas::Canvas(int width, int height, float left, float bottom, float right, float top)
    : width_(width),
      height_(height),
      left_(left),
      bottom_(bottom),
      right_(right),
      top_(top),
      pixelSize_(0.5f * ((right - left) / width + (top - bottom) / height)),
      data_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

Point Canvas::at(int i, int j) const {
    return {left_ + (i + 0.5f) * (right_ - left_) / width_, top_ - (j + 0.5f) * (top_ - bottom_) / height_};
}

void Canvas::pixelRange(const Box& b, int& i0, int& j0, int& i1, int& j1) const {
    auto col = [&](float x) { return (x - left_) / (right_ - left_) * width_; };
    auto row = [&](float y) { return (top_ - y) / (top_ - bottom_) * height_; };
    // The limits are applied before the cast because a float too large for int has no defined
    // result. One spare pixel on each side keeps soft edges. i1 and j1 are exclusive, and a box
    // off the canvas gives an empty range.
    i0 = std::max(0, static_cast<int>(std::floor(std::max(-1.0f, col(b.left)))) - 1);
    i1 = std::min(width_, static_cast<int>(std::ceil(std::min(width_ + 1.0f, col(b.right)))) + 1);
    j0 = std::max(0, static_cast<int>(std::floor(std::max(-1.0f, row(b.top)))) - 1);
    j1 = std::min(height_, static_cast<int>(std::ceil(std::min(height_ + 1.0f, row(b.bottom)))) + 1);
}

void Canvas::blendOver(int i, int j, Colour c, float a) {
    float* p = pixel(i, j);
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill(const Sdf& sdf, const Paint& paint, float opacity, const Box& bounds) {
    int i0, j0, i1, j1;
    pixelRange(bounds, i0, j0, i1, j1);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            Point p = at(i, j);
            // Coverage falls from 1 to 0 across one pixel centred on the outline: 0.5 on the edge
            // itself, 0.75 a quarter pixel inside, 0 from half a pixel outside.
            float cover = std::clamp(0.5f - sdf(p.x, p.y) / pixelSize_, 0.0f, 1.0f) * opacity;
            if (cover > 0.0f) blendOver(i, j, paint(p.x, p.y), cover);
        }
}

void Canvas::fill(const Sdf& sdf, Colour colour, float opacity, const Box& bounds) {
    fill(
        sdf, [colour](float, float) { return colour; }, opacity, bounds);
}

void Canvas::glow(const Sdf& sdf, Colour colour, float radius, float strength, const Box& bounds) {
    int i0, j0, i1, j1;
    pixelRange(bounds, i0, j0, i1, j1);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            Point p = at(i, j);
            float d = std::max(0.0f, sdf(p.x, p.y));
            // Inside the shape d is 0 and the glow has full strength; at one radius outside it is
            // down to about 37 percent.
            float a = strength * std::exp(-d / radius);
            if (a < 1e-4f) continue;
            float* px = pixel(i, j);
            // Light adds to what is there and makes the pixel more opaque.
            px[0] = std::min(1.0f, px[0] + colour.r * a);
            px[1] = std::min(1.0f, px[1] + colour.g * a);
            px[2] = std::min(1.0f, px[2] + colour.b * a);
            px[3] = std::min(1.0f, px[3] + a);
        }
}

void Canvas::paint(const std::function<void(float, float, Colour&, float&)>& fn) {
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            Point p = at(i, j);
            Colour c;
            float a = 0.0f;
            fn(p.x, p.y, c, a);
            // An alpha above 1 would make the old pixel's weight negative, hence the cap.
            if (a > 0.0f) blendOver(i, j, c, std::min(a, 1.0f));
        }
}

Canvas::Sdf Canvas::cached(const Sdf& sdf, const Box& bounds) const {
    // Pixels outside the bounds keep a huge distance, so a fill finds no coverage there.
    auto values = std::make_shared<std::vector<float>>(static_cast<std::size_t>(width_) * height_, 1e9f);
    int i0, j0, i1, j1;
    pixelRange(bounds, i0, j0, i1, j1);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            Point p = at(i, j);
            (*values)[static_cast<std::size_t>(j) * width_ + i] = sdf(p.x, p.y);
        }
    const float l = left_, t = top_, sx = width_ / (right_ - left_), sy = height_ / (top_ - bottom_);
    const int w = width_, h = height_;
    // The function holds the grid and the mapping itself, so it does not refer back to the canvas.
    // It returns the value of the pixel that contains the point, and points off the canvas take
    // the nearest edge pixel.
    return [values, l, t, sx, sy, w, h](float x, float y) {
        int i = std::clamp(static_cast<int>((x - l) * sx), 0, w - 1);
        int j = std::clamp(static_cast<int>((t - y) * sy), 0, h - 1);
        return (*values)[static_cast<std::size_t>(j) * w + i];
    };
}

RgbImage Canvas::toImage(float alphaCut) const {
    RgbImage img(width_, height_);
    for (int j = 0; j < height_; ++j)
        for (int i = 0; i < width_; ++i) {
            const float* p = pixel(i, j);
            if (p[3] < alphaCut) continue;
            int v[3];
            for (int k = 0; k < 3; ++k) v[k] = static_cast<int>(std::clamp(p[k], 0.0f, 1.0f) * 255.0f + 0.5f);
            // A painted pixel that rounds to pure black is lifted to 1, 1, 1, so 0, 0, 0 is never
            // written here.
            if (v[0] == 0 && v[1] == 0 && v[2] == 0) v[0] = v[1] = v[2] = 1;
            img.set(i, j, static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                    static_cast<std::uint8_t>(v[2]));
        }
    return img;
}

}  // namespace gen
