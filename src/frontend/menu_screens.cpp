// SPDX-License-Identifier: GPL-3.0-or-later
// The Menu's screens: one drawing per game mode, and the cursor.

#include "actors/wizard.h"
#include "assets/font.h"
#include "assets/texture.h"
#include "frontend/gui_button.h"
#include "frontend/menu.h"
#include "frontend/menu_drawing.h"
#include "render/vertex_list.h"

using namespace menudraw;

void Menu::drawScreen() {
    switch (screen) {
    case MODE_TITLE:
        drawTitle();
        break;
    case MODE_PLAY:
        drawStatusBars();
        break;
    case MODE_LOADING:
        drawLoading();
        break;
    case MODE_CINEMATIC:
        drawCinematicBars();
        break;
    case MODE_DEATH:
        drawDeath();
        break;
    case MODE_PAUSE:
        drawPause();
        break;
    case MODE_CREDITS:
        drawCredits();
        break;
    default:
        break;
    }
}

void Menu::drawTitle() {
    render::Renderer& r = render::Renderer::current();
    const float t = screenTime;
    enableBlending();
    enableAlphaTest();
    if (t > 1.0f && t < 7.0f) drawTitleOpening(t);
    if (t > 7.0f) drawTitlePictures(t);
    r.loadIdentity();
    if (t > 9.0f) drawTitleButtons(t);
    if (t > 10.0f) drawCursor();
}

// The opening picture fades in for 2 s, stays 2 s and fades out for 2 s.
void Menu::drawTitleOpening(float t) {
    render::Renderer& r = render::Renderer::current();
    const float u = t - 1.0f;
    float alpha = 1.0f;
    if (u < 2.0f) alpha = u / 2.0f;
    if (u > 4.0f) alpha = (6.0f - u) / 2.0f;
    r.setColour(1.0f, 1.0f, 1.0f, alpha);
    picture(crescentTexture.get(), -0.8f, -0.8f, 0.8f, 0.8f, -1.0f);
}

// The title rises and narrows into place while it turns from red to white;
// the three decorations fade in with it.
void Menu::drawTitlePictures(float t) {
    render::Renderer& r = render::Renderer::current();
    const float v = t - 7.0f;
    r.setColour(1.0f, v / 2.0f, v / 2.0f, 1.0f);
    r.pushMatrix();
    if (v < 2.0f) {
        const float k = (2.0f - v) / 2.0f;
        r.translate(0.0f, -1.2f * k, 0.0f);
        r.scale(1.0f + 0.4f * k, 1.0f, 1.0f);
    }
    picture(titleTexture.get(), -0.7f, -0.65f, 0.7f, 0.75f, -1.0f);
    r.popMatrix();

    r.setColour(1.0f, 1.0f, 1.0f, v / 2.0f);
    picture(menu1Texture.get(), -1.0f, -0.6f, 0.0f, 0.4f, -1.0f);
    picture(menu3Texture.get(), 0.0f, -0.6f, 1.0f, 0.6f, -1.0f);
    picture(menu2Texture.get(), -0.6f, -0.8f, 0.6f, 0.6f, -1.0f);
    disableDrawingStates();
}

// The buttons fly in from 10 units deeper within a second.
void Menu::drawTitleButtons(float t) {
    render::Renderer& r = render::Renderer::current();
    const float w = t - 9.0f;
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    if (!hasChild()) return;
    if (w < 1.0f) r.translate(0.0f, 0.0f, -10.0f * (1.0f - w));
    firstButton()->drawButtons();
}

// Health on the left, rising from the bottom; energy on the right, centred;
// both at the view's edges.
void Menu::drawStatusBars() {
    render::Renderer& r = render::Renderer::current();
    const float left = -viewHalfWidth, right = viewHalfWidth;
    r.translate(0.0f, 0.0f, -1.0f);
    r.setTexture(0, 0);
    enableBlending();
    const float health = -0.75f + 1.5f * static_cast<float>(wizard->health) / static_cast<float>(wizard->maxHealth);
    const float energy = -0.75f + 1.5f * static_cast<float>(wizard->energy) / static_cast<float>(wizard->maxEnergy);
    render::VertexList list;
    list.colour(1.0f, 0.0f, 0.0f, 0.6f);
    list.vertex(left, health, 0.0f);
    list.vertex(left + 0.05f, health, 0.0f);
    list.vertex(left + 0.05f, -0.75f, 0.0f);
    list.vertex(left, -0.75f, 0.0f);
    list.colour(0.0f, 0.0f, 1.0f, 0.6f);
    list.vertex(right - 0.05f, energy, 0.0f);
    list.vertex(right, energy, 0.0f);
    list.vertex(right, -energy, 0.0f);
    list.vertex(right - 0.05f, -energy, 0.0f);
    list.draw(render::Primitive::Quads);
    r.setBlend(render::Blend::Off);
    if (worldFrozen) drawFrozenNotice();
    drawCursor();
}

