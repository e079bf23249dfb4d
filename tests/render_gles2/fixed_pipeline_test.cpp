// SPDX-License-Identifier: GPL-3.0-or-later
// The shader pipeline against fixed-function GL on the same OSMesa context:
// its matrices equal GL's own, every program compiles, a broken shader says
// why, and a lit, fogged mesh with two texture units, an alpha-tested and a
// blended quad come out as GL's fixed pipeline draws them.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/gles2/fixed_pipeline.h"
#include "support/gl_test.h"

namespace {

using gles2::FixedPipeline;

// Gives each test one 160 x 120 context and a pipeline initialised on it. Fixed-function GL and
// the pipeline draw into the same frame in turn; frame() copies out each result and farApart()
// compares the copies.
class PipelineTest : public vxtest::GLTest {
protected:
    PipelineTest() : GLTest(160, 120) {}
    void SetUp() override {
        // The base class goes first, because init looks up GL functions for the context. If init
        // fails, the assertion ends SetUp and the test body does not run.
        GLTest::SetUp();
        ASSERT_TRUE(pipeline.init(platform::glProcAddress)) << pipeline.error();
    }
    // Reads the current frame as four bytes a pixel, bottom row first. Call it before the next
    // clear, which wipes what was drawn.
    std::vector<std::uint8_t> frame() {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }
    // Share of the pixels whose colour differs by more than 8 in a channel.
    static double farApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        long n = 0;
        // Both frames must have the same size, as a's length also indexes b. Alpha is not
        // compared.
        for (std::size_t i = 0; i < a.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                // A difference of exactly 8 still passes: 100 against 108 is near, 100 against 109
                // is far.
                if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
                    ++n;
                    // One channel is enough; leaving here counts a pixel once even if all three
                    // differ.
                    break;
                }
            }
        }
        return double(n) / double(a.size() / 4);
    }
    FixedPipeline pipeline;
};

// Each case applies the same steps to GL's model view stack and the
// pipeline's.
struct MatrixCase {
    const char* name;
    std::function<void()> gl;
    std::function<void(gles2::MatrixStack&)> ours;
};

TEST_F(PipelineTest, MatricesEqualGlsOwn) {
    const MatrixCase cases[] = {
        {"translate rotate scale",
         [] { glTranslatef(1, -2, 3), glRotatef(35, 0, 1, 0), glScalef(0.135f, 0.135f, 0.135f); },
         [](gles2::MatrixStack& s) { s.translate(1, -2, 3), s.rotate(35, 0, 1, 0), s.scale(0.135f, 0.135f, 0.135f); }},
        {"rotation about a slanted axis", [] { glRotatef(-70, 1, 2, 0.5f); },
         [](gles2::MatrixStack& s) { s.rotate(-70, 1, 2, 0.5f); }},
        {"frustum", [] { glFrustum(-1.333, 1.333, -0.75, 0.75, 1.0, 400.0); },
         [](gles2::MatrixStack& s) { s.frustum(-1.333, 1.333, -0.75, 0.75, 1.0, 400.0); }},
        {"ortho", [] { glOrtho(-1, 1, -0.75, 0.75, -1, 1); },
         [](gles2::MatrixStack& s) { s.ortho(-1, 1, -0.75, 0.75, -1, 1); }},
        {"look at", [] { gluLookAt(250, 40, 220, 250, 30, 200, 0, 1, 0); },
         [](gles2::MatrixStack& s) { s.lookAt(250, 40, 220, 250, 30, 200, 0, 1, 0); }},
        {"push, change, pop",
         [] { glTranslatef(5, 0, 0), glPushMatrix(), glScalef(2, 2, 2), glPopMatrix(), glRotatef(10, 0, 0, 1); },
         [](gles2::MatrixStack& s) {
             // The scale between push and pop must leave no trace, so the result is the
             // translation followed by the rotation.
             s.translate(5, 0, 0), s.push(), s.scale(2, 2, 2), s.pop(), s.rotate(10, 0, 0, 1);
         }},
    };
    for (const MatrixCase& c : cases) {
        // Projections go through the model view stack too, so that one query reads back every
        // case. Loading the identity keeps a case from building on the one before.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        c.gl();
        float expected[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, expected);
        // No loadIdentity here: a new stack has to start as the identity by itself.
        gles2::MatrixStack stack;
        c.ours(stack);
        for (int k = 0; k < 16; ++k) {
            // The tolerance grows with the entry: 0.0001 for a zero, about 0.025 for the look-at
            // case's translation of -250.
            EXPECT_NEAR(stack.top().m[k], expected[k], 1e-4f * (1.0f + std::fabs(expected[k])))
                << c.name << " [" << k << "]";
        }
    }
}

