// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/menu_drawing.h"

#include <GL/gl.h>

#include "assets/texture.h"

namespace menudraw {

void enableBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void enableAlphaTest() {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

void disableDrawingStates() {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void rectangle(float x0, float y0, float x1, float y1, float z) {
    glBegin(GL_QUADS);
    glVertex3f(x0, y1, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x0, y0, z);
    glEnd();
}

void picture(const Texture* texture, float x0, float y0, float x1, float y1, float z) {
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(x0, y1, z);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(x1, y1, z);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(x1, y0, z);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(x0, y0, z);
    glEnd();
}

}  // namespace menudraw
