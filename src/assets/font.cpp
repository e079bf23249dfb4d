// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/font.h"

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "render/renderer.h"

Font::Font() : listBase(0), texture(new Texture), centered(0) {}

Font::Font(const char* path) : Font() { build(path); }

Font::~Font() {
    // Only this font's own glyphs are deleted: a font without any (no
    // context when it was built) deletes nothing that belongs to others.
    if (listBase != 0) render::Renderer::current().deleteGlyphs(listBase);
    delete texture;
}

void Font::build(const char* path) {
    render::Renderer& r = render::Renderer::current();
    if (listBase != 0) {
        r.deleteGlyphs(listBase);
        listBase = 0;
    }
    texture->release();

    render::GlyphSheet sheet;
    sheet.columns = kColumns;
    sheet.rows = kRows;
    sheet.firstCode = kFirstCode;
    sheet.advance = kAdvance;
    listBase = r.createGlyphs(sheet);

    texture->load(path);
    // A picture that failed to load leaves the texture empty; the glyphs
    // are made all the same.
    TextureUpload{true, render::Filter::Nearest, render::Filter::Nearest, render::Wrap::Repeat}.upload(*texture);
    texture->freePixels();  // the glyphs are drawn from the texture alone
}

void Font::printText(float width, float height, const char* text) {
    if (!text) return;
    std::size_t n = 0;
    while (n < 255 && text[n] != '\0') ++n;
    if (n == 0) return;

    // Codes outside 32..159 have no glyph in this font: they are left out of
    // the draw but still count in the stretch, so the line keeps the width
    // it would have.
    unsigned char glyphs[255];
    std::size_t drawn = 0;
    for (std::size_t k = 0; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= kFirstCode && c < kFirstCode + kGlyphs) glyphs[drawn++] = c;
    }

    render::Renderer& r = render::Renderer::current();
    r.pushMatrix();
    r.setTexture(0, texture->glName);
    r.setBlend(render::Blend::Alpha);
    r.setAlphaTest(true);
    if (centered == 1) r.translate(-width / 2.0f, 0.0f, 0.0f);
    r.translate(0.0f, -height / 2.0f, 0.0f);
    r.scale(width / static_cast<float>(n) / kAdvance, height, 0.0f);
    if (listBase != 0 && drawn > 0) r.drawGlyphs(listBase, glyphs, static_cast<int>(drawn));
    r.setAlphaTest(false);
    r.setBlend(render::Blend::Off);
    r.setTexture(0, 0);
    r.popMatrix();
}
