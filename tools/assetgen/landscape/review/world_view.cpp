// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/review/world_view.h"

#include <vector>

#include <GL/gl.h>

#include "assets/texture.h"
#include "kit/picture_check.h"
#include "worlds/flat_layer.h"

namespace gen {

// Every load runs even after a fault has been noted, so the constructor always finishes; a caller
// learns of a missing picture only by asking fault().
WorldView::WorldView(const std::string& data, const WorldPlan& plan) {
    const bool town = plan.kind == WorldKind::Town;
    const std::string dir = data + "/maps/" + plan.name;
    const std::string detail = data + (plan.kind == WorldKind::Wind ? "/maps/sand.tga" : "/maps/rock.tga");
    // The first fault found stays: with both the heightmap and the colour map gone, only the
    // heightmap is named.
    for (const std::string& path : {dir + "/heightmap.bmp", dir + "/texture.tga", detail}) {
        const std::string missing = fileFault(path);
        if (!missing.empty() && fault_.empty()) fault_ = path + " " + missing;
    }
    terrain_.loadHeightmap((dir + "/heightmap.bmp").c_str(), 128, 128);
    terrain_.loadBaseTexture((dir + "/texture.tga").c_str());
    terrain_.loadDetailTexture(detail.c_str());
    // A file that is there but read as nothing (a path whose first dot is in
    // a folder's name has no picture extension) leaves the ground white.
    if (fault_.empty() && (!terrain_.baseTexture || terrain_.baseTexture->width <= 0))
        fault_ = dir + "/texture.tga was not read as a picture";
    if (fault_.empty() && (!terrain_.detailTexture || terrain_.detailTexture->width <= 0))
        fault_ = detail + " was not read as a picture";
    terrain_.setScale(plan.scaleX, plan.scaleY, plan.scaleZ);
    for (int i = 0; i < 3; ++i) terrain_.fogColor[i] = plan.fog[i];
    terrain_.fogColor[3] = 1.0f;
    terrain_.viewDistance = town ? 150.0f : 300.0f;
    // Other worlds leave here with layer_ still null, so a step added below would run for water
    // and fire only.
    if (plan.kind != WorldKind::Water && plan.kind != WorldKind::Fire) return;
    layer_ = FlatLayer::load(
        (data + (plan.kind == WorldKind::Water ? "/textures/water.tga" : "/textures/fire.tga")).c_str());
}

// Also reached with a null layer_, in the worlds that have no layer.
WorldView::~WorldView() { FlatLayer::release(layer_); }

RgbImage WorldView::draw(Camera& camera, int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    Camera::loadProjection();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    // Clearing to the fog's own colour lets ground that has faded into the fog merge with the
    // empty background.
    glClearColor(terrain_.fogColor[0], terrain_.fogColor[1], terrain_.fogColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.apply();
    terrain_.applyFog();
    terrain_.renderTree(&camera);
    // The level's own layer drawing, with the blend the game sets up.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The layer comes after the terrain because its blend mixes with the ground colours already in
    // the buffer.
    if (layer_ && layer_->pixels)
        FlatLayer::draw(*layer_, terrain_.radius, 30.0f, camera.eye.x, camera.eye.z, terrain_.viewDistance);
    // Fog is GL state that outlives this call, so it is switched off again before returning.
    glDisable(GL_FOG);
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // GL hands rows over from the bottom up, while the image starts at the top: at height
            // 480, y = 0 reads row 479.
            const unsigned char* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            out.set(x, y, p[0], p[1], p[2]);
        }
    return out;
}

}  // namespace gen
