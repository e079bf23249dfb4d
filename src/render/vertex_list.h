// SPDX-License-Identifier: GPL-3.0-or-later
// Corners gathered one by one, each taking the colour and texture
// coordinate last given, then drawn in one call of the renderer. A list
// that is given a colour (or coordinate) gives one to every corner: give it
// before the first corner. Drawing leaves the list as it was.
#pragma once

#include <vector>

#include "render/renderer.h"

namespace render {

class VertexList {
public:
    void colour(float r, float g, float b, float a);
    void coord(float s, float t);
    void vertex(float x, float y, float z);
    int size() const { return static_cast<int>(positions_.size() / 3); }
    // Draws the corners joined as primitive with the current renderer; an
    // empty list draws nothing.
    void draw(Primitive primitive) const;

private:
    float colour_[4] = {1, 1, 1, 1};
    float coord_[2] = {0, 0};
    bool coloured_ = false, textured_ = false;
    std::vector<float> positions_, colours_, coords_;
};

}  // namespace render