TEST_F(PipelineTest, NormalMatrixIsTheInverseTranspose) {
    gles2::MatrixStack stack;
    stack.rotate(30, 0, 1, 0);
    // The uneven scale matters: for a rotation alone the inverse transpose is the rotation itself,
    // and simply copying the upper 3 x 3 part would pass.
    stack.scale(2.0f, 0.5f, 4.0f);
    float n[9];
    stack.top().normalMatrix(n);
    // (A^-1)^T A^T = I: column j of the normal matrix dotted with row... check
    // by the identity n^T * A = I on the upper 3 x 3 parts.
    const float* a = stack.top().m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            // Both matrices are stored by columns, so this is column i of n dotted with column j
            // of a. The step of 4 in a skips its fourth row, which leaves the translation and the
            // bottom row out.
            for (int k = 0; k < 3; ++k) sum += n[i * 3 + k] * a[j * 4 + k];
            EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }
    }
}

// Both preludes: GLSL 1.20 for desktop GL, GLSL ES 1.00 (ES 2.0, WebGL 1),
// which Mesa's desktop contexts compile too.
TEST_F(PipelineTest, EveryFeatureCombinationBuildsAsBothLanguages) {
    const gles2::Functions& gl = pipeline.gl();
    for (bool es : {false, true}) {
        // Walks every bit pattern of the feature flags; with 3 bits, for example, that would be 0
        // to 7, each built once per language.
        for (unsigned features = 0; features < (1u << gles2::FEATURE_COUNT_BITS); ++features) {
            // A new program each time, so the log printed on failure belongs to this combination
            // alone.
            gles2::ShaderProgram program;
            EXPECT_TRUE(program.build(gl, es, gles2::featureDefines(features, pipeline.boneSlots()),
                                      gles2::kFixedFunctionVertex, gles2::kFixedFunctionFragment,
                                      gles2::attributeNames()))
                << (es ? "ES " : "") << "features " << features << ": " << program.log();
        }
    }
    EXPECT_GE(pipeline.boneSlots(), 73) << "the wizard's bones fit this GL's vertex uniforms";
}

TEST_F(PipelineTest, BrokenShaderSaysWhichStageAndWhy) {
    const gles2::Functions& gl = pipeline.gl();
    struct Case {
        bool es;
        const char* vertex;
        const char* fragment;
        const char* says;
    };
    // One case for each way to fail. In the link case both shaders compile on their own; only the
    // varying v, a vec2 in one and a vec3 in the other, cannot be matched.
    const Case cases[] = {
        {false, "void main() { gl_Position = vec4(0.0); }", "void main() { gl_FragColor = undefinedName; }",
         "fragment shader did not compile: "},
        {false, "void main() { gl_Position = 1; }", "void main() { gl_FragColor = vec4(1.0); }",
         "vertex shader did not compile: "},
        {false, "varying vec2 v; void main() { v = vec2(0.0); gl_Position = vec4(0.0); }",
         "varying vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }", "program did not link: "},
        // GLSL 1.20 turns the integer into a float; ES 1.00 does not, and
        // the ES prelude must make the compiler say so here, not in a browser.
        {true, "void main() { gl_Position = vec4(0.0); }", "void main() { float x = 1; gl_FragColor = vec4(x); }",
         "fragment shader did not compile: "},
    };
    for (const Case& c : cases) {
        gles2::ShaderProgram program;
        // These shaders use no feature defines and no attributes, so both arguments are empty.
        EXPECT_FALSE(program.build(gl, c.es, "", c.vertex, c.fragment, {}));
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the log begins with the expected words.
        EXPECT_EQ(program.log().rfind(c.says, 0), 0u) << program.log();
        EXPECT_GT(program.log().size(), std::string(c.says).size()) << "the compiler's own message follows";
        // Zero is GL's name for no program, so a failed build must not leave a half-made one
        // behind.
        EXPECT_EQ(program.name(), 0u);
    }
}

