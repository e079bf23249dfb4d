// SPDX-License-Identifier: GPL-3.0-or-later
// The front-end tests' fixture: an offscreen window-sized GL context with
// the game's fixed projection, a sound system on silent output, the wizard
// and the Menu built from the generated data, and helpers that run frames
// and read the picture back in front-end units.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "actors/wizard.h"
#include "audio/sound_system.h"
#include "frontend/gui_button.h"
#include "frontend/menu.h"
#include "support/gl_test.h"

namespace fetest {

struct Colour {
    int r, g, b;
};

class MenuFixture : public vxtest::GLTest {
protected:
    explicit MenuFixture(int width = 640, int height = 480) : GLTest(width, height) {}
    void SetUp() override;
    void TearDown() override;

    // Clears to the background colour and draws one front-end frame.
    void frame(float seconds);
    // Sets the wizard's mode and runs the first frame of its screen.
    void enter(int mode, float seconds = 0.1f);
    // Frames of a fixed step until the screen clock has passed `seconds`.
    void runUntil(float seconds, float step = 0.1f);

    // The pixel under a point of the front-end plane.
    Colour at(float x, float y);
    // Window row and column of a point of the plane (pixel centres).
    int column(float x) const;
    int row(float y) const;
    // The lowest and highest rows of column x whose pixel passes `match`,
    // or -1 when none does.
    template <typename Match>
    void rowSpan(float x, Match match, int& lowest, int& highest);

    GuiButton* button(int index);

    // Runs draw in feedback mode and returns the polygons GL would draw
    // (x, y in window pixels, per vertex), grouped per quad drawn: GL may
    // hand a quad back as two triangles.
    struct Quad {
        float minX, maxX, minY, maxY;
    };
    template <typename Draw>
    std::vector<Quad> feedbackQuads(Draw draw);

    float background[3] = {0.0f, 0.0f, 0.0f};
    SoundSystem sound;
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<Menu> menu;
};

template <typename Match>
void MenuFixture::rowSpan(float x, Match match, int& lowest, int& highest) {
    lowest = highest = -1;
    const int c = column(x);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(height_) * 4);
    glReadPixels(c, 0, 1, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int r = 0; r < height_; ++r) {
        const std::uint8_t* p = &pixels[static_cast<std::size_t>(r) * 4];
        if (!match(Colour{p[0], p[1], p[2]})) continue;
        if (lowest < 0) lowest = r;
        highest = r;
    }
}

template <typename Draw>
std::vector<MenuFixture::Quad> MenuFixture::feedbackQuads(Draw draw) {
    std::vector<GLfloat> buffer(1 << 16);
    auto record = [&](auto&& drawing) {
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        drawing();
        const GLint used = glRenderMode(GL_RENDER);
        std::vector<Quad> polygons;
        for (GLint i = 0; i + 1 < used;) {
            if (buffer[static_cast<std::size_t>(i)] != GL_POLYGON_TOKEN) break;
            const int n = static_cast<int>(buffer[static_cast<std::size_t>(i) + 1]);
            Quad q{1e9f, -1e9f, 1e9f, -1e9f};
            for (int k = 0; k < n; ++k) {
                const float x = buffer[static_cast<std::size_t>(i + 2 + 2 * k)];
                const float y = buffer[static_cast<std::size_t>(i + 3 + 2 * k)];
                q = Quad{std::min(q.minX, x), std::max(q.maxX, x), std::min(q.minY, y), std::max(q.maxY, y)};
            }
            polygons.push_back(q);
            i += 2 + 2 * n;
        }
        return polygons;
    };
    // How many polygons one quad becomes.
    const std::size_t perQuad = record([] {
                                    glBegin(GL_QUADS);
                                    glVertex3f(-0.5f, -0.5f, -1.0f);
                                    glVertex3f(0.5f, -0.5f, -1.0f);
                                    glVertex3f(0.5f, 0.5f, -1.0f);
                                    glVertex3f(-0.5f, 0.5f, -1.0f);
                                    glEnd();
                                }).size();
    std::vector<Quad> polygons = record(draw), quads;
    for (std::size_t i = 0; perQuad > 0 && i + perQuad <= polygons.size(); i += perQuad) {
        Quad q = polygons[i];
        for (std::size_t k = 1; k < perQuad; ++k) {
            const Quad& p = polygons[i + k];
            q = Quad{std::min(q.minX, p.minX), std::max(q.maxX, p.maxX), std::min(q.minY, p.minY),
                     std::max(q.maxY, p.maxY)};
        }
        quads.push_back(q);
    }
    return quads;
}

}  // namespace fetest