// A quiet line near the top: the world is not hung, Space lets it go on.
void Menu::drawFrozenNotice() {
    render::Renderer& r = render::Renderer::current();
    static const char kLine[] = "Paused: Space resumes";
    r.pushMatrix();
    r.translate(0.0f, 0.62f, 0.0f);
    enableBlending();
    r.setColour(0.85f, 0.9f, 1.0f, 0.7f);
    font->setCentered(1);
    font->print(static_cast<float>(sizeof kLine - 1) * 0.035f, 0.06f, kLine);
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    r.popMatrix();
}

void Menu::drawLoading() {
    render::Renderer& r = render::Renderer::current();
    enableBlending();
    enableAlphaTest();
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    picture(loadingTexture.get(), -0.75f, -0.75f, 0.75f, 0.75f, -1.0f);
    disableDrawingStates();
}

// Black bars slide in from the top and bottom edges between 0.5 and 1.5 s.
void Menu::drawCinematicBars() {
    render::Renderer& r = render::Renderer::current();
    const float t = screenTime;
    float s = 0.0f;
    if (t > 0.5f && t < 1.5f) s = t - 0.5f;
    if (t >= 1.5f) s = 1.0f;
    r.setTexture(0, 0);
    r.setColour(0.0f, 0.0f, 0.0f, 1.0f);
    r.loadIdentity();
    r.translate(0.0f, -0.25f * s, -1.0f);
    rectangle(-viewHalfWidth, 0.75f, viewHalfWidth, 1.0f, 0.0f);
    r.loadIdentity();
    r.translate(0.0f, 0.25f * s, -1.0f);
    rectangle(-viewHalfWidth, -1.0f, viewHalfWidth, -0.75f, 0.0f);
}

// A third dark at 1 s, black from 3 s; after 9 s play resumes.
void Menu::drawDeath() {
    render::Renderer& r = render::Renderer::current();
    const float t = screenTime;
    const float alpha = t > 1.0f ? t / 3.0f : 0.0f;
    r.setTexture(0, 0);
    enableBlending();
    r.setColour(0.0f, 0.0f, 0.0f, alpha);
    rectangle(-viewHalfWidth, -0.75f, viewHalfWidth, 0.75f, -1.0f);
    r.setBlend(render::Blend::Off);
    if (t > 9.0f) wizard->mode = MODE_PLAY;
}

// A veil darkening to 0.7 over 3 s, the title and the two buttons.
void Menu::drawPause() {
    render::Renderer& r = render::Renderer::current();
    const float t = screenTime;
    r.setTexture(0, 0);
    enableBlending();
    r.setColour(0.0f, 0.0f, 0.0f, t < 3.0f ? 0.7f * t / 3.0f : 0.7f);
    rectangle(-viewHalfWidth, -0.75f, viewHalfWidth, 0.75f, -1.0f);
    r.setBlend(render::Blend::Off);

    enableBlending();
    enableAlphaTest();
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    picture(titleTexture.get(), -0.7f, -0.65f, 0.7f, 0.75f, -1.0f);
    disableDrawingStates();

    if (hasChild()) firstButton()->drawButtons();
    drawCursor();
}

// The cursor picture, 0.08 square, its top-left corner at the cursor.
void Menu::drawCursor() {
    render::Renderer& r = render::Renderer::current();
    r.pushMatrix();
    r.loadIdentity();
    enableBlending();
    enableAlphaTest();
    const Texture* texture = ((leftDown || rightDown) ? cursorDownTexture : cursorUpTexture).get();
    r.setTexture(0, texture->glName);
    r.translate(0.0f, 0.0f, -1.0f);
    r.setColour(1.0f, 1.0f, 1.0f, 1.0f);
    render::VertexList list;
    list.coord(0.0f, 1.0f);
    list.vertex(cursorX, cursorY, 0.0f);
    list.coord(1.0f, 1.0f);
    list.vertex(cursorX + 0.08f, cursorY, 0.0f);
    list.coord(1.0f, 0.0f);
    list.vertex(cursorX + 0.08f, cursorY - 0.08f, 0.0f);
    list.coord(0.0f, 0.0f);
    list.vertex(cursorX, cursorY - 0.08f, 0.0f);
    list.draw(render::Primitive::Quads);
    disableDrawingStates();
    r.popMatrix();
}