// A bumpy 12 x 12 grid: positions, normals, both maps' coordinates.
struct Mesh {
    // Parallel arrays with 3, 3, 2 and 2 floats a vertex; entry i of each belongs to the same
    // vertex.
    std::vector<float> position, normal, coord0, coord1;
    std::vector<std::uint16_t> indices;
};
// Twelve cells a side need 13 x 13 = 169 vertices, and two triangles a cell give 12 * 12 * 6 = 864
// indices, well within 16 bits.
Mesh bumpyGrid() {
    Mesh m;
    const int n = 12;
    auto height = [](float x, float z) { return 0.6f * std::sin(x * 1.3f) * std::cos(z * 0.9f); };
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float x = -3.0f + 6.0f * i / n, z = -3.0f + 6.0f * j / n;
            m.position.insert(m.position.end(), {x, height(x, z), z});
            const float e = 0.01f;
            // Slopes by central differences, the heights a hundredth to either side over the
            // distance between them.
            const float dx = (height(x + e, z) - height(x - e, z)) / (2 * e);
            const float dz = (height(x, z + e) - height(x, z - e)) / (2 * e);
            const float l = std::sqrt(dx * dx + 1 + dz * dz);
            // A surface y = height(x, z) has the upward normal (-dx, 1, -dz), here divided by its
            // length.
            m.normal.insert(m.normal.end(), {-dx / l, 1 / l, -dz / l});
            m.coord0.insert(m.coord0.end(), {float(i) / n, float(j) / n});
            // Runs from 0 to 5 across the grid, so the detail map repeats five times and depends
            // on GL_REPEAT, while the colour map spans the grid once.
            m.coord1.insert(m.coord1.end(), {i * 5.0f / n, j * 5.0f / n});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            // a and b are neighbours in one row, c and d lie below them in the next, 13 vertices
            // on. The first cell has 0, 1, 13, 14 and gives triangles 0, 13, 1 and 1, 13, 14, both
            // counter-clockwise seen from above.
            const std::uint16_t a = std::uint16_t(j * (n + 1) + i), b = std::uint16_t(a + 1),
                                c = std::uint16_t(a + n + 1), d = std::uint16_t(c + 1);
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

// Makes an RGB texture of 4 x 4 texel squares and leaves it bound on the active unit. The caller
// deletes the name.
GLuint checkerTexture(int size, std::uint8_t a0, std::uint8_t a1, bool mipmaps) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * size + x) * 3];
            const bool on = ((x / 4) + (y / 4)) % 2 == 0;
            // Each square has one flat and one sloping channel, so a shifted, flipped or swapped
            // lookup changes the picture.
            p[0] = on ? a0 : std::uint8_t(40 + x * 3);
            p[1] = on ? std::uint8_t(200 - y) : a1;
            p[2] = std::uint8_t((x * y) & 0xff);
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The rows are packed without padding; GL's default alignment of 4 would misread sizes whose
    // rows are not a multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        // This filter needs the whole chain of levels, which gluBuild2DMipmaps supplies.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, size, size, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    } else {
        // GL's default minifying filter expects mipmaps; with only level 0 loaded the texture
        // would be incomplete and not applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    return name;
}

