// SPDX-License-Identifier: GPL-3.0-or-later
// Review of the front end: the Menu's screens drawn by the game's own code
// on the headless backend with fixed steps, over a world where the game
// shows one (the earth terrain with the wizard), written as PNG files.
//   title_strip.png     the title at 0.5, 2, 4, 6, 8, 9.5 and 11 s, and one
//                       frame after a click at 3 s (left to right, top to bottom)
//   title_<w>x<h>.png   the title's end state on three window shapes
//   play, loading, cinematic, death, pause, pause_pressed, pause_wide,
//   credits_strip (2, 12, E + 1.5 and E + 3 s)
// Usage: vx_frontend_review OUT_DIR (run in the folder that holds data/).
#include <GL/gl.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/wizard.h"
#include "assets/font.h"
#include "audio/sound_system.h"
#include "frontend/menu.h"
#include "kit/image_writer.h"
#include "kit/picture_check.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "scene/terrain.h"

namespace {

// A world behind the front end, as a level would draw it.
class World {
public:
    World() {
        // Heightmap and scale are set before the first heightAt, since the camera's target is
        // placed 10 above the ground found there.
        terrain.loadHeightmap("data/maps/earth/heightmap.bmp", 128, 128);
        terrain.loadBaseTexture("data/maps/earth/texture.tga");
        terrain.loadDetailTexture("data/maps/rock.tga");
        terrain.setScale(10.0f, 0.3f, 10.0f);
        terrain.viewDistance = 300.0f;
        camera.target = Vector3(250.0f, terrain.heightAt(250.0f, 200.0f) + 10.0f, 200.0f);
        camera.yaw = 200.0f;
        camera.pitch = 20.0f;
        camera.distance = 70.0f;
        camera.update();
    }
    void draw(Wizard& wizard) {
        glClearColor(0.45f, 0.55f, 0.7f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glLoadIdentity();
        camera.apply();
        terrain.render(&camera);
        // Stands the wizard on the ground below the camera's target, lifted by its radius, afresh
        // at each draw.
        wizard.position = Vector3(250.0f, terrain.heightAt(250.0f, 200.0f) + wizard.radius, 200.0f);
        wizard.render(&camera);
        glLoadIdentity();
    }
    Terrain terrain;
    Camera camera;
};

class Review {
public:
    Review(platform::HeadlessBackend& backend, int width, int height) : backend(backend), width(width), height(height) {
        // The context comes before all else: the GL calls and the loading of textures below need
        // it current.
        backend.makeOffscreenContext(width, height);
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        Camera::loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        sound.init(nullptr);
        wizard = std::make_unique<Wizard>();
        world = std::make_unique<World>();
        menu = std::make_unique<Menu>(&sound);
        menu->setWizard(wizard.get());
    }
    ~Review() {
        // The menu holds pointers to the sound system and the wizard, so it goes first. The
        // explicit resets matter: left to the members' own destruction, these objects would
        // outlive the context released at the end of this body.
        menu.reset();
        world.reset();
        wizard.reset();
        sound.shutdown();
        backend.releaseOffscreenContext();
    }

    // Sets the mode up and runs frames of 0.1 s until the screen clock is at t.
    void show(int mode, float t) {
        wizard->mode = mode;
        // A frame of no length lets the menu take up the new mode, so that advance reads the clock
        // of this screen and not of the last one.
        frame(0.0f);
        advance(t);
    }
    // Stops half a step early, so that rounding in the added 0.1 s steps can't bring an extra
    // frame: for t = 0.5 from a clock of 0, the loop still runs at 0.4 and ends at about 0.5,
    // after five frames. It can't go back: a clock already past t runs nothing.
    void advance(float t) {
        while (menu->screenTime < t - 0.05f) frame(0.1f);
    }
    void frame(float dt) {
        const int mode = wizard->mode;
        // Title, credits and loading stand on black; in other modes the world clears the buffers
        // and is drawn first, with the menu over it.
        const bool worldShown = mode != MODE_TITLE && mode != MODE_CREDITS && mode != MODE_LOADING;
        if (worldShown) {
            world->draw(*wizard);
        } else {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        menu->frame(dt);
    }
    // A caption in the top-left corner, in the game's font.
    void caption(const std::string& text) {
        // Drawn over the finished frame, so it belongs between frame and picture. With the depth
        // test on, depths the frame left could hide the text.
        glDisable(GL_DEPTH_TEST);
        glPushMatrix();
        glLoadIdentity();
        // At a depth of 1 the window spans -1 to 1 across and -0.75 to 0.75 up, which puts this
        // point just inside the corner.
        glTranslatef(-0.96f, 0.69f, -1.0f);
        glColor4f(1.0f, 1.0f, 0.3f, 1.0f);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        menu->font->setCentered(0);
        menu->font->print(static_cast<float>(text.size()) * 0.04f, 0.08f, text.c_str());
        glPopMatrix();
        glEnable(GL_DEPTH_TEST);
    }
    gen::RgbImage picture() {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        gen::RgbImage image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // GL hands rows over from the bottom up and the image starts at the top: with a
                // height of 480, y = 0 reads row 479.
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
                image.set(x, y, p[0], p[1], p[2]);
            }
        return image;
    }

