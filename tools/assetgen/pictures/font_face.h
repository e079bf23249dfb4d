// SPDX-License-Identifier: GPL-3.0-or-later
// One DejaVu font through FreeType, for the generated pictures: glyphs at
// any horizontal and vertical pixel size (so condensed or widened glyphs are
// drawn from the outlines, not stretched bitmaps) and whole lines of text.
#pragma once

#include <string>

#include "kit/freetype_face.h"
#include "kit/text_renderer.h"

namespace gen {

class FontFace {
public:
    // fontFile is a file name inside the DejaVu folder, e.g. "DejaVuSerif-Bold.ttf".
    explicit FontFace(const std::string& fontFile) : font_(fontFile) {}

    bool ok() const { return font_.ok(); }
    bool hasGlyph(unsigned codepoint) const;

    struct Glyph {
        Mask mask;             // coverage of the glyph's bitmap
        int left = 0;          // from the pen position to the bitmap's left column
        int top = 0;           // from the baseline up to the bitmap's top row
        float advance = 0.0f;  // pen step in pixels
    };
    // A glyph at an em size of emWidth x emHeight pixels (unhinted outlines).
    Glyph glyph(unsigned codepoint, float emWidth, float emHeight) const;

    // A line of Latin-1 text at an em size of `em` pixels with kerning,
    // `tracking` extra pixels between letters and `margin` empty pixels on
    // every side. baseline receives the baseline's row.
    Mask line(const std::string& text, float em, float tracking, int margin, int* baseline) const;

    // Font-wide metrics as fractions of the em.
    float ascender() const;
    float descender() const;  // positive, below the baseline

private:
    FreeTypeFace font_;
};

}  // namespace gen
