// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/gui_button.h"

#include <GL/gl.h>

#include <cstring>

#include "assets/font.h"
#include "assets/texture.h"
#include "frontend/menu.h"

GuiButton::GuiButton(const char* label, int buttonId)
    : pressed(false), label(label), buttonId(buttonId), width(0.5f), height(0.1f), position(0.0f, 0.0f, 0.0f) {}

GuiButton::~GuiButton() {}

Menu* GuiButton::menu() const { return dynamic_cast<Menu*>(parent); }

GuiButton* GuiButton::firstButton() const { return dynamic_cast<GuiButton*>(firstChild); }

GuiButton* GuiButton::nextButton() const {
    // A detached button is its own next sibling: the walk ends there too.
    if (!hasParent() || isLastChild() || nextSibling == this) return nullptr;
    return dynamic_cast<GuiButton*>(nextSibling);
}

bool GuiButton::contains(float x, float y) const {
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    const float left = position.x - halfWidth;
    const float right = position.x + halfWidth;
    const float bottom = position.y - halfHeight;
    const float top = position.y + halfHeight;
    return left < x && x < right && bottom < y && y < top;
}

void GuiButton::draw() {
    Menu* owner = menu();
    glTranslatef(position.x, position.y, position.z);
    if (owner) {
        glEnable(GL_TEXTURE_2D);
        Texture* face = pressed ? owner->buttonDownTexture : owner->buttonUpTexture;
        glBindTexture(GL_TEXTURE_2D, face->glName);
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    const float w = width / 2.0f;
    const float h = height / 2.0f;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-w, h, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(w, h, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(w, -h, 0.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-w, -h, 0.0f);
    glEnd();

    if (owner && label) {
        owner->font->setCentered(1);
        if (pressed)
            glColor3f(1.0f, 1.0f, 0.0f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        const float letters = static_cast<float>(std::strlen(label));
        owner->font->print(letters * 0.666f * height * 0.7f, height * 0.7f, label);
    }
    glDisable(GL_TEXTURE_2D);
}

void GuiButton::drawButtons() {
    glPushMatrix();
    draw();
    if (GuiButton* child = firstButton()) child->drawButtons();
    glPopMatrix();
    if (GuiButton* next = nextButton()) next->drawButtons();
}

void GuiButton::pressButtons(float x, float y) {
    if (contains(x, y)) press();
    if (GuiButton* child = firstButton()) child->pressButtons(x, y);
    if (GuiButton* next = nextButton()) next->pressButtons(x, y);
}

void GuiButton::releaseButtons(float x, float y) {
    if (contains(x, y)) fire();
    pressed = false;
    if (GuiButton* child = firstButton()) child->releaseButtons(x, y);
    if (GuiButton* next = nextButton()) next->releaseButtons(x, y);
}

void GuiButton::fire() {
    Menu* owner = menu();
    if (pressed && owner) owner->onButton(buttonId);
}
