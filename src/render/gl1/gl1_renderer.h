// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function backend: OpenGL 1.1 with GLU and the multitexture
// extension, the game's reference picture. Every call goes straight to GL;
// the state lives in GL itself (so what tests set with GL directly is seen
// too), with the model-view matrix always the one selected. Quads and
// glyphs are drawn corner by corner and from display lists, as the picture
// was first made.
#pragma once

#include <map>
#include <vector>

#include "render/renderer.h"

namespace render {

class Gl1Renderer : public Renderer {
public:
    const char* name() const override { return "gl1"; }
    bool hasContext() const override;
    void writeBaseline() override;
    bool hasSecondUnit() const override;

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

    void setTexture(int unit, TextureId texture) override;
    void setBlend(Blend blend) override;
    void setAlphaTest(bool on) override;
    void setDepthTest(bool on) override;
    void setDepthWrite(bool on) override;
    void setDepthFunc(DepthFunc func) override;
    void setCulling(bool on) override;
    void setFog(const Fog& fog) override;
    void setLights(const Lights& lights) override;
    void setColour(float r, float g, float b, float a) override;
    void saveState() override;
    void restoreState() override;

    void draw(Primitive primitive, const Vertices& vertices) override;
    void drawIndexed(const Vertices& vertices, const std::uint32_t* indices, int count, int trailingVertex) override;

    TextureId createTexture(const TextureSettings& settings, const Picture& picture, bool* uploaded) override;
    void deleteTexture(TextureId texture) override;
    bool scalePicture(const std::uint8_t* in, int width, int height, std::uint8_t* out, int outWidth,
                      int outHeight) override;

    GlyphSetId createGlyphs(const GlyphSheet& sheet) override;
    void deleteGlyphs(GlyphSetId glyphs) override;
    void drawGlyphs(GlyphSetId glyphs, const unsigned char* codes, int count) override;

    std::shared_ptr<ModelCache> prepareModel(const ModelShape& shape, const float* bindPositions) override;
    void drawModel(ModelCache& cache, const ModelShape& shape, const ModelPose& pose) override;

    // True when the space-separated extension list holds the token exactly.
    static bool hasExtensionToken(const char* extensions, const char* token);

private:
    // The display lists of each glyph set: how many, and the first code.
    struct GlyphLists {
        int count = 0;
        int firstCode = 0;
    };
    std::map<GlyphSetId, GlyphLists> glyphLists_;

    // What saveState keeps of the state the interface can change, read back
    // from GL: the switches, the blend and alpha functions, the depth
    // function and mask, the fog and the clear colour.
    struct SavedState {
        bool switches[10];
        int blendSource, blendDestination, alphaFunction, depthFunction, fogMode;
        float alphaReference, fogStart, fogEnd, fogDensity;
        float fogColour[4], clearColour[4];
        unsigned char depthMask;  // GL's boolean
    };
    std::vector<SavedState> savedStates_;
};

}  // namespace render
