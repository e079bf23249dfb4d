// SPDX-License-Identifier: GPL-3.0-or-later
// The one place the game draws through. The game's rooms say what to draw
// (the view, a model with its skins, the ground's triangles, a textured
// quad, a line of text, fog) and the state each draw needs; a backend turns
// that into calls of one graphics library. Two backends implement it: gl1
// (fixed-function OpenGL 1.1, the reference picture) and gles2 (shaders).
//
// The interface holds no library state of its own that a caller could not
// set through it: every draw uses exactly the state set by the calls below
// (matrices, texture units, blending, alpha test, depth, culling, fog,
// lights, the colour) and nothing else. A backend starts from the baseline
// of writeBaseline() and keeps whatever it was last told.
//
// What it does not do: manage windows or contexts (the platform does), read
// pixels back (tests and tools read them with GL themselves), or keep
// pictures after an upload.
#pragma once

#include <cstdint>
#include <memory>

#include "render/model_shape.h"

namespace render {

using TextureId = unsigned;   // 0: no texture
using GlyphSetId = unsigned;  // 0: none

// How an uploaded picture's bytes are laid out, tightly packed, rows from
// the bottom up.
enum class PixelLayout { None, Rgb, Rgba, Luminance, LuminanceAlpha };

enum class Filter {
    Nearest,
    Linear,
    NearestMipmapNearest,
    LinearMipmapNearest,
    NearestMipmapLinear,
    LinearMipmapLinear,
};

enum class Wrap { Repeat, Clamp };

struct TextureSettings {
    bool keepAlpha = true;  // the texels keep an alpha channel (else opaque RGB)
    Filter minFilter = Filter::Linear;
    Filter magFilter = Filter::Linear;  // Nearest or Linear
    Wrap wrap = Wrap::Repeat;           // both directions
};

struct Picture {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    PixelLayout layout = PixelLayout::None;
};

// Blending of a draw's colour with the pixel below: off; by the source's
// alpha (alpha, 1 - alpha); added (1, 1); added in the source's alpha
// (alpha, 1).
enum class Blend { Off, Alpha, Add, AlphaAdd };

enum class DepthFunc { Less, LessEqual };

// Linear fog towards colour from start to end, measured along the view's
// depth from the eye (as fixed-function fog measures it): none before
// start, all colour beyond end.
struct Fog {
    bool on = false;
    float colour[4] = {0, 0, 0, 0};
    float start = 0.0f, end = 1.0f;
};

// A surface's colours under lighting; skin is unit 0's texture (0: none).
struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[4] = {0, 0, 0, 1};
    float emissive[4] = {0, 0, 0, 1};
    float shininess = 0.0f;
    TextureId skin = 0;
};

// Lighting: off in every world today; a draw of a model under lighting
// uses its materials' colours instead of the current colour.
struct Lights {
    bool on = false;
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};  // the scene's ambient light
    // One directional light (w = 0) or a point light (w = 1), its position
    // carried by the model-view matrix current at setLights.
    bool lightOn = false;
    float position[4] = {0, 0, 1, 0};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
};

// How a draw's corners are joined: lists of three, a strip, a fan around
// the first corner, or lists of four (a quad, drawn as the two triangles
// 0-1-2 and 0-2-3).
enum class Primitive { Triangles, TriangleStrip, TriangleFan, Quads };

// A draw's corners: count of them, each array read at its corner's index.
// stride is the floats from one corner to the next in every array given,
// 0 for tightly packed arrays (3 floats a position or normal, 4 a colour,
// 2 a texture coordinate). A null colour array draws in the current colour;
// a null coordinate array leaves that unit's coordinates unspecified (give
// them for every unit that textures the draw); normals are read only under
// lighting.
struct Vertices {
    int count = 0;
    const float* positions = nullptr;
    const float* colours = nullptr;
    const float* coords0 = nullptr;  // texture unit 0
    const float* coords1 = nullptr;  // texture unit 1
    const float* normals = nullptr;
    int stride = 0;
};