// The mesh's arrays in buffer objects, as the pipeline draws them.
struct MeshBuffers {
    GLuint vertex = 0, index = 0;
    gles2::VertexArrays arrays;
    // Puts the four arrays one after another in a single vertex buffer. Both buffers are still
    // bound when this returns, so a later draw from client memory has to unbind them first.
    MeshBuffers(const gles2::Functions& gl, const Mesh& m) : gl_(gl) {
        std::vector<float> all;
        for (auto* part : {&m.position, &m.normal, &m.coord0, &m.coord1})
            all.insert(all.end(), part->begin(), part->end());
        gl.glGenBuffers(1, &vertex);
        gl.glBindBuffer(GL_ARRAY_BUFFER, vertex);
        gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * 4), all.data(), GL_STATIC_DRAW);
        gl.glGenBuffers(1, &index);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 2), m.indices.data(), GL_STATIC_DRAW);
        const std::size_t n = m.position.size() / 3;
        // Offsets in bytes for n vertices: positions take 12n, normals another 12n, the first
        // coordinates 8n, hence 0, 12n, 24n and 32n. With 169 vertices these are 0, 2028, 4056 and
        // 5408. A stride of 0 means tightly packed.
        arrays.position = {vertex, 3, GL_FLOAT, 0, 0, GL_FALSE};
        arrays.normal = {vertex, 3, GL_FLOAT, 0, n * 12, GL_FALSE};
        arrays.texCoord0 = {vertex, 2, GL_FLOAT, 0, n * 24, GL_FALSE};
        arrays.texCoord1 = {vertex, 2, GL_FLOAT, 0, n * 32, GL_FALSE};
    }
    ~MeshBuffers() {
        gl_.glDeleteBuffers(1, &vertex);
        gl_.glDeleteBuffers(1, &index);
    }
    // Only a reference, needed again by the destructor, so the function table must outlive the
    // buffers.
    const gles2::Functions& gl_;
};

