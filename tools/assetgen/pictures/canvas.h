// SPDX-License-Identifier: GPL-3.0-or-later
// A picture under construction: premultiplied RGBA in floats over a design
// space (x right, y up) that maps onto the pixel grid. Shapes are given as
// signed distance functions and drawn with analytic anti-aliasing; the result
// becomes a 24-bit picture whose pure black is the game's transparent colour.
#pragma once

#include <functional>
#include <vector>

#include "kit/image_writer.h"
#include "pictures/shapes.h"

namespace gen {

struct Colour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

inline Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Colour scale(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }
// A colour from 0..255 components.
inline Colour rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

// A design-space rectangle that limits where a shape can draw.
struct Box {
    float left = -1e9f;
    float bottom = -1e9f;
    float right = 1e9f;
    float top = 1e9f;
};

class Canvas {
public:
    using Sdf = std::function<float(float, float)>;
    using Paint = std::function<Colour(float, float)>;

    // width x height pixels showing the design rectangle (left, bottom)-(right, top).
    Canvas(int width, int height, float left, float bottom, float right, float top);

    int width() const { return width_; }
    int height() const { return height_; }
    // Mean size of a pixel in design units: the width of the anti-aliased edge.
    float pixelSize() const { return pixelSize_; }
    // Design-space centre of pixel (i, j), row 0 at the top.
    Point at(int i, int j) const;

    // Draws the inside of a shape over the picture.
    void fill(const Sdf& sdf, const Paint& paint, float opacity = 1.0f, const Box& bounds = Box());
    void fill(const Sdf& sdf, Colour colour, float opacity = 1.0f, const Box& bounds = Box());
    // Adds light around a shape that fades with distance (radius in design units).
    void glow(const Sdf& sdf, Colour colour, float radius, float strength, const Box& bounds = Box());
    // Paints every pixel: the function returns a colour and its opacity.
    void paint(const std::function<void(float x, float y, Colour& colour, float& alpha)>& fn);

    // The shape's distances at every pixel centre, worked out once, for a shape
    // that several fills and glows share. The result answers only at pixel
    // centres (which is where fills and glows ask); outside `bounds` it
    // answers "far away".
    Sdf cached(const Sdf& sdf, const Box& bounds = Box()) const;

    // Premultiplied RGBA of a pixel.
    const float* pixel(int i, int j) const { return &data_[(static_cast<std::size_t>(j) * width_ + i) * 4]; }
    float* pixel(int i, int j) { return &data_[(static_cast<std::size_t>(j) * width_ + i) * 4]; }

    // The picture over black. Pixels less opaque than alphaCut become pure
    // black (transparent in the game); every other pixel keeps at least a
    // near-black so that it stays visible.
    RgbImage toImage(float alphaCut = 0.35f) const;

private:
    void pixelRange(const Box& b, int& i0, int& j0, int& i1, int& j1) const;
    void blendOver(int i, int j, Colour c, float a);

    int width_, height_;
    float left_, bottom_, right_, top_;
    float pixelSize_;
    std::vector<float> data_;
};

}  // namespace gen
