#include "landscape/review/world_view.h"

#include <algorithm>
#include <vector>

#include <GL/gl.h>
#include <GL/glu.h>

namespace gen {

WorldView::WorldView(const std::string& data, const WorldPlan& plan) {
    const bool town = plan.kind == WorldKind::Town;
    const std::string dir = data + "/maps/" + plan.name;
    terrain_.loadHeightmap((dir + "/heightmap.bmp").c_str(), 128, 128);
    terrain_.loadBaseTexture((dir + "/texture.tga").c_str());
    terrain_.loadDetailTexture((data + (plan.kind == WorldKind::Wind ? "/maps/sand.tga" : "/maps/rock.tga")).c_str());
    terrain_.setScale(plan.scaleX, plan.scaleY, plan.scaleZ);
    for (int i = 0; i < 3; ++i) terrain_.fogColor[i] = plan.fog[i];
    terrain_.fogColor[3] = 1.0f;
    terrain_.viewDistance = town ? 150.0f : 300.0f;
    if (plan.kind != WorldKind::Water && plan.kind != WorldKind::Fire) return;
    // As the level makes its layer texture: linear, repeating, with mipmaps.
    layer_.load((data + (plan.kind == WorldKind::Water ? "/textures/water.tga" : "/textures/fire.tga")).c_str());
    if (!layer_.pixels) return;
    glGenTextures(1, &layer_.glName);
    glBindTexture(GL_TEXTURE_2D, layer_.glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, layer_.width, layer_.height, GL_RGB, GL_UNSIGNED_BYTE, layer_.pixels);
    hasLayer_ = true;
}

WorldView::~WorldView() { layer_.release(); }

RgbImage WorldView::draw(Camera& camera, int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 400.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glClearColor(terrain_.fogColor[0], terrain_.fogColor[1], terrain_.fogColor[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera.apply();
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, terrain_.fogColor);
    glFogf(GL_FOG_START, 0.5f * terrain_.viewDistance);
    glFogf(GL_FOG_END, 0.8f * terrain_.viewDistance);
    glFogf(GL_FOG_DENSITY, 2.0f);
    terrain_.renderTree(&camera);
    if (hasLayer_) drawLayer(camera);
    glDisable(GL_FOG);
    glFinish();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            out.set(x, y, p[0], p[1], p[2]);
        }
    return out;
}

void WorldView::drawLayer(const Camera& camera) {
    // The layer as the level lays it (height 30, repeating every 30 units, half
    // covering), but in 30-unit tiles around the eye: GL fogs per corner, and one
    // quad reaching the map's far corners comes out all fog.
    const float s = terrain_.radius, h = 30.0f, tile = 30.0f, reach = terrain_.viewDistance;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, layer_.glName);
    glColor4f(1, 1, 1, 0.5f);
    glBegin(GL_QUADS);
    const int i0 = std::max(0, static_cast<int>((camera.eye.x - reach) / tile));
    const int i1 = std::min(static_cast<int>(s / tile), static_cast<int>((camera.eye.x + reach) / tile) + 1);
    const int j0 = std::max(0, static_cast<int>((camera.eye.z - reach) / tile));
    const int j1 = std::min(static_cast<int>(s / tile), static_cast<int>((camera.eye.z + reach) / tile) + 1);
    for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
            const float x0 = i * tile, z0 = j * tile, x1 = x0 + tile, z1 = z0 + tile;
            glTexCoord2f(x0 / tile, z0 / tile), glVertex3f(x0, h, z0);
            glTexCoord2f(x1 / tile, z0 / tile), glVertex3f(x1, h, z0);
            glTexCoord2f(x1 / tile, z1 / tile), glVertex3f(x1, h, z1);
            glTexCoord2f(x0 / tile, z1 / tile), glVertex3f(x0, h, z1);
        }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

}  // namespace gen
