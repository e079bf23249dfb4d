// SPDX-License-Identifier: GPL-3.0-or-later
// The shader renderer against the fixed-function one, through the renderer
// interface: each case draws the same small scene once with gl1 and once
// with gles2, each on a fresh offscreen context, and the two frames must
// agree within 8 levels on all but 0.5 % of the pixels (and show something).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "render/backends.h"
#include "render/gles2/gles2_renderer.h"
#include "render/vertex_list.h"
#include "support/gl_test.h"

namespace {

// Three tests over the shader renderer. The first runs each entry of a scene table through
// frame(), which makes a context, installs the named renderer, draws the scene, reads the pixels
// back and lets both go, and then compares the two pictures. The scenes reach the renderer both
// through their argument and through vertex lists, which are given no renderer and so rely on the
// installed one. The other two tests build the shader renderer directly and never install it: one
// releases its objects once the context is gone, the other starts it with no GL functions to be
// found.
constexpr int kSize = 64;

// A 16 x 16 RGBA picture: a ring of opaque colour, clear elsewhere.
std::vector<std::uint8_t> ringPicture() {
    std::vector<std::uint8_t> p(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows lie one after another, four bytes a texel, so (x, y) starts at byte (y * 16 +
            // x) * 4.
            std::uint8_t* q = &p[static_cast<std::size_t>(y * 16 + x) * 4];
            const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
            q[0] = static_cast<std::uint8_t>(x * 16), q[1] = static_cast<std::uint8_t>(y * 16), q[2] = 200;
            // d is the squared distance from (8, 8), so the ring holds the texels more than 3 and
            // less than 7 away. (12, 8) gives 16 and is opaque; (11, 8) gives 9 and is clear.
            q[3] = d > 9 && d < 49 ? 255 : 0;
        }
    }
    return p;
}

// A square from (x0, y0) to (x1, y1) at depth z, its corners' coordinates
// covering the picture.
void square(render::VertexList& list, float x0, float y0, float x1, float y1, float z) {
    // The corners run counter-clockwise as long as x0 < x1 and y0 < y1. Each coordinate is given
    // before the vertex it belongs to.
    list.coord(0, 0), list.vertex(x0, y0, z);
    list.coord(1, 0), list.vertex(x1, y0, z);
    list.coord(1, 1), list.vertex(x1, y1, z);
    list.coord(0, 1), list.vertex(x0, y1, z);
}

using Scene = std::function<void(render::Renderer&)>;

// A scene is run once for each renderer, so it has to create its textures and glyphs inside the
// call and delete them there; an id from one run means nothing to the next. The name only labels
// failures.
struct Case {
    const char* name;
    Scene draw;
};

// Sets the view the scenes share. The frustum is 0.5 to each side at distance 1, so at distance 2,
// where z = 0 ends up, it spans -1 to 1 in x and y. An edge at x = -0.8 therefore falls at (-0.8 +
// 1) * 32 = 6.4 pixels from the left.
void background(render::Renderer& r) {
    // DrawsWhatGl1Draws recognises untouched pixels by this colour in bytes, so its clear values
    // must change along with it.
    r.setClearColour(0.2f, 0.3f, 0.4f, 1.0f);
    r.clear();
    r.setFrustum(-0.5, 0.5, -0.5, 0.5, 1.0, 10.0);
    r.loadIdentity();
    r.translate(0.0f, 0.0f, -2.0f);
}

const Case kCases[] = {
    {"alpha-tested picture blended by its alpha",
     [](render::Renderer& r) {
         background(r);
         const std::vector<std::uint8_t> ring = ringPicture();
         const render::TextureId t =
             r.createTexture(render::TextureSettings{true, render::Filter::Nearest, render::Filter::Nearest,
                                                     render::Wrap::Clamp},
                             {ring.data(), 16, 16, render::PixelLayout::Rgba}, nullptr);
         r.setTexture(0, t);
         r.setBlend(render::Blend::Alpha);
         r.setAlphaTest(true);
         r.setColour(1.0f, 0.9f, 0.8f, 0.7f);
         render::VertexList list;
         square(list, -0.8f, -0.8f, 0.8f, 0.8f, 0.0f);
         list.draw(render::Primitive::Quads);
         r.setAlphaTest(false);
         r.setBlend(render::Blend::Off);
         // The texture is unbound before it is deleted, so no deleted name stays set on unit 0.
         r.setTexture(0, 0);
         r.deleteTexture(t);
     }},
    {"fan of vertex colours added in their alpha",
     [](render::Renderer& r) {
         background(r);
         r.setBlend(render::Blend::AlphaAdd);
         render::VertexList list;
         list.colour(1.0f, 0.5f, 0.2f, 0.8f), list.vertex(0.0f, 0.0f, 0.0f);
         // Nine rim points make eight triangles round the centre. The last lies at 8 * 0.7 = 5.6
         // radians, short of a full turn, so the fan stays open by about 0.68. Alpha grows along
         // the rim from 0 to 0.8.
         for (int i = 0; i <= 8; ++i) {
             list.colour(0.1f * i, 0.2f, 1.0f - 0.1f * i, 0.1f * i);
             list.vertex(0.8f * std::cos(i * 0.7f), 0.8f * std::sin(i * 0.7f), 0.0f);
         }
         list.draw(render::Primitive::TriangleFan);
         r.setBlend(render::Blend::Off);
     }},
    {"colour above 1 over a picture, and a picture without an image",
     [](render::Renderer& r) {
         background(r);
         // A colour above 1 is taken as 1: the picture shows as it is.
         const std::vector<std::uint8_t> ring = ringPicture();
         const render::TextureId picture =
             r.createTexture(render::TextureSettings{false, render::Filter::Linear, render::Filter::Linear,
                                                     render::Wrap::Repeat},
                             {ring.data(), 16, 16, render::PixelLayout::Rgba}, nullptr);
         r.setTexture(0, picture);
         r.setColour(1.0f, 2.0f, 0.5f, 1.0f);
         render::VertexList left;
         square(left, -0.8f, -0.8f, 0.0f, 0.8f, 0.0f);
         left.draw(render::Primitive::Quads);
         // A texture name without an image draws untextured, as in GL 1.
         const render::TextureId empty = r.createTexture(render::TextureSettings{}, render::Picture{}, nullptr);
         r.setTexture(0, empty);
         render::VertexList right;
         // The colour set for the left square still holds here. The two squares meet at x = 0.
         square(right, 0.0f, -0.8f, 0.8f, 0.8f, 0.0f);
         right.draw(render::Primitive::Quads);
         r.setTexture(0, 0);
         r.deleteTexture(empty);
         r.deleteTexture(picture);
     }},
    {"culling, depth and fog on a strip, state put back",
     [](render::Renderer& r) {
         background(r);
         r.setDepthTest(true);
         render::Fog fog;
         fog.on = true;
         fog.colour[0] = 0.9f, fog.colour[1] = 0.8f, fog.colour[2] = 0.7f, fog.colour[3] = 1.0f;
         // The strip's corners at z = 0.5 are 1.5 from the eye plane and those at z = -1 are 3.0
         // from it, so linear fog runs over it from none to full.
         fog.start = 1.5f, fog.end = 3.0f;
         r.setFog(fog);
         // Saved after depth and fog are set but before culling, which decides what restoreState()
         // brings back below.
         r.saveState();
         r.setCulling(true);
         r.setColour(0.2f, 1.0f, 0.3f, 1.0f);
         render::VertexList strip;  // its second triangle turns clockwise: culled
         strip.vertex(-0.8f, -0.8f, 0.5f), strip.vertex(0.8f, -0.8f, -1.0f);
         strip.vertex(-0.8f, 0.8f, 0.5f), strip.vertex(0.8f, 0.8f, -1.0f);
         strip.draw(render::Primitive::TriangleStrip);
         r.restoreState();  // culling off again, fog and depth still on
         r.setColour(1.0f, 0.2f, 0.2f, 1.0f);
         render::VertexList back;
         // This flat triangle cuts through the sloping strip's plane. The strip falls from z = 0.5
         // at x = -0.8 to -1 at x = 0.8 and passes -0.4 at x = 0.16, so depth decides which of
         // them is in front on each side of that line.
         back.vertex(0.3f, 0.8f, -0.4f), back.vertex(-0.6f, -0.5f, -0.4f), back.vertex(0.6f, -0.5f, -0.4f);
         back.draw(render::Primitive::Triangles);
         r.setFog(render::Fog());
         r.setDepthTest(false);
     }},
    {"indexed triangles whose corners lie further apart than 16-bit indices reach",
     [](render::Renderer& r) {
         background(r);
         std::vector<float> positions(70000 * 3, 0.0f), colours(70000 * 4, 1.0f);
         const float corners[6][3] = {{-0.8f, -0.8f, 0}, {0.0f, -0.8f, 0}, {-0.8f, 0.6f, 0},
                                      {0.1f, -0.5f, 0},  {0.8f, -0.5f, 0}, {0.4f, 0.8f, 0}};
         // The last three exceed 65535, the largest 16-bit index. Cut to 16 bits, 69997 would
         // become 4461, a vertex left at the origin, and the second triangle would vanish.
         const std::uint32_t at[6] = {0, 1, 2, 69997, 69998, 69999};
         for (int k = 0; k < 6; ++k) {
             for (int c = 0; c < 3; ++c) positions[at[k] * 3 + c] = corners[k][c];
             // Only red and green change; blue and alpha keep the 1.0 they were filled with.
             // Corner 5 gets red 1.0 and green 0.5.
             colours[at[k] * 4] = 0.2f * k, colours[at[k] * 4 + 1] = 1.0f - 0.1f * k;
         }
         render::Vertices v;
         // The struct holds plain pointers, so both vectors have to outlive the draw call.
         v.count = 70000, v.positions = positions.data(), v.colours = colours.data();
         r.drawIndexed(v, at, 6);
     }},
    {"a line of glyphs",
     [](render::Renderer& r) {
         background(r);
         std::vector<std::uint8_t> sheet(32 * 16 * 4);
         for (std::size_t i = 0; i < sheet.size(); i += 4) {
             const int x = static_cast<int>(i / 4) % 32, y = static_cast<int>(i / 4) / 32;
             sheet[i] = static_cast<std::uint8_t>(x * 8), sheet[i + 1] = static_cast<std::uint8_t>(y * 16);
             // Every third diagonal of texels is clear, which gives the alpha test holes to cut in
             // each glyph.
             sheet[i + 2] = 255, sheet[i + 3] = (x + y) % 3 == 0 ? 0 : 255;
         }
         const render::TextureId t =
             r.createTexture(render::TextureSettings{true, render::Filter::Nearest, render::Filter::Nearest,
                                                     render::Wrap::Repeat},
                             {sheet.data(), 32, 16, render::PixelLayout::Rgba}, nullptr);
         render::GlyphSheet cells;
         // Four columns by two rows over 32 x 16 texels make cells of 8 x 8. Counting from 65,
         // they stand for 'A' to 'H', so 'H' in the text below is the last cell.
         cells.columns = 4, cells.rows = 2, cells.firstCode = 65, cells.advance = 0.8f;
         const render::GlyphSetId glyphs = r.createGlyphs(cells);
         r.setTexture(0, t);
         r.setAlphaTest(true);
         r.translate(-0.9f, -0.2f, 0.0f);
         // Scaling after the translation leaves the offset of -0.9 unscaled. An advance of 0.8
         // then becomes a step of 0.8 * 0.35 = 0.28.
         r.scale(0.35f, 0.5f, 1.0f);
         const unsigned char codes[] = {'A', 'C', 'H', 'E', 'B'};
         r.drawGlyphs(glyphs, codes, 5);
         r.setAlphaTest(false);
         r.setTexture(0, 0);
         r.deleteGlyphs(glyphs);
         r.deleteTexture(t);
     }},
};

class Gles2RendererTest : public vxtest::HeadlessTest {
protected:
    void TearDown() override {
        // Drops whatever renderer is still installed before the base class tears down its own
        // part.
        render::Renderer::install(nullptr);
        HeadlessTest::TearDown();
    }
    // The scene drawn by the named renderer on a context of its own.
    std::vector<std::uint8_t> frame(const char* name, const Scene& scene) {
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. A failure is recorded and the function runs on.
        EXPECT_TRUE(backend.makeOffscreenContext(kSize, kSize));
        std::string why;
        render::Renderer::install(render::makeRenderer(name, why));
        render::Renderer& r = render::Renderer::current();
        // Guards the comparison itself: if another backend came back under this request, a
        // renderer could be compared with itself and pass.
        EXPECT_EQ(std::string(r.name()), name) << why;
        r.writeBaseline();
        r.setViewport(0, 0, kSize, kSize);
        scene(r);
        std::vector<std::uint8_t> rgba(kSize * kSize * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The pixels must be read while the context is still there, so this comes before its
        // release.
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        backend.releaseOffscreenContext();
        render::Renderer::install(nullptr);
        return rgba;
    }
};

TEST_F(Gles2RendererTest, DrawsWhatGl1Draws) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> fixed = frame("gl1", c.draw);
        const std::vector<std::uint8_t> shaded = frame("gles2", c.draw);
        long apart = 0, drawn = 0;
        // Steps by whole pixels. Alpha is not compared, since the loop below takes only the first
        // three channels.
        for (std::size_t i = 0; i < fixed.size(); i += 4) {
            bool far = false, background = true;
            for (int k = 0; k < 3; ++k) {
                far = far || std::abs(int(fixed[i + k]) - int(shaded[i + k])) > 8;
                // The colour set by background() in bytes: 0.2, 0.3 and 0.4 times 255 are 51, 76.5
                // and 102. The tolerance of 2 takes in either rounding of 76.5.
                const int clear[3] = {51, 77, 102};
                background = background && std::abs(int(shaded[i + k]) - clear[k]) <= 2;
            }
            apart += far ? 1 : 0;
            drawn += background ? 0 : 1;
        }
        // In whole numbers, 4096 / 200 lets 20 pixels differ, and 4096 / 20 below asks for at
        // least 205 drawn ones. The second check keeps two empty frames from passing as equal.
        EXPECT_LE(apart, kSize * kSize / 200);
        EXPECT_GT(drawn, kSize * kSize / 20);
    }
}