TEST_F(PipelineTest, LitFoggedTwoUnitMeshMatchesFixedFunction) {
    const Mesh mesh = bumpyGrid();
    const GLuint colourMap = checkerTexture(32, 230, 180, false);
    const GLuint detailMap = checkerTexture(16, 255, 255, true);
    const float fog[4] = {0.75f, 0.9f, 1.0f, 1.0f};
    const float ambient[4] = {0.3f, 0.25f, 0.2f, 1.0f}, diffuse[4] = {0.9f, 0.8f, 0.7f, 0.9f};
    const float specular[4] = {0.5f, 0.5f, 0.4f, 1.0f}, emission[4] = {0.05f, 0.0f, 0.1f, 1.0f};
    struct Case {
        const char* name;
        bool lit, fogged, detail;
    };
    // The switches are tried apart and together, so a mismatch points to the lighting or to the
    // fog and detail map.
    const Case cases[] = {{"plain colour map", false, false, false},
                          {"fog and detail map", false, true, true},
                          {"lit", true, false, false},
                          {"lit, fogged, detail map", true, true, true}};
    for (const Case& c : cases) {
        // Fixed-function GL, with no program or buffer of the pipeline's in the way.
        pipeline.gl().glUseProgram(0);
        // While a buffer is bound, GL takes the client pointers below as offsets into it. The
        // previous case bound both targets through MeshBuffers.
        pipeline.gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
        pipeline.gl().glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        for (GLuint i = 0; i < 6; ++i) pipeline.gl().glDisableVertexAttribArray(i);
        // The background is the fog colour, and both clears use it, so untouched pixels agree in
        // the two frames.
        glClearColor(fog[0], fog[1], fog[2], 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1.333, 1.333, -1, 1, 1, 40);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0, 2.5, 3.5, 0, -0.5, 0, 0, 1, 0);
        glRotatef(20, 0, 1, 0);
        glScalef(1.2f, 1.0f, 1.2f);
        if (c.fogged) {
            glEnable(GL_FOG);
            glFogi(GL_FOG_MODE, GL_LINEAR);
            glFogfv(GL_FOG_COLOR, fog);
            // Linear fog from 4 to 9: at a depth of 6.5 the factor is (9 - 6.5) / 5 = 0.5, half
            // surface and half fog.
            glFogf(GL_FOG_START, 4.0f);
            glFogf(GL_FOG_END, 9.0f);
        }
        if (c.lit) {
            glEnable(GL_LIGHTING);
            // No light parameters are set here, so the pipeline has to light the mesh as light 0
            // stands in this context.
            glEnable(GL_LIGHT0);
            glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
            glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
            glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
            glMaterialfv(GL_FRONT, GL_EMISSION, emission);
            glMaterialf(GL_FRONT, GL_SHININESS, 12.0f);
        }
        // Tints the unlit cases only: with lighting on and no colour material, GL takes the colour
        // from the material instead.
        glColor4f(0.9f, 0.85f, 1.0f, 1.0f);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, colourMap);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, mesh.position.data());
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, mesh.normal.data());
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.coord0.data());
        if (c.detail) {
            glActiveTexture(GL_TEXTURE1);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, detailMap);
            glClientActiveTexture(GL_TEXTURE1);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, mesh.coord1.data());
        }
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_SHORT, mesh.indices.data());
        // Undoes unit 1 before unit 0, since these calls act on the active unit. In a case without
        // the detail map unit 0 is active already, and turning its states off twice does no harm.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glClientActiveTexture(GL_TEXTURE0);
        glActiveTexture(GL_TEXTURE0);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_FOG);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        // Taken before the clear below, which makes room for the second drawing.
        const std::vector<std::uint8_t> fixed = frame();

        // The shader pipeline.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Depth testing was switched on by plain GL calls that bypassed the pipeline, so its
        // record of the raster state is dropped before it sets its own.
        pipeline.resetRasterCache();
        pipeline.setDepthTest(true);
        // The same calls in the same order as above. The pipeline persists between cases, so both
        // matrices start again from the identity and every setting below is written each time.
        pipeline.projection.loadIdentity();
        pipeline.projection.frustum(-1.333, 1.333, -1, 1, 1, 40);
        pipeline.modelView.loadIdentity();
        pipeline.modelView.lookAt(0, 2.5, 3.5, 0, -0.5, 0, 0, 1, 0);
        pipeline.modelView.rotate(20, 0, 1, 0);
        pipeline.modelView.scale(1.2f, 1.0f, 1.2f);
        pipeline.fog = c.fogged;
        for (int k = 0; k < 3; ++k) pipeline.fogColor[k] = fog[k];
        pipeline.fogStart = 4.0f, pipeline.fogEnd = 9.0f;
        pipeline.lighting = c.lit;
        for (int k = 0; k < 4; ++k) {
            pipeline.material.ambient[k] = ambient[k], pipeline.material.diffuse[k] = diffuse[k];
            pipeline.material.specular[k] = specular[k], pipeline.material.emissive[k] = emission[k];
        }
        pipeline.material.shininess = 12.0f;
        const float colour[4] = {0.9f, 0.85f, 1.0f, 1.0f};
        for (int k = 0; k < 4; ++k) pipeline.color[k] = colour[k];
        pipeline.texture[0] = colourMap;
        // Texture 0 stands for no detail map, and it also clears the one an earlier case set.
        pipeline.texture[1] = c.detail ? detailMap : 0;
        MeshBuffers buffers(pipeline.gl(), mesh);
        pipeline.drawElements(GL_TRIANGLES, buffers.arrays, buffers.index, GLsizei(mesh.indices.size()),
                              GL_UNSIGNED_SHORT, 0);
        // GL keeps an error until it is asked for, so this also catches one raised by the
        // fixed-function half.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.name;
        pipeline.gl().glUseProgram(0);
        const std::vector<std::uint8_t> shaded = frame();

        // Half a percent of 160 * 120 = 19200 pixels: at most 96 may differ visibly, which leaves
        // room for rounding along edges.
        EXPECT_LE(farApart(fixed, shaded), 0.005) << c.name;
        // Something was drawn: the mesh covers much of the frame.
        long covered = 0;
        for (std::size_t i = 0; i < shaded.size(); i += 4) {
            // 191 and 230 are the background's red and green as bytes, 0.75 * 255 and 0.9 * 255
            // rounded. Mesh pixels faded almost wholly into the fog are not counted.
            if (std::abs(int(shaded[i]) - 191) > 8 || std::abs(int(shaded[i + 1]) - 230) > 8) ++covered;
        }
        // More than 4800 pixels must stand out; two empty frames would otherwise match perfectly.
        EXPECT_GT(covered, width_ * height_ / 4) << c.name;
    }
    // All cases share the two textures, so they go only after the loop.
    glDeleteTextures(1, &colourMap);
    glDeleteTextures(1, &detailMap);
}

}  // namespace