// The cells of a glyph picture and how far one glyph moves the next on.
struct GlyphSheet {
    int columns = 16, rows = 8;
    int firstCode = 32;
    float advance = 1.0f;
};

// Backend-owned data of one model (its buffers, its draw's tables), made by
// prepareModel and shared by every object of that model. It may be
// destroyed after the context is gone (the window closes before the game
// releases its models): its destructor must then be harmless.
class ModelCache {
public:
    virtual ~ModelCache() = default;
};

// One draw of a model: its joints' current matrices (row-major 4 x 4, the
// translation in elements 3, 7 and 11: a joint carries a bound vertex p to
// R p + T), one material per material index of the meshes, and a flash of
// 0 .. 1: above 0 the drawn model is drawn once more over itself, in the
// colour (0.95, 0.85, 0.7) times flash modulated by its skins, added
// (Blend::Add) where its depth equals what it has just drawn (LessEqual, no
// depth writes); that pass leaves the state as it found it.
struct ModelPose {
    const float* joints = nullptr;  // 16 floats a joint
    int numJoints = 0;
    const Material* materials = nullptr;
    int numMaterials = 0;
    float flash = 0.0f;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // The backend in use: the one installed at start-up, else the build's
    // default (gl1 where it is built) made at the first call (tests and
    // tools that draw without an Engine).
    static Renderer& current();
    // Makes renderer the current one (null puts back the default).
    static void install(std::unique_ptr<Renderer> renderer);

    // Its name on the command line: "gl1" or "gles2".
    virtual const char* name() const = 0;
    // True while a context is current to draw into.
    virtual bool hasContext() const = 0;
    // Writes the baseline state the game relies on, once its context is
    // current (the engine does, at start-up): both matrices identity (the
    // model-view one the one the matrix calls change), front faces
    // counter-clockwise and back faces culled when culling is on, depth test
    // off with function Less and writes on, no blending (its function set
    // to Alpha), no alpha test (its test: alpha above zero), no fog (its
    // mode linear), no lighting, no texture on either unit, both units
    // modulating (unit 0 times the colour, unit 1 times that), smooth
    // shading, no scissor, the colour white, the clear colour (0, 0, 0, 0).
    // These are the library's own defaults but for the blend, alpha and fog
    // functions, which the calls below set as well when they switch those on.
    virtual void writeBaseline() = 0;
    // True when a second texture unit is there (the ground's detail map).
    virtual bool hasSecondUnit() const = 0;

    // --- Frame and view ---
    virtual void setViewport(int x, int y, int width, int height) = 0;
    // The colour the next clears fill with.
    virtual void setClearColour(float r, float g, float b, float a) = 0;
    // Clears the whole drawable's colour and depth (only the scissor's
    // rectangle while one is set).
    virtual void clear() = 0;
    // Limits every draw and clear to a rectangle of the drawable (pixels from
    // its bottom left), or lifts the limit (off in the baseline).
    virtual void setScissor(bool on, int x, int y, int width, int height) = 0;
    // Fills the drawable outside the scissor's rectangle with black, colour
    // only (a letterbox's bars); the clear colour and the scissor stay as
    // they were. Nothing while no scissor is set.
    virtual void clearOutsideScissor() = 0;

