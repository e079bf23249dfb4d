// SPDX-License-Identifier: GPL-3.0-or-later
// The generated landscapes through the game's own readers and terrain: every
// picture loads as the 24-bit image the terrain uploads, the terrain's
// steepness agrees cell for cell with the walk check of the other tests, and
// the drawn ground at the wizard's start shows the colour map's texel there.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "assets/texture.h"
#include "landscape_fixture.h"
#include "math/camera.h"
#include "scene/terrain.h"
#include "support/gl_test.h"

namespace {

using namespace landscape_test;

class GameTerrain : public vxtest::GLTest {
protected:
    GameTerrain() : GLTest(160, 120) {}

    // Builds the terrain as a level does.
    void load(Terrain& t, const World& w) {
        const std::string dir = kData + "/maps/" + w.name;
        t.loadHeightmap((dir + "/heightmap.bmp").c_str(), 128, 128);
        t.loadBaseTexture((dir + "/texture.tga").c_str());
        t.loadDetailTexture((kData + (std::string(w.name) == "wind" ? "/maps/sand.tga" : "/maps/rock.tga")).c_str());
        t.setScale(w.sx, w.sy, w.sz);
    }
};

TEST_F(GameTerrain, EveryPictureLoadsAsTheTwentyFourBitImageTheTerrainUploads) {
    struct Case {
        std::string path;
        int size;
        int kind;
    };
    std::vector<Case> cases;
    for (const auto& w : worlds()) {
        cases.push_back({std::string("maps/") + w.name + "/heightmap.bmp", 128, Texture::SOURCE_BMP});
        cases.push_back({std::string("maps/") + w.name + "/texture.tga", 512, Texture::SOURCE_TGA});
    }
    for (const char* p : {"maps/rock.tga", "maps/sand.tga", "textures/water.tga", "textures/fire.tga"})
        cases.push_back({p, 256, Texture::SOURCE_TGA});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Texture t;
        t.load((kData + "/" + c.path).c_str());
        ASSERT_NE(t.pixels, nullptr);
        EXPECT_EQ(t.width, c.size);
        EXPECT_EQ(t.height, c.size);
        EXPECT_EQ(t.sourceKind, c.kind);
        if (c.kind == Texture::SOURCE_TGA) {
            EXPECT_EQ(t.bitsPerPixel, 24);
        }
    }
}

TEST_F(GameTerrain, SteepnessAgreesWithTheWalkCheckInEveryCell) {
    for (const auto& w : worlds()) {
        SCOPED_TRACE(w.name);
        Terrain t;
        load(t, w);
        const Heights m = loadHeights(kData + "/maps/" + w.name + "/heightmap.bmp");
        ASSERT_EQ(m.width, 128);
        const Ground g{m, w.sx, w.sy, w.sz};
        int differ = 0;
        for (int z = 0; z < 128; ++z)
            for (int x = 0; x < 128; ++x) {
                const float px = (x + 0.5f) * w.sx, pz = (z + 0.5f) * w.sz;
                differ += t.slopeAt(px, pz) == g.slopeAt(px, pz) && t.heightAt(px, pz) == g.heightAt(px, pz) ? 0 : 1;
            }
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(GameTerrain, GroundDrawnAtTheStartShowsTheColourMapThere) {
    for (const auto& w : worlds()) {
        SCOPED_TRACE(w.name);
        Terrain t;
        load(t, w);
        glMatrixMode(GL_PROJECTION);
        Camera::loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Camera camera;
        camera.pitch = 60;
        camera.distance = 20;
        camera.target = Vector3(w.start.x, t.heightAt(w.start.x, w.start.z), w.start.z);
        camera.update();
        camera.apply();
        t.render(&camera);
        glFinish();
        const auto seen = pixel(80, 60);  // the middle of the view: the start itself
        const Tga map = loadTga(kData + "/maps/" + w.name + "/texture.tga");
        ASSERT_EQ(map.width, 512);
        const unsigned char* texel = texelOnGrid(map, w.start.x / w.sx, w.start.z / w.sz);
        // The detail map multiplies by about 0.85 on average, and varies around that.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], texel[k] * 0.85, 40) << "channel " << k;
        glDisable(GL_DEPTH_TEST);
    }
}

}  // namespace