// The window's context goes before the Game lets go of its textures and
// models: those late releases, and the renderer's own, do nothing.
TEST_F(Gles2RendererTest, ReleasesAfterTheContextAreHarmless) {
    ModelVertex vertices[3];
    ModelTriangle triangle;
    for (int c = 0; c < 3; ++c) {
        vertices[c].position[0] = c == 1 ? 1.0f : 0.0f, vertices[c].position[1] = c == 2 ? 1.0f : 0.0f;
        triangle.vertexIndices[c] = c;
    }
    ModelMesh mesh;
    mesh.numTriangles = 1;
    mesh.triangleIndices.reset(new int[1]{0});
    render::ModelShape shape;
    shape.vertices = vertices, shape.numVertices = 3, shape.triangles = &triangle, shape.numTriangles = 1;
    shape.meshes = &mesh, shape.numMeshes = 1;
    // One x, y, z for each vertex, the same corners as the positions given above.
    const float bind[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

    // Built while no context exists yet; its first call that needs one, writeBaseline(), comes
    // after the context is made.
    auto r = std::make_unique<gles2::Gles2Renderer>(platform::glProcAddress);
    ASSERT_TRUE(backend.makeOffscreenContext(kSize, kSize));
    r->writeBaseline();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    const render::TextureId t =
        r->createTexture(render::TextureSettings{}, {white, 1, 1, render::PixelLayout::Rgba}, nullptr);
    std::shared_ptr<render::ModelCache> model = r->prepareModel(shape, bind);
    r->setFrustum(-1, 1, -1, 1, 1, 10);
    r->translate(0, 0, -3);
    // Drawn once so that the model has been used in the live context before that goes. At z = -3
    // it lies between the near plane at 1 and the far plane at 10.
    r->drawModel(*model, shape, render::ModelPose{});
    backend.releaseOffscreenContext();
    // The test does not tell the renderer about the release; it has to find out by itself.
    EXPECT_FALSE(r->hasContext());
    r->deleteTexture(t);
    // The model goes before the renderer that prepared it, and both go after the context.
    model.reset();
    r.reset();
}

// Without its GL 2 entry points the backend says why and draws nothing.
TEST_F(Gles2RendererTest, MissingEntryPointsAreReported) {
    // This lookup finds no function at all, whatever name it is asked for.
    gles2::Gles2Renderer r([](const char*) -> void* { return nullptr; });
    ASSERT_TRUE(backend.makeOffscreenContext(kSize, kSize));
    r.writeBaseline();
    // The error has to name a missing function, not merely be non-empty.
    EXPECT_NE(r.error().find("glCreateShader"), std::string::npos) << r.error();
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    render::Vertices v;
    v.count = 3, v.positions = corners;
    r.draw(render::Primitive::Triangles, v);  // nothing drawn, and no call through a missing entry point
    backend.releaseOffscreenContext();
}

}  // namespace
