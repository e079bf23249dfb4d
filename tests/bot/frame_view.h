// SPDX-License-Identifier: GPL-3.0-or-later
// One frame as the player sees it: the colour buffer the headless backend
// shows, read once after the frame is drawn, top row first. Positions are in
// the game's view units (x from -1 at the left edge to 1 at the right, y
// from -0.75 at the bottom to 0.75 at the top), the units the cursor moves
// in, so what the new player's bot finds here it can point at.
//
// What it reads off the picture: the red health bar on the left edge, the
// black bars of a flight, how dark the picture is, and counts of pixels
// that pass a colour test. It knows nothing of the game behind the picture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {
class HeadlessBackend;
struct Window;
}  // namespace platform

struct Rgb {
    int r = 0, g = 0, b = 0;
    int luminance() const { return (r * 3 + g * 6 + b) / 10; }
    // The largest difference in any channel.
    int distance(const Rgb& o) const;
};

class FrameView {
public:
    FrameView() = default;
    // Pixels as RGBA, bottom row first (glReadPixels order).
    FrameView(const std::vector<std::uint8_t>& rgba, int width, int height);
    static FrameView read(platform::HeadlessBackend& backend, platform::Window* window);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    Rgb at(int px, int py) const;  // py counts from the top
    Rgb atView(float x, float y) const;

    int pixelX(float x) const;
    int pixelY(float y) const;
    float viewX(int px) const;
    float viewY(int py) const;

    // The health bar's height as a share of its full height, or -1 when no
    // bar shows (a flight, the loading picture, the death screen, a menu).
    float healthFraction() const;
    // True when black bars cover the top and the bottom but not the middle.
    bool flightBars() const;
    // The mean luminance of the middle of the picture, 0 to 255.
    float meanLuminance() const;

    struct Blob {
        int count = 0;
        float x = 0.0f, y = 0.0f;              // the mean position, view units
        float lowestX = 0.0f, lowestY = 0.0f;  // the lowest rows' middle: the nearest part
    };
    // The pixels in the rectangle (view units) that pass the test, which
    // is given each pixel's colour and position. Every stride-th pixel of
    // every stride-th row is looked at; the lowest row is the lowest with
    // at least rowMinimum such pixels, so that a few strays do not count.
    Blob find(const std::function<bool(const Rgb&, float x, float y)>& test, float left, float bottom, float right,
              float top, int stride = 1, int rowMinimum = 1) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgb_;  // top row first
};