    // The projection: a perspective frustum (left, right, bottom, top at the
    // near plane, near, far), replacing the former one.
    virtual void setFrustum(double left, double right, double bottom, double top, double nearPlane,
                            double farPlane) = 0;
    // The model-view matrix and its stack (at least 32 deep). Each call
    // multiplies onto the current matrix, as the fixed-function calls of the
    // same names do: rotate takes degrees about an axis; lookAt puts the eye
    // at eye looking at target with up along up.
    virtual void loadIdentity() = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float degrees, float x, float y, float z) = 0;
    virtual void scale(float x, float y, float z) = 0;
    virtual void lookAt(double eyeX, double eyeY, double eyeZ, double targetX, double targetY, double targetZ,
                        double upX, double upY, double upZ) = 0;
    // The current matrices, column-major (element [col * 4 + row]).
    virtual void modelView(float out[16]) const = 0;
    virtual void projection(float out[16]) const = 0;

    // --- State every later draw uses ---
    // Unit 0 or 1 textures later draws with texture (0: the unit is off).
    // Unit 1 is there only when hasSecondUnit().
    virtual void setTexture(int unit, TextureId texture) = 0;
    virtual void setBlend(Blend blend) = 0;
    // Drops every fragment whose alpha is not above zero, while on.
    virtual void setAlphaTest(bool on) = 0;
    virtual void setDepthTest(bool on) = 0;
    virtual void setDepthWrite(bool on) = 0;
    virtual void setDepthFunc(DepthFunc func) = 0;
    // Back faces (clockwise on the screen) are dropped, while on.
    virtual void setCulling(bool on) = 0;
    virtual void setFog(const Fog& fog) = 0;
    virtual void setLights(const Lights& lights) = 0;
    // The colour of draws without a colour array.
    virtual void setColour(float r, float g, float b, float a) = 0;
    // Keeps the texture units' on/off, blending, alpha test, depth, culling,
    // fog and lighting state, to be put back by the next restoreState
    // (nested at least 8 deep). Neither keeps nor restores the colour, the
    // textures bound or the matrices.
    virtual void saveState() = 0;
    virtual void restoreState() = 0;

    // --- Draws ---
    virtual void draw(Primitive primitive, const Vertices& vertices) = 0;
    // Triangles of three indices each into vertices (count indices).
    // trailingVertex (-1: none) names the corner whose colour and texture
    // coordinates become the current ones afterwards, as drawing corner by
    // corner would leave them; a backend without current values ignores it.
    virtual void drawIndexed(const Vertices& vertices, const std::uint32_t* indices, int count,
                             int trailingVertex = -1) = 0;

    // --- Textures ---
    // Makes a texture with these settings and, when the picture has pixels
    // and a layout, its image: the mipmap chain where the minification
    // filter reads one or the sides are not powers of two (then resampled to
    // powers of two), else level 0 alone. uploaded (may be null) says
    // whether an image went up. Returns 0 without a context. Leaves the new
    // texture bound on unit 0 (texturing on or off as it was).
    virtual TextureId createTexture(const TextureSettings& settings, const Picture& picture, bool* uploaded) = 0;
    // Harmless for 0 and without a context (the window may already be gone).
    virtual void deleteTexture(TextureId texture) = 0;
    // Resamples an RGBA picture to another size with a box filter; false
    // without a context or on failure.
    virtual bool scalePicture(const std::uint8_t* in, int width, int height, std::uint8_t* out, int outWidth,
                              int outHeight) = 0;

    // --- Text ---
    // A set of glyphs cut from a sheet of columns x rows cells: cell (i, j),
    // counted from the top left, holds code firstCode + columns * j + i.
    // Returns 0 without a context.
    virtual GlyphSetId createGlyphs(const GlyphSheet& sheet) = 0;
    // Harmless for 0 and without a context.
    virtual void deleteGlyphs(GlyphSetId glyphs) = 0;
    // Draws codes (each within the sheet; others are the caller's to leave
    // out) as quads one unit high and wide from (k * advance, 0) to
    // (k * advance + 1, 1) for the kth code, with unit 0's texture and the
    // state set. The model-view matrix is left as it was.
    virtual void drawGlyphs(GlyphSetId glyphs, const unsigned char* codes, int count) = 0;

    // --- Models ---
    // The backend's tables (or buffers) for a model, made once when it is
    // loaded; may be called without a context (buffers come at the first
    // draw). bindPositions are the vertices in model space in the bind
    // pose, 3 floats a vertex.
    virtual std::shared_ptr<ModelCache> prepareModel(const ModelShape& shape, const float* bindPositions) = 0;
    // Draws every mesh of the model with its material (texture unit 0 bound
    // to its skin, or off for a mesh without one) in the current state,
    // colour (under lighting: the materials' colours) and matrices. A model
    // wholly outside the view draws nothing. Texturing on unit 0 is left as
    // the last mesh set it.
    virtual void drawModel(ModelCache& cache, const ModelShape& shape, const ModelPose& pose) = 0;
};

}  // namespace render
