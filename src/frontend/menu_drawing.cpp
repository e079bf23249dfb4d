// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/menu_drawing.h"

#include "assets/texture.h"
#include "render/renderer.h"

namespace menudraw {

// Switches blend, alpha test and texture on the current renderer and submits single quads to it;
// the switches stay set between calls, so a screen turns them on before its pictures and off
// afterwards.
void enableBlending() { render::Renderer::current().setBlend(render::Blend::Alpha); }

void enableAlphaTest() { render::Renderer::current().setAlphaTest(true); }

void disableDrawingStates() {
    render::Renderer& r = render::Renderer::current();
    r.setAlphaTest(false);
    r.setBlend(render::Blend::Off);
    r.setTexture(0, 0);
}

void rectangle(float x0, float y0, float x1, float y1, float z) {
    const float positions[] = {x0, y1, z, x1, y1, z, x1, y0, z, x0, y0, z};
    render::Vertices v;
    v.count = 4;
    v.positions = positions;
    render::Renderer::current().draw(render::Primitive::Quads, v);
}

void picture(const Texture* texture, float x0, float y0, float x1, float y1, float z) {
    // Paired by index with the corners below, top left first and then clockwise; reordering one
    // array alone would twist the image.
    static const float coords[] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const float positions[] = {x0, y1, z, x1, y1, z, x1, y0, z, x0, y0, z};
    render::Vertices v;
    v.count = 4;
    v.positions = positions;
    v.coords0 = coords;
    render::Renderer& r = render::Renderer::current();
    // Name 0 also clears a texture left on the unit by an earlier picture.
    r.setTexture(0, texture ? texture->glName : 0);
    r.draw(render::Primitive::Quads, v);
}

}  // namespace menudraw
