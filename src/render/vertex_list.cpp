// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/vertex_list.h"

namespace render {

void VertexList::colour(float r, float g, float b, float a) {
    colour_[0] = r, colour_[1] = g, colour_[2] = b, colour_[3] = a;
    coloured_ = true;
}

void VertexList::coord(float s, float t) {
    coord_[0] = s, coord_[1] = t;
    textured_ = true;
}

void VertexList::vertex(float x, float y, float z) {
    positions_.insert(positions_.end(), {x, y, z});
    if (coloured_) colours_.insert(colours_.end(), colour_, colour_ + 4);
    if (textured_) coords_.insert(coords_.end(), coord_, coord_ + 2);
}

void VertexList::draw(Primitive primitive) const {
    if (positions_.empty()) return;
    Vertices v;
    v.count = size();
    v.positions = positions_.data();
    // Corners given before the first colour or coordinate have none: the
    // list then draws without them rather than reading past the arrays.
    if (coloured_ && colours_.size() / 4 == positions_.size() / 3) v.colours = colours_.data();
    if (textured_ && coords_.size() / 2 == positions_.size() / 3) v.coords0 = coords_.data();
    Renderer::current().draw(primitive, v);
}

}  // namespace render
