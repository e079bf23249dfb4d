// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing pieces shared by the front-end pictures: gold filigree lines,
// element gems and the crescent-sun emblem, in the picture's design units.
#pragma once

#include "pictures/canvas.h"
#include "pictures/element_symbols.h"

namespace gen {

// The box around some points, widened by a margin on every side.
Box boxAround(const std::vector<Point>& points, float margin);

// The element's colour as the symbols and gems show it.
Colour elementColour(Element e);

// A gold line along a distance function (distance 0 on the line), half
// width w, with a dark edge of `edge` and a faint warm glow of `glowRadius`.
void goldLine(Canvas& c, const Canvas::Sdf& line, float w, float edge, float glowRadius, const Box& bounds = Box());
// A solid gold shape (signed distance), with a dark edge.
void goldShape(Canvas& c, const Canvas::Sdf& sdf, float edge, const Box& bounds = Box());
// A cut gem: a diamond of half diagonal r set in gold, lit from the top left.
void gem(Canvas& c, float cx, float cy, float r, Colour colour);
// A round gem of radius r in a gold ring.
void roundGem(Canvas& c, float cx, float cy, float r, Colour colour);
// The crescent sun: a ring with a bright crescent inside, radius r.
void crescentEmblem(Canvas& c, float cx, float cy, float r);

}  // namespace gen
