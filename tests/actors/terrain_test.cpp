// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/terrain.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/texture.h"
#include "fixtures.h"
#include "math/camera.h"
#include "platform/platform.h"
#include "render/gl1/gl1_renderer.h"
#include "render/quality_preset.h"
#include "support/gl_test.h"

using actorstest::writeHeightmap;

namespace {

class TerrainTest : public vxtest::GLTest {
protected:
    TerrainTest() : vxtest::GLTest(64, 64) {}
};

// 8 x 8 samples: 0 everywhere but a white pixel at column 1, row 2, red 10
// at column 5, row 0 and a ramp along the last column and the last row.
int sample(int x, int z) {
    if (x == 1 && z == 2) return 255;
    if (x == 5 && z == 0) return 10;
    if (x == 7) return 40;
    if (z == 7) return 80;
    if (x == 0 && z == 3) return 100;
    if (x == 3 && z == 0) return 60;
    return 0;
}

}  // namespace

TEST_F(TerrainTest, ConstructorDefaults) {
    Terrain t;
    EXPECT_EQ(t.kindFlags, KIND_TERRAIN);
    EXPECT_EQ(t.gridWidth, 0);
    EXPECT_EQ(t.heights, nullptr);
    EXPECT_FLOAT_EQ(t.viewDistance, 200.0f);
    EXPECT_FLOAT_EQ(t.radius, 0.0f);
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    // Mesa offers the extension and its entry points.
    EXPECT_TRUE(t.hasMultitexture);
    EXPECT_NE(platform::glProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_NE(platform::glProcAddress("glMultiTexCoord2fARB"), nullptr);
}

TEST_F(TerrainTest, HeightsAreTheRedByteWithRowZeroAtThePictureTop) {
    Terrain t;
    t.loadHeightmap(writeHeightmap("hm8.bmp", 8, 8, sample).c_str(), 8, 8);
    ASSERT_NE(t.heights, nullptr);
    EXPECT_EQ(t.heightmapImage, nullptr);
    EXPECT_FLOAT_EQ(t.heights[2 * 8 + 1], 255.0f);
    EXPECT_FLOAT_EQ(t.heights[0 * 8 + 5], 10.0f);
    EXPECT_FLOAT_EQ(t.heights[7 * 8 + 2], 80.0f);
    t.setScale(10.0f, 0.3f, 10.0f);
    EXPECT_NEAR(t.radius, std::sqrt(80.0f * 80.0f * 2.0f), 1e-3);
    // A white pixel stands 255 x scale.y high.
    EXPECT_NEAR(t.heightAt(10.0f, 20.0f), 255.0f * 0.3f, 1e-4);
}

TEST_F(TerrainTest, HeightAtInterpolatesAndWraps) {
    Terrain t;
    t.loadHeightmap(writeHeightmap("hm8.bmp", 8, 8, sample).c_str(), 8, 8);
    t.setScale(2.0f, 0.5f, 4.0f);
    struct Case {
        const char* what;
        float x, z, expected;
    };
    const Case cases[] = {
        {"on a grid point", 2.0f, 8.0f, 127.5f},
        {"halfway along x is the mean", 3.0f, 8.0f, 63.75f},
        {"halfway along z is the mean", 2.0f, 10.0f, 63.75f},
        {"a quarter along x", 2.5f, 8.0f, 127.5f * 0.75f},
        {"off the map before x = 0", -0.01f, 8.0f, 0.0f},
        {"off the map before z = 0", 2.0f, -0.01f, 0.0f},
        {"off the map beyond the last column", 16.01f, 8.0f, 0.0f},
        {"off the map beyond the last row", 2.0f, 32.01f, 0.0f},
        // Column 7 (40) blends with column 0 (100 in row 3) in the last column.
        {"last column blends with column 0", 15.0f, 12.0f, (40.0f + 100.0f) / 2.0f * 0.5f},
        // Row 7 (80) blends with row 0 (60 at column 3) in the last row.
        {"last row blends with row 0", 6.0f, 30.0f, (80.0f + 60.0f) / 2.0f * 0.5f},
        {"the far edge itself wraps to column 0", 16.0f, 12.0f, 100.0f * 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(t.heightAt(c.x, c.z), c.expected, 1e-3) << c.what;
    }
    EXPECT_EQ(t.heightAt(std::nanf(""), 1.0f), 0.0f);
}

TEST_F(TerrainTest, SlopeAtEdgesFlatAndRidge) {
    Terrain t;
    // A ridge along row 3 (height 8) on flat ground.
    t.loadHeightmap(writeHeightmap("ridge.bmp", 8, 8, [](int, int z) { return z == 3 ? 8 : 0; }).c_str(), 8, 8);
    t.setScale(2.0f, 1.0f, 4.0f);
    struct Case {
        const char* what;
        float x, z, expected;
    };
    const Case cases[] = {
        {"cell column 0", 1.0f, 9.0f, 999.0f},
        {"cell row 0", 5.0f, 3.0f, 999.0f},
        {"last cell column", 14.5f, 9.0f, 999.0f},
        {"last cell row", 5.0f, 29.0f, 999.0f},
        {"before the map", -3.0f, 9.0f, 999.0f},
        {"beyond the map", 40.0f, 9.0f, 999.0f},
        {"flat cell", 5.0f, 21.0f, 0.0f},
        {"first inner cell", 2.0f, 4.0f, 0.0f},
        {"last inner cell", 13.9f, 27.9f, 0.0f},
        // Cell (2, 3): corners a and d at 8, b and c at 0. The z sides give
        // 8 / 4 = 2, the diagonals 8 / ((2 + 4) / 2): the steepest.
        {"ridge cell uses the mean step on diagonals", 5.0f, 13.0f, 8.0f / 3.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(t.slopeAt(c.x, c.z), c.expected, 1e-4) << c.what;
    }
}

TEST_F(TerrainTest, FailedHeightmapLeavesFlatGround) {
    Terrain t;
    t.loadHeightmap(actorstest::fixturePath("missing.bmp").c_str(), 16, 16);
    EXPECT_EQ(t.gridWidth, 16);
    ASSERT_NE(t.heights, nullptr);
    t.setScale(1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(t.heightAt(5.0f, 5.0f), 0.0f);
    // A picture smaller than the grid is not read past its end.
    Terrain small;
    small.loadHeightmap(writeHeightmap("hm4.bmp", 4, 4, [](int, int) { return 50; }).c_str(), 8, 8);
    small.setScale(1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(small.heightAt(2.0f, 2.0f), 0.0f);
}

TEST_F(TerrainTest, StripWindowAroundTheEye) {
    Terrain t;
    t.loadHeightmap(writeHeightmap("flat128.bmp", 128, 128, [](int, int) { return 0; }).c_str(), 128, 128);
    t.setScale(10.0f, 0.3f, 10.0f);
    const Terrain::StripWindow w = t.stripWindow(Vector3(15.0f, 50.0f, 600.0f));
    EXPECT_EQ(w.rangeX, 21);
    EXPECT_EQ(w.rangeZ, 21);
    EXPECT_EQ(w.camX, 1);
    EXPECT_EQ(w.camZ, 60);
    EXPECT_EQ(w.forwardBegin, 0);
    EXPECT_EQ(w.forwardEnd, 22);  // columns 0 to 21
    EXPECT_EQ(w.backwardFirst, 22);
    EXPECT_EQ(w.backwardLast, 0);
    EXPECT_EQ(w.rowBegin, 39);
    EXPECT_EQ(w.rowEnd, 81);
    // Near the far corner the window stops at the grid.
    const Terrain::StripWindow far = t.stripWindow(Vector3(1275.0f, 0.0f, 1275.0f));
    EXPECT_EQ(far.forwardEnd, 128);
    EXPECT_EQ(far.backwardFirst, 127);
    EXPECT_EQ(far.rowEnd, 127);
}

TEST(TerrainExtension, ExactTokenOnly) {
    struct Case {
        const char* list;
        bool expected;
    };
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_A GL_ARB_multitexture GL_B", true},
        {"GL_A GL_ARB_multitexture", true},
        {"GL_ARB_multitexturex GL_B", false},
        {"GL_ARB_multitextur GL_B", false},
        {"XGL_ARB_multitexture", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render::Gl1Renderer::hasExtensionToken(c.list, "GL_ARB_multitexture"), c.expected)
            << (c.list ? c.list : "(null)");
    }
}

namespace {

// Selects a texture unit with GL's own entry point.
void activeTexture(GLenum unit) {
    typedef void(APIENTRY * ActiveTextureProc)(GLenum);
    reinterpret_cast<ActiveTextureProc>(platform::glProcAddress("glActiveTextureARB"))(unit);
}

// Draws an 8 x 8 flat terrain seen straight from above filling the view.
void drawFromAbove(Terrain& t) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 70.0, -70.0, 0.0, -500.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // looking down; screen y = -z
    Camera camera;
    camera.eye = Vector3(40.0f, 100.0f, 40.0f);
    t.render(&camera);
    glFinish();
}

}  // namespace

TEST_F(TerrainTest, RendersColourMapTimesDetailMapOrColourMapAlone) {
    Terrain t;
    t.loadHeightmap(writeHeightmap("flat8.bmp", 8, 8, [](int, int) { return 0; }).c_str(), 8, 8);
    t.loadBaseTexture(actorstest::writeSolidTga("base.tga", 4, 200, 40, 40).c_str());
    t.loadDetailTexture(actorstest::writeSolidTga("detail.tga", 4, 128, 128, 128).c_str());
    t.setScale(10.0f, 0.3f, 10.0f);
    ASSERT_TRUE(t.hasMultitexture);

    drawFromAbove(t);
    std::vector<std::uint8_t> p = pixel(32, 32);
    EXPECT_NEAR(p[0], 100, 3);
    EXPECT_NEAR(p[1], 20, 3);
    EXPECT_NEAR(p[2], 20, 3);
    // Both units are switched off afterwards.
    activeTexture(0x84C1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    activeTexture(0x84C0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));

    // Without multitexture only the colour map is drawn.
    t.hasMultitexture = false;
    drawFromAbove(t);
    p = pixel(32, 32);
    EXPECT_NEAR(p[0], 200, 3);
    EXPECT_NEAR(p[1], 40, 3);
    EXPECT_NEAR(p[2], 40, 3);
}

// The fast picture draws the detail map only near the eye and tints the
// ground beyond by the map's mean colour: wherever the eye stands, each
// part of the ground shows the colour the full picture gives it (with a
// solid detail map, colour map times detail map), and the GL state after
// the draw is the full picture's (both units off, colour white).
TEST_F(TerrainTest, FastGroundLooksTheSameNearAndFar) {
    struct QualityFor {
        explicit QualityFor(QualityPreset::Level l) { QualityPreset::choose(l); }
        ~QualityFor() { QualityPreset::choose(QualityPreset::FULL); }
    } fast(QualityPreset::FAST);
    Terrain t;
    t.loadHeightmap(writeHeightmap("flat8.bmp", 8, 8, [](int, int) { return 0; }).c_str(), 8, 8);
    t.loadBaseTexture(actorstest::writeSolidTga("base.tga", 4, 200, 40, 40).c_str());
    t.loadDetailTexture(actorstest::writeSolidTga("detail.tga", 4, 128, 128, 128).c_str());
    t.setScale(10.0f, 0.3f, 10.0f);
    ASSERT_TRUE(t.hasMultitexture);
    const struct {
        const char* name;
        Vector3 eye;
    } cases[] = {
        {"all ground within reach", Vector3(40.0f, 5.0f, 40.0f)},
        {"all ground beyond reach", Vector3(40.0f, 150.0f, 40.0f)},
        {"the reach ends across the map", Vector3(0.0f, 5.0f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, 70.0, -70.0, 0.0, -500.0, 500.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        Camera camera;
        camera.eye = c.eye;
        t.render(&camera);
        glFinish();
        for (const auto& [x, y] : {std::pair<int, int>{8, 56}, {32, 32}, {56, 8}}) {
            const std::vector<std::uint8_t> p = pixel(x, y);
            EXPECT_NEAR(p[0], 100, 3) << x << ", " << y;
            EXPECT_NEAR(p[1], 20, 3) << x << ", " << y;
            EXPECT_NEAR(p[2], 20, 3) << x << ", " << y;
        }
        GLfloat colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 4.0f);
        activeTexture(0x84C1);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        activeTexture(0x84C0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

// The strip's vertices are kept between draws: a new scale or a new
// heightmap must show in the next frame. From above, an 8 x 8 map at scale
// 10 fills the view; at scale 5, or as a 4 x 4 map, it covers only the
// corner nearest the origin and the far corner shows the clear colour.
TEST_F(TerrainTest, RedrawsWithTheNewScaleOrHeightmap) {
    const std::string flat8 = writeHeightmap("flat8.bmp", 8, 8, [](int, int) { return 0; });
    const std::string flat4 = writeHeightmap("flat4.bmp", 4, 4, [](int, int) { return 0; });
    struct Case {
        const char* name;
        float scale;
        const std::string* heightmap;
        int size;
        bool farCornerIsGround;
    } cases[] = {
        {"8 x 8 at scale 10", 10.0f, &flat8, 8, true},
        {"then scale 5", 5.0f, &flat8, 8, false},
        {"then scale 10 again", 10.0f, &flat8, 8, true},
        {"then a 4 x 4 map", 10.0f, &flat4, 4, false},
    };
    Terrain t;
    t.loadBaseTexture(actorstest::writeSolidTga("base.tga", 4, 200, 40, 40).c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (t.gridWidth != c.size) t.loadHeightmap(c.heightmap->c_str(), c.size, c.size);
        t.setScale(c.scale, 0.3f, c.scale);
        drawFromAbove(t);
        EXPECT_EQ(pixel(55, 9)[2] > 200, !c.farCornerIsGround);  // blue sky, or the red ground
        EXPECT_GT(pixel(8, 56)[0], 150);                         // ground near the origin
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    }
}
