// SPDX-License-Identifier: GPL-3.0-or-later
// A button of the front end's menus: a textured rectangle in the front-end
// plane (x -1..1, y -0.75..0.75) with a centred label. A left press inside
// arms it (its label turns yellow); a release inside the same rectangle
// fires it, which hands its number to the Menu it is attached to. The face
// textures and the font come from that Menu: a button without one draws as a
// plain white quad without a label and fires nothing.
//
// The three walks (drawButtons, pressButtons, releaseButtons) start at the
// Menu's first button and go on through its sibling ring; they end after the
// last child, and also on a button that is alone in its ring (detached), so
// a walk over any button always ends.
#pragma once

#include "math/vector3.h"
#include "scene/node.h"

class Menu;

class GuiButton : public Node {
public:
    // The label is not copied: it must outlive the button (the Menu passes
    // string constants). The button starts detached.
    GuiButton(const char* label, int buttonId);
    ~GuiButton() override;

    // Draws this button at the current model-view matrix: translated to its
    // position, then its face and its label. Needs a current GL context.
    void draw();
    // Draws this button, its children and then its later siblings; each
    // button's translation applies to its own children only.
    void drawButtons();
    // Presses every button of this walk whose rectangle holds (x, y).
    void pressButtons(float x, float y);
    // Fires every button of this walk whose rectangle holds (x, y) and was
    // pressed, then disarms every button visited, fired or not.
    void releaseButtons(float x, float y);

    void press() { pressed = true; }
    // Hands buttonId to the Menu this button is attached to, when pressed.
    void fire();

    // Strictly inside the rectangle, bounds in single precision: a point on
    // the border is outside.
    bool contains(float x, float y) const;

    bool pressed;
    const char* label;  // not owned
    int buttonId;
    float width;
    float height;
    Vector3 position;  // centre

private:
    // The Menu this button is attached to, or null (detached, or attached
    // to something else).
    Menu* menu() const;
    // The child where a walk goes down, and the sibling where it goes on;
    // null when the walk stops there.
    GuiButton* firstButton() const;
    GuiButton* nextButton() const;
};