    platform::HeadlessBackend& backend;
    int width, height;
    SoundSystem sound;
    std::unique_ptr<Wizard> wizard;
    std::unique_ptr<World> world;
    std::unique_ptr<Menu> menu;
};

// Pictures side by side, `columns` a row, each shrunk by `shrink`, with a
// thin grey gap between them.
gen::RgbImage strip(const std::vector<gen::RgbImage>& pictures, int columns, int shrink) {
    // The first picture sets the size for all, so the list must not be empty and the others must
    // be at least as large.
    const int w = pictures[0].width / shrink, h = pictures[0].height / shrink, gap = 4;
    // Rounds up, so a partly filled last row still counts: 8 pictures in 4 columns give 11 / 4 =
    // 2, and 9 would give 3.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    gen::RgbImage out(columns * w + (columns - 1) * gap, rows * h + (rows - 1) * gap, 90, 90, 90);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // With 4 columns and cells of 320 x 240, i = 5 lands in column 1, row 1, at (324, 244).
        const int ox = static_cast<int>(i) % columns * (w + gap), oy = static_cast<int>(i) / columns * (h + gap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sum[3] = {0, 0, 0};
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        const std::uint8_t* p = pictures[i].at(x * shrink + dx, y * shrink + dy);
                        for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    }
                const int n = shrink * shrink;
                out.set(ox + x, oy + y, static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                        static_cast<std::uint8_t>(sum[2] / n));
            }
    }
    return out;
}

// Writes a picture; false when it is not written, or (unless it is one
// colour by design, as the darkening over the plain backdrop) black, white or flat.
bool save(const std::string& dir, const std::string& name, const gen::RgbImage& image, bool plain = false) {
    const std::string path = dir + "/" + name;
    const bool shows = plain || gen::checkPicture(path, image);
    if (!gen::writePng(path, image) || !gen::checkFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return shows;
}

bool titleAndScreens(platform::HeadlessBackend& backend, const std::string& dir) {
    Review r(backend, 640, 480);
    bool ok = true;
    std::vector<gen::RgbImage> title;
    r.menu->setCursor(0.1f, 0.08f);
    for (float t : {0.5f, 2.0f, 4.0f, 6.0f, 8.0f, 9.5f, 11.0f}) {
        r.show(MODE_PLAY, 0.0f);
        r.show(MODE_TITLE, t);
        char text[32];
        std::snprintf(text, sizeof text, "%g s", t);
        r.caption(text);
        title.push_back(r.picture());
    }
    r.show(MODE_PLAY, 0.0f);
    r.show(MODE_TITLE, 3.0f);
    r.menu->mouseDown(0.6f, 0.5f, false);
    r.menu->mouseUp(0.6f, 0.5f, false);
    r.frame(0.1f);
    r.caption("click at 3 s");
    title.push_back(r.picture());
    ok &= save(dir, "title_strip.png", strip(title, 4, 2));

    r.wizard->health = 600;
    r.menu->setCursor(0.3f, 0.2f);
    r.show(MODE_PLAY, 1.0f);
    ok &= save(dir, "play.png", r.picture());
    r.show(MODE_LOADING, 1.0f);
    ok &= save(dir, "loading.png", r.picture());
    r.show(MODE_CINEMATIC, 2.0f);
    ok &= save(dir, "cinematic.png", r.picture());
    r.show(MODE_DEATH, 1.5f);
    ok &= save(dir, "death.png", r.picture(), true);
    r.menu->setCursor(0.12f, 0.12f);
    r.show(MODE_PAUSE, 3.5f);
    ok &= save(dir, "pause.png", r.picture());
    r.menu->mouseDown(0.12f, 0.12f, false);
    r.frame(0.1f);
    ok &= save(dir, "pause_pressed.png", r.picture());
    r.menu->mouseUp(0.6f, 0.6f, false);

    std::vector<gen::RgbImage> credits;
    const float end = r.menu->creditsEnd;
    for (float t : {2.0f, 12.0f, end + 1.5f, end + 3.0f}) {
        r.show(MODE_PLAY, 0.0f);
        r.show(MODE_CREDITS, t);
        char text[32];
        std::snprintf(text, sizeof text, "%g s", t);
        r.caption(text);
        credits.push_back(r.picture());
    }
    ok &= save(dir, "credits_strip.png", strip(credits, 2, 1));
    platform::Message m;
    while (platform::peekMessage(&m)) platform::getMessage(&m);  // the roll's quit
    return ok;
}

bool shapes(platform::HeadlessBackend& backend, const std::string& dir) {
    bool ok = true;
    // Each shape gets a Review of its own, as the context's size is set when it is made; the
    // previous one is torn down at the end of its pass.
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1280, 480}}) {
        Review r(backend, w, h);
        r.menu->setCursor(0.1f, 0.08f);
        r.show(MODE_TITLE, 11.0f);
        ok &= save(dir, "title_" + std::to_string(w) + "x" + std::to_string(h) + ".png", r.picture());
        if (w == 1280) {
            r.show(MODE_PAUSE, 3.5f);
            ok &= save(dir, "pause_wide.png", r.picture());
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    gen::makeDirs(dir);
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    // Each Review ends inside these calls, so its context is released before the platform shuts
    // down. If the first call fails, the second isn't run.
    bool ok = titleAndScreens(backend, dir) && shapes(backend, dir);
    platform::shutdown();
    platform::setBackend(nullptr);
    return ok ? 0 : 1;
}
