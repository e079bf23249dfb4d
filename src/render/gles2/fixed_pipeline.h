// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function GL state the game draws with, kept on the CPU and
// drawn through shader programs: matrix stacks, the current colour, two
// modulating texture units, linear fog, the alpha test, one directional
// light with a front material. Each draw picks (and on first use builds)
// the program for the features it needs and sends only the uniforms that
// changed since that program last drew.
//
// The raster state that ES 2.0 keeps (blending, depth test and writes,
// culling) goes to GL directly, through setters that skip repeated values.
//
// What it does not do: own vertex data (the caller's buffers are bound per
// draw), or emulate what the game never uses (texture environments other
// than modulate, other fog modes, several or local lights, clip planes).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "render/gles2/fixed_function_shaders.h"
#include "render/gles2/gles2_functions.h"
#include "render/gles2/matrix_stack.h"
#include "render/gles2/shader_program.h"
#include "render/renderer.h"

namespace gles2 {

// One vertex attribute read from a buffer object; size 0: not supplied
// (the program reads the constant value instead, or does not read it).
struct AttributeArray {
    GLuint buffer = 0;
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLsizei stride = 0;
    std::size_t offset = 0;
    GLboolean normalized = GL_FALSE;
};

struct VertexArrays {
    AttributeArray position, texCoord0, texCoord1, color, normal, bone;
};

// A surface's colours under lighting (its skin is not read here).
using Material = render::Material;

// GL's light 0 as it starts: white, at (0, 0, 1, 0) in eye space.
struct Light {
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float direction[3] = {0.0f, 0.0f, 1.0f};  // towards the light, eye space
};

class FixedPipeline {
public:
    FixedPipeline();
    ~FixedPipeline();
    FixedPipeline(const FixedPipeline&) = delete;
    FixedPipeline& operator=(const FixedPipeline&) = delete;

    // Loads the entry points through lookup and reads what the context
    // offers; needs a current context. On false, error() says why.
    bool init(void* (*lookup)(const char* name));
    const std::string& error() const { return error_; }
    const Functions& gl() const { return gl_; }
    bool isEs() const { return es_; }
    // Bones a skinning program holds within the context's vertex uniforms.
    int boneSlots() const { return boneSlots_; }

    MatrixStack modelView;
    MatrixStack projection;

    // ---- state a draw reads ----
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Texture per unit, 0 for none: a unit draws only with an image bound.
    GLuint texture[2] = {0, 0};
    bool fog = false;
    float fogColor[3] = {0.0f, 0.0f, 0.0f};
    float fogStart = 0.0f, fogEnd = 1.0f;
    bool alphaTest = false;
    float alphaReference = 0.0f;
    bool lighting = false;
    Light light;
    Material material;
    float lightModelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};

    // ---- raster state, straight to GL ----
    void setBlend(bool on);
    void setBlendFunc(GLenum source, GLenum destination);
    void setDepthTest(bool on);
    void setDepthFunc(GLenum func);
    void setDepthMask(bool on);
    void setCullFace(bool on);
    // Forgets what it knows of GL's raster state, after others changed it.
    void resetRasterCache();
    // Forgets the textures it bound, after a texture was made or deleted;
    // leaves unit 0 active.
    void forgetTextureBindings();

    // The bone matrices later draws with a bone array skin by: rows of
    // 3 x 4 matrices, one per bone slot (count of them), or null for none.
    // The rows are read at each draw's first use of a program until the
    // next call, and sent to each program once.
    void setBones(const float* rows, int count);

    // Draws with the current state. Indices, when given, come from the
    // element buffer.
    void drawArrays(GLenum mode, const VertexArrays& arrays, GLint first, GLsizei count);
    void drawElements(GLenum mode, const VertexArrays& arrays, GLuint elementBuffer, GLsizei count, GLenum type,
                      std::size_t offset);

private:
    struct Program;
    // Picks the program for the draw and brings its uniforms and the
    // attribute arrays up to date; false when no program could be built.
    bool prepare(const VertexArrays& arrays);
    Program* program(unsigned features);
    void bindArrays(const VertexArrays& arrays, unsigned features);
    void bindTextures(unsigned features);

    Functions gl_;
    bool es_ = false;
    int boneSlots_ = 0;
    std::string error_;
    std::array<std::unique_ptr<Program>, 1u << FEATURE_COUNT_BITS> programs_;
    Program* current_ = nullptr;
    unsigned enabledArrays_ = 0;  // attribute indices enabled, as bits
    bool arraysKnown_ = true;     // false: GL's enables are unknown
    GLuint boundTexture_[2] = {~0u, ~0u};
    int activeUnit_ = -1;
    int blend_ = -1, depthTest_ = -1, depthMask_ = -1, cull_ = -1;
    GLenum blendSource_ = 0, blendDestination_ = 0, depthFunc_ = 0;
    bool warned_ = false;
    const float* bones_ = nullptr;
    int boneCount_ = 0;
    unsigned bonesSerial_ = 0;
};

}  // namespace gles2
