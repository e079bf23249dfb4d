// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu_fixture.h"

#include <cmath>

#include "math/camera.h"
#include "platform/platform.h"

namespace fetest {

void MenuFixture::SetUp() {
    GLTest::SetUp();
    glMatrixMode(GL_PROJECTION);
    Camera::loadProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ASSERT_TRUE(sound.init(nullptr));
    // The Menu is built last: it takes the sound system's address and the wizard's raw pointer,
    // and needs the GL context.
    wizard = std::make_unique<Wizard>();
    menu = std::make_unique<Menu>(&sound);
    menu->setWizard(wizard.get());
    wizard->mode = MODE_TITLE;
}

void MenuFixture::TearDown() {
    // Reverse order of set-up, so the Menu never outlives the wizard and sound it points to.
    menu.reset();
    wizard.reset();
    sound.shutdown();
    GLTest::TearDown();
}

void MenuFixture::frame(float seconds) {
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    menu->frame(seconds);
}

void MenuFixture::enter(int mode, float seconds) {
    wizard->mode = mode;
    frame(seconds);
}

// Draws nothing if the clock is already there, so a new mode needs enter() first to restart it.
void MenuFixture::runUntil(float seconds, float step) {
    while (menu->screenTime < seconds) frame(step);
}

// At width 640, x = 0 gives column 320; x = 1 gives 640, one past the last.
int MenuFixture::column(float x) const { return static_cast<int>(std::floor((x + 1.0f) / 2.0f * width_)); }

int MenuFixture::row(float y) const { return static_cast<int>(std::floor((y + 0.75f) / 1.5f * height_)); }

Colour MenuFixture::at(float x, float y) {
    std::vector<std::uint8_t> p = pixel(column(x), row(y));
    return Colour{p[0], p[1], p[2]};
}

// Siblings form a ring: with two buttons, index 2 is the first again. Null without children.
GuiButton* MenuFixture::button(int index) {
    Node* node = menu->firstChild;
    for (int i = 0; node && i < index; ++i) node = node->nextSibling;
    return static_cast<GuiButton*>(node);
}

}  // namespace fetest
