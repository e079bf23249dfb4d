// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap font: a 16 x 8 grid of glyph cells in one picture, each cell a
// glyph of the renderer that draws a textured unit square and steps 0.625
// to the right. A printed line is stretched to the width and height it is given.
#pragma once

#include <cstdio>
#include <type_traits>

#include "render/renderer.h"

class Texture;

class Font {
public:
    Font();
    explicit Font(const char* path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads the glyph picture, uploads it and makes the 128 glyphs.
    void build(const char* path);

    // Draws one line, stretched to width x height, centred vertically on the
    // origin (and horizontally when centred). With arguments the text is a
    // printf format; without, it is drawn as it stands, so text read from a
    // file is never taken for a format. At most 255 characters are drawn.
    template <typename... Args>
    void print(float width, float height, const char* format, Args... args) {
        if (!format) return;
        if constexpr (sizeof...(Args) == 0) {
            printText(width, height, format);
        } else {
            static_assert(
                ((std::is_arithmetic<Args>::value || std::is_pointer<Args>::value || std::is_enum<Args>::value) && ...),
                "print takes printf arguments: numbers and C strings");
            char line[256];
            std::snprintf(line, sizeof line, format, args...);
            printText(width, height, line);
        }
    }
    // Draws text as it stands (no formatting).
    void printText(float width, float height, const char* text);

    void setCentered(int flag) { centered = flag; }

    // The name that draws the glyph of a character code (32 to 159); on gl1
    // a display list.
    unsigned glyphList(int code) const { return listBase + static_cast<unsigned>(code - 32); }

    render::GlyphSetId listBase;  // 0: no glyphs (no context when built)
    Texture* texture;
    int centered;

    static constexpr int kColumns = 16;
    static constexpr int kRows = 8;
    static constexpr int kFirstCode = 32;
    static constexpr int kGlyphs = kColumns * kRows;
    static constexpr float kAdvance = 0.625f;
};
