// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/font.h"

#include <GL/glu.h>

#include "assets/texture.h"
#include "assets/texture_upload.h"

Font::Font() : listBase(0), texture(new Texture), centered(0) {}

Font::Font(const char* path) : Font() { build(path); }

Font::~Font() {
    // Lists are deleted only when this font made them: deleting from name 0
    // would take 127 lists that belong to others.
    if (listBase != 0) glDeleteLists(listBase, kGlyphs);
    delete texture;
}

void Font::build(const char* path) {
    if (listBase != 0) {
        glDeleteLists(listBase, kGlyphs);
        listBase = 0;
    }
    texture->release();

    listBase = glGenLists(kGlyphs);

    texture->load(path);
    // A picture that failed to load leaves the texture empty; the lists are
    // compiled all the same.
    TextureUpload{GL_RGBA, GL_NEAREST, GL_NEAREST, GL_REPEAT}.upload(*texture);
    texture->freePixels();  // the glyphs are drawn from GL alone

    // No names (no context): nothing to compile into.
    if (listBase == 0) return;
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            float s0 = i / 16.0f, s1 = (i + 1) / 16.0f;
            float t0 = 1.0f - j / 8.0f, t1 = 1.0f - (j + 1) / 8.0f;
            glNewList(listBase + static_cast<GLuint>(16 * j + i), GL_COMPILE);
            glBegin(GL_QUADS);
            glTexCoord2f(s0, t0);
            glVertex3f(0.0f, 1.0f, 0.0f);
            glTexCoord2f(s1, t0);
            glVertex3f(1.0f, 1.0f, 0.0f);
            glTexCoord2f(s1, t1);
            glVertex3f(1.0f, 0.0f, 0.0f);
            glTexCoord2f(s0, t1);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glEnd();
            glTranslatef(kAdvance, 0.0f, 0.0f);
            glEndList();
        }
    }
}

void Font::printText(float width, float height, const char* text) {
    if (!text) return;
    std::size_t n = 0;
    while (n < 255 && text[n] != '\0') ++n;
    if (n == 0) return;

    // Codes outside 32..159 have no list of this font: they are left out of
    // the call (they would run lists that belong to others) but still count
    // in the stretch, so the line keeps the width it would have.
    unsigned char glyphs[255];
    std::size_t drawn = 0;
    for (std::size_t k = 0; k < n; ++k) {
        unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= kFirstCode && c < kFirstCode + kGlyphs) glyphs[drawn++] = c;
    }

    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    if (centered == 1) glTranslatef(-width / 2.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, -height / 2.0f, 0.0f);
    glScalef(width / static_cast<float>(n) / kAdvance, height, 0.0f);
    if (listBase != 0 && drawn > 0) {
        glPushAttrib(GL_LIST_BIT);
        glListBase(listBase - kFirstCode);
        glCallLists(static_cast<GLsizei>(drawn), GL_UNSIGNED_BYTE, glyphs);
        glPopAttrib();
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}
