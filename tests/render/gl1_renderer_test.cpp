// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function renderer: what its state calls leave in GL, and what
// its draws put on the screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "render/gl1/gl1_renderer.h"
#include "render/vertex_list.h"
#include "support/gl_test.h"

namespace {

constexpr GLenum kActiveTexture = 0x84E0;  // GL_ACTIVE_TEXTURE
constexpr GLenum kUnit0 = 0x84C0;

class Gl1RendererTest : public vxtest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        r.writeBaseline();
    }
    render::Gl1Renderer r;
};

// Unit 1 is reached through the active unit: whatever was set on it, unit 0
// is the active one afterwards, so later binds (an upload) land on unit 0.
TEST_F(Gl1RendererTest, TheSecondUnitIsSetWithoutLeavingItActive) {
    ASSERT_TRUE(r.hasSecondUnit());
    const unsigned picture[] = {0xffffffffu};
    render::Picture p{reinterpret_cast<const std::uint8_t*>(picture), 1, 1, render::PixelLayout::Rgba};
    const render::TextureId t = r.createTexture(render::TextureSettings{}, p, nullptr);
    for (render::TextureId on : {t, 0u}) {
        SCOPED_TRACE(on);
        r.setTexture(1, on);
        GLint active = 0;
        glGetIntegerv(kActiveTexture, &active);
        EXPECT_EQ(active, static_cast<GLint>(kUnit0));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));  // unit 0 untouched
    }
    r.deleteTexture(t);
}

// restoreState puts back the switches kept by saveState, nested.
TEST_F(Gl1RendererTest, RestoreStatePutsBackWhatSaveStateKept) {
    r.setBlend(render::Blend::Alpha);
    r.setDepthTest(true);
    r.saveState();
    r.setBlend(render::Blend::Off);
    r.setAlphaTest(true);
    r.setDepthTest(false);
    r.setDepthWrite(false);
    r.setCulling(true);
    r.saveState();
    r.setCulling(false);
    r.restoreState();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    r.restoreState();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_TRUE(writes);
}

// Besides the switches: the blend, alpha and depth functions, the fog, both
// texture units' switches and the clear colour.
TEST_F(Gl1RendererTest, RestoreStatePutsBackTheFunctionsFogUnitsAndClearColour) {
    ASSERT_TRUE(r.hasSecondUnit());
    const unsigned picture[] = {0xffffffffu};
    render::Picture p{reinterpret_cast<const std::uint8_t*>(picture), 1, 1, render::PixelLayout::Rgba};
    const render::TextureId t = r.createTexture(render::TextureSettings{}, p, nullptr);
    r.setTexture(0, 0);
    render::Fog fog;
    fog.on = true;
    fog.colour[1] = 0.5f;
    fog.start = 10.0f;
    fog.end = 200.0f;
    r.setFog(fog);
    r.setClearColour(0.25f, 0.5f, 0.75f, 1.0f);
    r.saveState();
    r.setBlend(render::Blend::Add);
    r.setDepthFunc(render::DepthFunc::LessEqual);
    r.setTexture(0, t);
    r.setTexture(1, t);
    r.setFog(render::Fog{true, {1, 1, 1, 1}, 1.0f, 2.0f});
    r.setClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    r.restoreState();

    auto integer = [](GLenum name) {
        GLint v = 0;
        glGetIntegerv(name, &v);
        return v;
    };
    auto four = [](GLenum name) {
        std::array<GLfloat, 4> v{};
        glGetFloatv(name, v.data());
        return v;
    };
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(integer(GL_DEPTH_FUNC), GL_LESS);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_FLOAT_EQ(four(GL_FOG_START)[0], 10.0f);
    EXPECT_FLOAT_EQ(four(GL_FOG_END)[0], 200.0f);
    EXPECT_EQ(four(GL_FOG_COLOR), (std::array<GLfloat, 4>{0.0f, 0.5f, 0.0f, 0.0f}));
    EXPECT_EQ(four(GL_COLOR_CLEAR_VALUE), (std::array<GLfloat, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(kUnit0 + 1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    glActiveTexture(kUnit0);
    EXPECT_EQ(integer(kActiveTexture), static_cast<GLint>(kUnit0));
}

// A quad list draws each quad whole, in each corner's colour; corners given
// before the list's first colour make it draw in the current colour instead
// of reading past the colours.
TEST_F(Gl1RendererTest, QuadsOfAVertexListFillTheirRectangles) {
    render::Renderer::install(std::make_unique<render::Gl1Renderer>());
    r.setClearColour(0, 0, 0, 1);
    r.clear();
    render::VertexList left;
    left.colour(1, 0, 0, 1);
    left.vertex(-1, -1, 0), left.vertex(0, -1, 0), left.vertex(0, 1, 0), left.vertex(-1, 1, 0);
    left.draw(render::Primitive::Quads);
    render::VertexList right;
    right.vertex(0, -1, 0);
    right.colour(0, 1, 0, 1);
    right.vertex(1, -1, 0), right.vertex(1, 1, 0), right.vertex(0, 1, 0);
    r.setColour(0, 0, 1, 1);
    right.draw(render::Primitive::Quads);
    glFinish();
    EXPECT_EQ(pixel(5, 5), (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(width_ - 5, height_ - 5), (std::vector<std::uint8_t>{0, 0, 255, 255}));
    render::Renderer::install(nullptr);
}

}  // namespace
