// SPDX-License-Identifier: GPL-3.0-or-later
// Renders text with FreeType from a DejaVu font into coverage masks, for the
// generated art (dialog faces, title logo, glyph atlas).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/freetype_face.h"

namespace gen {

// A coverage mask: one byte a pixel, 0 = empty, 255 = fully covered.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
    std::uint8_t get(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0 : coverage[static_cast<std::size_t>(y) * width + x];
    }
};

class TextRenderer {
public:
    // fontFile is a file name inside the DejaVu folder, e.g. "DejaVuSans-Bold.ttf".
    explicit TextRenderer(const std::string& fontFile) : font_(fontFile) {}

    bool ok() const { return font_.ok(); }
    // Renders a line at a pixel height (em size); the mask is as tall as the
    // font's ascent plus descent and as wide as the advance of the text.
    Mask render(const std::string& text, int pixelSize) const;
    // Width of the rendered line in pixels.
    int measure(const std::string& text, int pixelSize) const;
    // The glyph of one character code (Latin-1) with its baseline at `baseline`
    // inside a cell, horizontally centred in `cellWidth`.
    Mask renderGlyph(unsigned code, int pixelSize, int cellWidth, int cellHeight, int baseline) const;

private:
    FreeTypeFace font_;
};

}  // namespace gen
