// SPDX-License-Identifier: GPL-3.0-or-later
// The game's bitmap font: 16 x 8 cells of light serif glyphs with a dark rim on
// black, for character codes 32 to 159.
#pragma once

#include "kit/image_writer.h"

namespace gen {

// Layout of the atlas; the game steps 0.625 of a cell per character, so each
// glyph stays in the left part of its cell.
constexpr int kAtlasColumns = 16;
constexpr int kAtlasRows = 8;
constexpr int kAtlasCellWidth = 32;
constexpr int kAtlasCellHeight = 64;
constexpr int kAtlasFirstCode = 32;
constexpr float kAtlasAdvance = 0.625f;

// The code point drawn for a character code of the atlas: ASCII, then the
// Windows Western characters for 128 to 159; 0 where there is none.
unsigned atlasCodePoint(unsigned code);

// Returns an empty picture when the font cannot be read.
RgbImage glyphAtlas();

}  // namespace gen
