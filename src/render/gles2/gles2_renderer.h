// SPDX-License-Identifier: GPL-3.0-or-later
// The shader backend of the renderer: the fixed-function picture drawn with
// GLSL programs through the common subset of OpenGL ES 2.0, WebGL 1 and
// desktop GL 2.1. Everything it draws comes from buffer objects: models
// from static buffers made once per model and skinned in the vertex stage,
// the rest (ground, quads, text, markers) from stream buffers filled per
// draw; quads become indexed triangles and text one batch per line.
//
// It needs the GL entry points of gles2::Functions, found through the
// platform's lookup at writeBaseline(); until then (or when they are
// missing) every draw does nothing.
//
// What it does not do: hand back the current colour or coordinates a
// corner-by-corner draw leaves (trailingVertex is ignored: every draw
// states its own), point lights (a light at w = 1 lights as a directional
// one from where it stands), or alpha tests other than "above zero".
#pragma once

#include <memory>
#include <vector>

#include "render/gles2/fixed_pipeline.h"
#include "render/gles2/model_buffers.h"
#include "render/gles2/stream_buffer.h"
#include "render/gles2/texture_store.h"
#include "render/renderer.h"

namespace gles2 {


class Gles2Renderer : public render::Renderer {
public:
    // lookup finds GL entry points by name (the platform's glProcAddress).
    explicit Gles2Renderer(void* (*lookup)(const char* name));
    ~Gles2Renderer() override;

    const char* name() const override { return "gles2"; }
    bool hasContext() const override;
    void writeBaseline() override;
    bool hasSecondUnit() const override { return ready_; }
    // Why writeBaseline could not start the backend (empty when it did).
    const std::string& error() const { return error_; }

    void setViewport(int x, int y, int width, int height) override;
    void setClearColour(float r, float g, float b, float a) override;
    void clear() override;
    void setScissor(bool on, int x, int y, int width, int height) override;
    void clearOutsideScissor() override;

    void setFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) override;
    void loadIdentity() override;
    void pushMatrix() override;
    void popMatrix() override;
    void translate(float x, float y, float z) override;
    void rotate(float degrees, float x, float y, float z) override;
    void scale(float x, float y, float z) override;
    void lookAt(double eyeX, double eyeY, double eyeZ, double targetX, double targetY, double targetZ, double upX,
                double upY, double upZ) override;
    void modelView(float out[16]) const override;
    void projection(float out[16]) const override;

    void setTexture(int unit, render::TextureId texture) override;
    void setBlend(render::Blend blend) override;
    void setAlphaTest(bool on) override;
    void setDepthTest(bool on) override;
    void setDepthWrite(bool on) override;
    void setDepthFunc(render::DepthFunc func) override;
    void setCulling(bool on) override;
    void setFog(const render::Fog& fog) override;
    void setLights(const render::Lights& lights) override;
    void setColour(float r, float g, float b, float a) override;
    void saveState() override;
    void restoreState() override;

    void draw(render::Primitive primitive, const render::Vertices& vertices) override;
    void drawIndexed(const render::Vertices& vertices, const std::uint32_t* indices, int count,
                     int trailingVertex = -1) override;

    render::TextureId createTexture(const render::TextureSettings& settings, const render::Picture& picture,
                                    bool* uploaded) override;
    void deleteTexture(render::TextureId texture) override;
    bool scalePicture(const std::uint8_t* in, int width, int height, std::uint8_t* out, int outWidth,
                      int outHeight) override;

    render::GlyphSetId createGlyphs(const render::GlyphSheet& sheet) override;
    void deleteGlyphs(render::GlyphSetId glyphs) override;
    void drawGlyphs(render::GlyphSetId glyphs, const unsigned char* codes, int count) override;

    std::shared_ptr<render::ModelCache> prepareModel(const render::ModelShape& shape,
                                                     const float* bindPositions) override;
    void drawModel(render::ModelCache& cache, const render::ModelShape& shape, const render::ModelPose& pose) override;

private:
    // The state saveState keeps.
    struct Switches {
        bool unitOn[2] = {false, false};
        render::Blend blend = render::Blend::Off;
        bool alphaTest = false, depthTest = false, depthWrite = true, culling = false;
        render::DepthFunc depthFunc = render::DepthFunc::Less;
        render::Fog fog;
        render::Lights lights;
    };

    // A context is current and the backend started in it.
    bool drawable() const;
    // Hands the interface's state to the pipeline before a draw.
    void applyState();
    // Copies the given arrays of vertices first .. first + count - 1 into
    // one interleaved stream buffer and says where each lies.
    VertexArrays streamVertices(const render::Vertices& vertices, int first, int count);
    // True when every array given lies within one record of stride floats
    // starting at the positions: the corners can go up without reordering.
    static bool interleaved(const render::Vertices& vertices);
    // Indexed triangles from the stream: 16-bit indices rebased to first.
    void drawStreamTriangles(const render::Vertices& vertices, const std::uint32_t* indices, int count);
    // The same from interleaved corners, sending only those the triangles
    // name (lo .. hi their range); false when more than 16-bit indices reach.
    bool drawNamedCorners(const render::Vertices& vertices, const std::uint32_t* indices, int count, std::uint32_t lo,
                          std::uint32_t hi);
    void drawQuads(const render::Vertices& vertices);
    // Unit 0 and the material as mesh material index of the pose sets them.
    void setMaterial(const render::ModelPose& pose, int index);
    // Where a model draw's triangles come from: runs over an element buffer.
    struct RunSource {
        const std::vector<ModelBuffers::Run>* runs;
        GLuint elements;
        GLenum indexType;
        std::size_t indexSize;
    };
    // Every run, each with its material; cull: back faces of closed
    // surfaces are culled.
    void drawRuns(const render::ModelPose& pose, const VertexArrays& arrays, const RunSource& source, bool cull);
    // The eye in the current model's space under a perspective view; false
    // for other views or a mirroring model view.
    bool eyeInModelSpace(float eye[3]) const;
    // True when the eye is sure to be outside the posed model and the state
    // hides back faces behind front ones, so that culling them changes
    // nothing.
    bool cullsClosed(const ModelBuffers& model, const render::ModelPose& pose) const;
    bool outsideView(const ModelBuffers& model, const render::ModelPose& pose) const;

    void* (*lookup_)(const char* name);
    bool ready_ = false;
    std::string error_;
    FixedPipeline pipeline_;
    TextureStore textures_;
    StreamBuffer vertexStream_{GL_ARRAY_BUFFER};
    StreamBuffer indexStream_{GL_ELEMENT_ARRAY_BUFFER};
    StreamBuffer skinStream_{GL_ARRAY_BUFFER};
    GLuint quadIndices_ = 0;  // 0-1-2 0-2-3 for every quad a stream can hold
    Switches now_;
    std::vector<Switches> saved_;
    render::TextureId unitTexture_[2] = {0, 0};
    float lightDirection_[3] = {0.0f, 0.0f, 1.0f};  // eye space, as set
    std::vector<render::GlyphSheet> glyphSets_;     // id - 1; advance < 0: deleted
    std::vector<float> scratch_, skinned_, bones_, glyphCorners_;
    std::vector<std::uint16_t> shortIndices_;
    std::vector<std::uint32_t> remap_;
    std::vector<std::uint32_t> visibleIndices_;
    std::vector<ModelBuffers::Run> visibleRuns_;
};

}  // namespace gles2
