// SPDX-License-Identifier: GPL-3.0-or-later
#include "frontend/gui_button.h"

#include <cstring>

#include "assets/font.h"
#include "assets/texture.h"
#include "frontend/menu.h"
#include "render/vertex_list.h"

// Draws and hit-tests menu buttons linked through the Node tree. A click takes two walks:
// pressButtons arms the buttons under the cursor, and releaseButtons later fires those that are
// both armed and under it, which reaches Menu::onButton. The parent link is looked up at each use,
// so an attached button takes its textures and font from whatever Menu holds it at that moment.
GuiButton::GuiButton(const char* label, int buttonId)
    : pressed(false), label(label), buttonId(buttonId), width(0.5f), height(0.1f), position(0.0f, 0.0f, 0.0f) {}

GuiButton::~GuiButton() {}

Menu* GuiButton::menu() const { return dynamic_cast<Menu*>(parent); }

GuiButton* GuiButton::firstButton() const { return dynamic_cast<GuiButton*>(firstChild); }

GuiButton* GuiButton::nextButton() const {
    // A detached button is its own next sibling: the walk ends there too.
    if (!hasParent() || isLastChild() || nextSibling == this) return nullptr;
    // A sibling that is not a GuiButton also yields null, so the walk stops there and does not
    // reach buttons beyond it.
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
    render::Renderer& r = render::Renderer::current();
    Menu* owner = menu();
    // This translation is left in the matrix on return: drawButtons relies on it to place the
    // children, and wraps the call in a push and pop.
    r.translate(position.x, position.y, position.z);
    if (owner) {
        const Texture* face = (pressed ? owner->buttonDownTexture : owner->buttonUpTexture).get();
        r.setTexture(0, face->glName);
    } else {
        r.setTexture(0, 0);
    }

    const float w = width / 2.0f;
    const float h = height / 2.0f;
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    render::VertexList list;
    list.coord(0.0f, 1.0f);
    list.vertex(-w, h, 0.0f);
    list.coord(1.0f, 1.0f);
    list.vertex(w, h, 0.0f);
    list.coord(1.0f, 0.0f);
    list.vertex(w, -h, 0.0f);
    list.coord(0.0f, 0.0f);
    list.vertex(-w, -h, 0.0f);
    list.draw(render::Primitive::Quads);

    if (owner && label) {
        owner->font->setCentered(1);
        if (pressed)
            r.setColour(1.0f, 1.0f, 0.0f, 1.0f);
        else
            r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
        // The print width grows with the label: "Play" at height 0.1 gives 4 * 0.666 * 0.1 * 0.7,
        // about 0.186, at a text height of 0.07.
        const float letters = static_cast<float>(std::strlen(label));
        owner->font->print(letters * 0.666f * height * 0.7f, height * 0.7f, label);
    }
    r.setTexture(0, 0);
}

void GuiButton::drawButtons() {
    render::Renderer& r = render::Renderer::current();
    r.pushMatrix();
    draw();
    if (GuiButton* child = firstButton()) child->drawButtons();
    // Popped before the sibling is drawn, so offsets do not add up along the ring.
    r.popMatrix();
    if (GuiButton* next = nextButton()) next->drawButtons();
}

void GuiButton::pressButtons(float x, float y) {
    if (contains(x, y)) press();
    if (GuiButton* child = firstButton()) child->pressButtons(x, y);
    if (GuiButton* next = nextButton()) next->pressButtons(x, y);
}

void GuiButton::releaseButtons(float x, float y) {
    // Must come before the flag is cleared, because fire does nothing unless pressed is set. The
    // walk can go on afterwards since onButton only changes the wizard's mode and leaves the
    // buttons in place.
    if (contains(x, y)) fire();
    pressed = false;
    if (GuiButton* child = firstButton()) child->releaseButtons(x, y);
    if (GuiButton* next = nextButton()) next->releaseButtons(x, y);
}

void GuiButton::fire() {
    Menu* owner = menu();
    if (pressed && owner) owner->onButton(buttonId);
}
