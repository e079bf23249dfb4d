// SPDX-License-Identifier: GPL-3.0-or-later
// The lava and water layer fogs with distance like the ground below it.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "math/camera.h"
#include "math/vector3.h"
#include "support/gl_test.h"
#include "worlds/flat_layer.h"

namespace {

class FlatLayerTest : public vxtest::GLTest {
protected:
    FlatLayerTest() : vxtest::GLTest(64, 48) {}

    // A plain red layer image.
    void SetUp() override {
        GLTest::SetUp();
        red.width = red.height = 2;
        red.sourceKind = Texture::SOURCE_TGA;
        red.bitsPerPixel = 24;
        red.pixels = new std::uint8_t[12];
        for (int i = 0; i < 12; i += 3) red.pixels[i] = 255, red.pixels[i + 1] = 0, red.pixels[i + 2] = 0;
        ASSERT_TRUE(
            (TextureUpload{false, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat}.upload(red)));
    }

    // A world's view over black ground, blue fog from 150 to 240 (view
    // distance 300), the layer at height 30.
    void drawLayer(const Vector3& eye, const Vector3& at) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        Camera::loadProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z, 0.0, 1.0, 0.0);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float fog[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fog);
        glFogf(GL_FOG_START, 150.0f);
        glFogf(GL_FOG_END, 240.0f);
        FlatLayer::draw(red, 1800.0f, 30.0f, eye.x, eye.z, 300.0f);
        glDisable(GL_FOG);
    }

    Texture red;
};

// Near the eye the layer shows its own colour at half strength; a single
// square whose corners all lie beyond the fog's end would be pure fog.
TEST_F(FlatLayerTest, NearTheEyeTheLayerShowsItsImageNotTheFog) {
    for (float at : {600.0f, 1750.0f, 20.0f}) {
        SCOPED_TRACE(at);
        drawLayer(Vector3(at, 60.0f, at + 40.0f), Vector3(at, 30.0f, at));  // 50 units away
        const std::vector<std::uint8_t> p = pixel(32, 24);
        EXPECT_NEAR(p[0], 128, 8);
        EXPECT_LT(p[2], 8);
    }
}

// Far away the layer turns into the fog's colour.
TEST_F(FlatLayerTest, BeyondTheFogsEndTheLayerIsFogColoured) {
    drawLayer(Vector3(900.0f, 230.0f, 940.0f), Vector3(900.0f, 30.0f, 790.0f));  // 250 units away
    const std::vector<std::uint8_t> p = pixel(32, 24);
    EXPECT_LT(p[0], 8);
    EXPECT_NEAR(p[2], 128, 8);
}

}  // namespace
