// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gl1/gl1_renderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "render/gl1/gl1_model_draw.h"

namespace render {

namespace {

constexpr GLenum kUnit0 = 0x84C0;  // GL_TEXTURE0_ARB
constexpr GLenum kUnit1 = 0x84C1;  // GL_TEXTURE1_ARB

// The multitexture entry points, fetched by name while a context is current.
typedef void(APIENTRY* MultiTexCoord2fProc)(GLenum target, GLfloat s, GLfloat t);
// One signature serves both selectors: the server one, for enables, binds and environment, and the
// client one, which picks the unit that texture coordinate arrays belong to.
typedef void(APIENTRY* ActiveTextureProc)(GLenum texture);
struct Multitexture {
    MultiTexCoord2fProc texCoord = nullptr;
    ActiveTextureProc active = nullptr;
    ActiveTextureProc clientActive = nullptr;
    // True only when the extension string holds the name and all three pointers were found, so
    // code that has tested it may call any of them.
    bool there = false;
    // Stays false after a look that got no extension string, so multitexture() looks again on its
    // next call instead of keeping an answer given without a context.
    bool looked = false;  // looked up while a context was current
};

// One record for the whole process, shared by every renderer object. findMultitexture() overwrites
// it in place, so a reference handed out earlier shows the newest result.
Multitexture& knownMultitexture() {
    static Multitexture m;
    return m;
}

// Looks the extension up again (each context may differ).
const Multitexture& findMultitexture() {
    Multitexture& m = knownMultitexture();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    m.looked = extensions != nullptr;
    // A null string counts as "not found" here, so a look without a context ends with there false.
    m.there = Gl1Renderer::hasExtensionToken(extensions, "GL_ARB_multitexture");
    m.texCoord = reinterpret_cast<MultiTexCoord2fProc>(platform::glProcAddress("glMultiTexCoord2fARB"));
    m.active = reinterpret_cast<ActiveTextureProc>(platform::glProcAddress("glActiveTextureARB"));
    m.clientActive = reinterpret_cast<ActiveTextureProc>(platform::glProcAddress("glClientActiveTextureARB"));
    // Without the entry points the extension cannot be used, whatever the
    // string says.
    if (m.texCoord == nullptr || m.active == nullptr || m.clientActive == nullptr) m.there = false;
    return m;
}

// What the last look found, looking first when none has been made yet.
const Multitexture& multitexture() {
    const Multitexture& m = knownMultitexture();
    return m.looked ? m : findMultitexture();
}

// n & (n - 1) clears the lowest set bit, so only a power of two gives 0: 64 & 63 is 0, while 96 &
// 95 is 64. The first test keeps out 0, which would pass otherwise, and negative numbers.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// An unlisted layout gives 0, which createTexture takes as "no picture to upload".
GLenum glLayout(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb:
        return GL_RGB;
    case PixelLayout::Rgba:
        return GL_RGBA;
    case PixelLayout::Luminance:
        return GL_LUMINANCE;
    case PixelLayout::LuminanceAlpha:
        return GL_LUMINANCE_ALPHA;
    default:
        return 0;
    }
}

// Every component is one byte. The sizes must agree with the formats glLayout returns, since
// withSpareRows measures its rows with them.
int bytesPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Luminance:
        return 1;
    case PixelLayout::LuminanceAlpha:
        return 2;
    case PixelLayout::Rgb:
        return 3;
    default:
        return 4;
    }
}

// Serves both texture filters, though GL accepts the four mipmap values for minifying only; a
// magnifying filter has to be Nearest or Linear.
GLint glFilter(Filter filter) {
    switch (filter) {
    case Filter::Nearest:
        return GL_NEAREST;
    case Filter::Linear:
        return GL_LINEAR;
    case Filter::NearestMipmapNearest:
        return GL_NEAREST_MIPMAP_NEAREST;
    case Filter::LinearMipmapNearest:
        return GL_LINEAR_MIPMAP_NEAREST;
    case Filter::NearestMipmapLinear:
        return GL_NEAREST_MIPMAP_LINEAR;
    default:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
}

bool readsMipmaps(Filter filter) { return filter != Filter::Nearest && filter != Filter::Linear; }

// A picture GL takes as it is: sides that are powers of two and no larger
// than GL's limit. GLU would upload it unchanged as level 0 too.
bool takenAsItIs(int width, int height) {
    // Starts at 0 so that a query that writes nothing makes the answer false for any real size,
    // which sends the picture to GLU.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return powerOfTwo(width) && powerOfTwo(height) && width <= largest && height <= largest;
}

// GLU resamples a picture whose sides are not powers of two, and its
// resampling reads up to a row past the picture's last one. Such a picture
// is handed over from a copy with two spare rows (the last row again).
const std::uint8_t* withSpareRows(const Picture& picture, std::vector<std::uint8_t>& copy) {
    // Here the caller's own pixels come back and copy stays untouched. Otherwise the result points
    // into copy, which must then outlive every use of it.
    if (powerOfTwo(picture.width) && powerOfTwo(picture.height)) return picture.pixels;
    const std::size_t row = static_cast<std::size_t>(picture.width) * bytesPerPixel(picture.layout);
    const std::size_t size = row * static_cast<std::size_t>(picture.height);
    // A 5 by 3 RGB picture has rows of 15 bytes and a size of 45, so the copy takes 75 bytes; its
    // last row, bytes 30 to 44, is repeated at 45 and at 60. The height must be at least 1, or
    // size - row would wrap round.
    copy.resize(size + 2 * row);
    std::memcpy(copy.data(), picture.pixels, size);
    std::memcpy(copy.data() + size, picture.pixels + size - row, row);
    std::memcpy(copy.data() + size + row, picture.pixels + size - row, row);
    return copy.data();
}

GLenum glPrimitive(Primitive primitive) {
    switch (primitive) {
    case Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    case Primitive::Quads:
        return GL_QUADS;
    default:
        return GL_TRIANGLES;
    }
}

// Where corner i's values of an array start.
const float* at(const float* array, int i, int stride, int packed) {
    // Strides count floats, not bytes, and 0 means tightly packed. Corner 3 of a two-float array
    // starts 6 floats in when packed, and 24 floats in with a stride of 8.
    return array + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride > 0 ? stride : packed);
}

}  // namespace

// Compares whole space-separated words, because a plain substring search would find
// "GL_EXT_texture" inside "GL_EXT_texture3D". An empty word between two spaces has length 0 and
// matches no real name.
bool Gl1Renderer::hasExtensionToken(const char* extensions, const char* token) {
    if (extensions == nullptr || token == nullptr) {
        return false;
    }
    const std::size_t tokenLength = std::strlen(token);
    const char* start = extensions;
    while (true) {
        const char* end = std::strchr(start, ' ');
        // The last word has no space after it, so it runs to the end of the string.
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (length == tokenLength && std::strncmp(start, token, length) == 0) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        start = end + 1;
    }
}

// Relies on glGetString giving null when no context is current.
bool Gl1Renderer::hasContext() const { return glGetString(GL_VERSION) != nullptr; }

// Besides the state itself, this sets up two conditions other methods count on: the modelview
// matrix is the current one, and texture unit 0 is the active one.
void Gl1Renderer::writeBaseline() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_SMOOTH);
    // Looks afresh instead of using the kept result, so calling this after a change of context
    // also renews the pointers the drawing methods use.
    const Multitexture& m = findMultitexture();
    if (m.there) {
        m.active(kUnit1);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Back to unit 0, so that the two texture calls below, and later ones that name no unit,
        // reach it.
        m.active(kUnit0);
    }
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

// Makes a new look on each call and so also refreshes the record that the other methods read.
bool Gl1Renderer::hasSecondUnit() const { return findMultitexture().there; }

void Gl1Renderer::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void Gl1Renderer::setClearColour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void Gl1Renderer::clear() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void Gl1Renderer::setScissor(bool on, int x, int y, int width, int height) {
    // Switching off leaves the rectangle as it was; the four numbers are ignored.
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
}

void Gl1Renderer::clearOutsideScissor() {
    if (!glIsEnabled(GL_SCISSOR_TEST)) return;
    // The frame clears with the colour the previous one left: keep it.
    GLfloat frameClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, frameClear);
    // glClear is confined to the scissor rectangle, so the test has to be off to reach what lies
    // around it. The clear then covers the inside as well, so it belongs before the drawing of the
    // picture; depth is left alone.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(frameClear[0], frameClear[1], frameClear[2], frameClear[3]);
    glEnable(GL_SCISSOR_TEST);
}

void Gl1Renderer::setFrustum(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(left, right, bottom, top, nearPlane, farPlane);
    // The matrix methods below act on whichever matrix is current, so leaving the projection
    // selected would send the next translate or rotate to the wrong one.
    glMatrixMode(GL_MODELVIEW);
}

void Gl1Renderer::loadIdentity() { glLoadIdentity(); }
void Gl1Renderer::pushMatrix() { glPushMatrix(); }
void Gl1Renderer::popMatrix() { glPopMatrix(); }
// Translate, rotate and scale multiply onto the current matrix from the right, so the call made
// last is the first to act on a vertex.
void Gl1Renderer::translate(float x, float y, float z) { glTranslatef(x, y, z); }
void Gl1Renderer::rotate(float degrees, float x, float y, float z) { glRotatef(degrees, x, y, z); }
void Gl1Renderer::scale(float x, float y, float z) { glScalef(x, y, z); }

void Gl1Renderer::lookAt(double eyeX, double eyeY, double eyeZ, double targetX, double targetY, double targetZ,
                         double upX, double upY, double upZ) {
    // Multiplies onto the current matrix rather than replacing it: load the identity first to get
    // the view alone.
    gluLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
}

// GL writes matrices column by column, so the translation is in out[12], out[13] and out[14].
void Gl1Renderer::modelView(float out[16]) const { glGetFloatv(GL_MODELVIEW_MATRIX, out); }
void Gl1Renderer::projection(float out[16]) const { glGetFloatv(GL_PROJECTION_MATRIX, out); }

void Gl1Renderer::setTexture(int unit, TextureId texture) {
    const Multitexture& m = multitexture();
    // Without the extension m.active may be null, and the calls below would change unit 0 instead;
    // the request is dropped.
    if (unit == 1 && !m.there) return;
    if (unit == 1) m.active(kUnit1);
    if (texture != 0) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        // Only the switch changes. The earlier texture stays bound to the unit.
        glDisable(GL_TEXTURE_2D);
    }
    // Unit 0 is active again on the way out, as every other method expects.
    if (unit == 1) m.active(kUnit0);
}

// With a source of 0.25 at alpha 0.5 over a stored 0.5, Alpha gives 0.375, Add gives 0.75 and
// AlphaAdd gives 0.625. Off keeps the former factors and just stops blending.
void Gl1Renderer::setBlend(Blend blend) {
    switch (blend) {
    case Blend::Off:
        glDisable(GL_BLEND);
        return;
    case Blend::Alpha:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case Blend::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
    case Blend::AlphaAdd:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    glEnable(GL_BLEND);
}

void Gl1Renderer::setAlphaTest(bool on) {
    if (on) {
        glEnable(GL_ALPHA_TEST);
        // Drops only fragments whose alpha is exactly 0; the faintest non-zero alpha still passes.
        glAlphaFunc(GL_GREATER, 0.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

void Gl1Renderer::setDepthTest(bool on) { on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); }
void Gl1Renderer::setDepthWrite(bool on) { glDepthMask(on ? GL_TRUE : GL_FALSE); }
// Less-or-equal lets a second pass over the same geometry through at equal depth, which Less would
// reject.
void Gl1Renderer::setDepthFunc(DepthFunc func) { glDepthFunc(func == DepthFunc::Less ? GL_LESS : GL_LEQUAL); }
void Gl1Renderer::setCulling(bool on) { on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE); }

void Gl1Renderer::setFog(const Fog& fog) {
    if (!fog.on) {
        glDisable(GL_FOG);
        return;
    }
    glEnable(GL_FOG);
    // Linear fog keeps (end - distance) / (end - start) of the fragment's own colour: from 10 to
    // 50, a fragment at 20 keeps 30/40, or 0.75. Start and end must therefore differ.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fog.colour);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
}

void Gl1Renderer::setLights(const Lights& lights) {
    if (!lights.on) {
        glDisable(GL_LIGHTING);
        return;
    }
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, lights.ambient);
    if (lights.lightOn) {
        // GL transforms the position by the modelview matrix in force at this call, so the matrix
        // the position is meant for must be loaded beforehand.
        glLightfv(GL_LIGHT0, GL_POSITION, lights.position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, lights.diffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, lights.specular);
        glEnable(GL_LIGHT0);
    } else {
        glDisable(GL_LIGHT0);
    }
    glEnable(GL_LIGHTING);
}

void Gl1Renderer::setColour(float r, float g, float b, float a) { glColor4f(r, g, b, a); }

namespace {

// The switches saveState keeps; the last two are the texture units'.
constexpr GLenum kSavedSwitches[] = {GL_BLEND, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_CULL_FACE,
                                     GL_FOG,   GL_LIGHTING,   GL_LIGHT0,     GL_SCISSOR_TEST};
// Both the number of entries in kSavedSwitches and the index of unit 0's texture switch, with unit
// 1's right after it. A switch added to the table has to raise this number and the room in
// SavedState::switches.
constexpr int kUnitSwitch = 8;

void setSwitch(GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); }

}  // namespace

// Read back rather than pushed on GL's attribute stack: Mesa keeps some
// 2.5 MB for each depth of that stack ever used, for the context's life.
void Gl1Renderer::saveState() {
    // Zeroed first, so unit 1's switch reads as off when there is no second unit. Matrices,
    // texture bindings, the current colour, light values and the scissor rectangle are not part of
    // the record.
    SavedState s{};
    for (int i = 0; i < kUnitSwitch; ++i) s.switches[i] = glIsEnabled(kSavedSwitches[i]) == GL_TRUE;
    s.switches[kUnitSwitch] = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    const Multitexture& m = multitexture();
    if (m.there) {
        m.active(kUnit1);
        s.switches[kUnitSwitch + 1] = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
        m.active(kUnit0);
    }
    glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
    glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &s.alphaFunction);
    glGetFloatv(GL_ALPHA_TEST_REF, &s.alphaReference);
    glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunction);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
    glGetIntegerv(GL_FOG_MODE, &s.fogMode);
    glGetFloatv(GL_FOG_START, &s.fogStart);
    glGetFloatv(GL_FOG_END, &s.fogEnd);
    glGetFloatv(GL_FOG_DENSITY, &s.fogDensity);
    glGetFloatv(GL_FOG_COLOR, s.fogColour);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour);
    savedStates_.push_back(s);
}

void Gl1Renderer::restoreState() {
    // Records come back last in, first out, so each save needs its own restore; one restore too
    // many does nothing.
    if (savedStates_.empty()) return;
    const SavedState s = savedStates_.back();
    savedStates_.pop_back();
    for (int i = 0; i < kUnitSwitch; ++i) setSwitch(kSavedSwitches[i], s.switches[i]);
    setSwitch(GL_TEXTURE_2D, s.switches[kUnitSwitch]);
    const Multitexture& m = multitexture();
    if (m.there) {
        m.active(kUnit1);
        setSwitch(GL_TEXTURE_2D, s.switches[kUnitSwitch + 1]);
        m.active(kUnit0);
    }
    glBlendFunc(static_cast<GLenum>(s.blendSource), static_cast<GLenum>(s.blendDestination));
    glAlphaFunc(static_cast<GLenum>(s.alphaFunction), s.alphaReference);
    glDepthFunc(static_cast<GLenum>(s.depthFunction));
    glDepthMask(s.depthMask);
    glFogi(GL_FOG_MODE, s.fogMode);
    glFogf(GL_FOG_START, s.fogStart);
    glFogf(GL_FOG_END, s.fogEnd);
    glFogf(GL_FOG_DENSITY, s.fogDensity);
    glFogfv(GL_FOG_COLOR, s.fogColour);
    glClearColor(s.clearColour[0], s.clearColour[1], s.clearColour[2], s.clearColour[3]);
}

void Gl1Renderer::draw(Primitive primitive, const Vertices& v) {
    if (v.count <= 0 || v.positions == nullptr) return;
    // Looked up before glBegin because a first look calls glGetString, which GL does not allow
    // between glBegin and glEnd.
    const Multitexture& m = multitexture();
    const bool two = v.coords1 != nullptr && m.there;
    glBegin(glPrimitive(primitive));
    for (int i = 0; i < v.count; ++i) {
        // glVertex sends the corner with whatever colour, coordinates and normal are current, so
        // those are set first and the position last. A missing array leaves the current value in
        // force for all corners.
        if (v.colours) glColor4fv(at(v.colours, i, v.stride, 4));
        if (v.coords0 && two) {
            const float* c = at(v.coords0, i, v.stride, 2);
            m.texCoord(kUnit0, c[0], c[1]);
        } else if (v.coords0) {
            glTexCoord2fv(at(v.coords0, i, v.stride, 2));
        }
        if (two) {
            const float* c = at(v.coords1, i, v.stride, 2);
            m.texCoord(kUnit1, c[0], c[1]);
        }
        if (v.normals) glNormal3fv(at(v.normals, i, v.stride, 3));
        glVertex3fv(at(v.positions, i, v.stride, 3));
    }
    glEnd();
}

void Gl1Renderer::drawIndexed(const Vertices& v, const std::uint32_t* indices, int count, int trailingVertex) {
    const Multitexture& m = multitexture();
    const bool two = v.coords1 != nullptr && m.there;
    // GL wants the stride in bytes: 8 floats become 32. A stride of 0 stays 0, which GL too reads
    // as tightly packed, in agreement with at().
    const GLsizei stride = static_cast<GLsizei>(static_cast<std::size_t>(v.stride) * sizeof(float));
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, v.positions);
    if (v.colours) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, stride, v.colours);
    }
    if (v.normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, stride, v.normals);
    }
    if (v.coords0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, v.coords0);
    }
    if (two) {
        // Coordinate arrays belong to the client-active unit, so unit 0's array is set before this
        // switch and unit 1's after it.
        m.clientActive(kUnit1);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, v.coords1);
    }
    if (count > 0 && indices != nullptr) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, indices);
    if (two) {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Must come before the next line, which is to switch off unit 0's coordinate array.
        m.clientActive(kUnit0);
    }
    // Disabling an array that was never enabled has no effect, so these need no tests of their
    // own.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // A negative number means no trailing corner. Otherwise it is a vertex number, not a place in
    // indices, and it is honoured even when count is 0.
    if (trailingVertex < 0) return;
    // Leave the current values as the corner's, as sending the corners one
    // by one would.
    if (v.colours) glColor4fv(at(v.colours, trailingVertex, v.stride, 4));
    if (v.coords0 && two) {
        const float* c0 = at(v.coords0, trailingVertex, v.stride, 2);
        const float* c1 = at(v.coords1, trailingVertex, v.stride, 2);
        m.texCoord(kUnit0, c0[0], c0[1]);
        m.texCoord(kUnit1, c1[0], c1[1]);
    } else if (v.coords0) {
        glTexCoord2fv(at(v.coords0, trailingVertex, v.stride, 2));
    }
}

// The caller owns the returned name and frees it with deleteTexture. The texture is left bound on
// the active unit, and a name can come back without a picture, which only uploaded tells.
TextureId Gl1Renderer::createTexture(const TextureSettings& settings, const Picture& picture, bool* uploaded) {
    if (uploaded) *uploaded = false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;  // no current context
    const GLint minFilter = glFilter(settings.minFilter);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(settings.magFilter));
    const GLint wrap = settings.wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    const GLenum format = glLayout(picture.layout);
    if (picture.pixels == nullptr || format == 0 || picture.width <= 0 || picture.height <= 0) return name;

    // Our pixel records are tightly packed: rows are read with an unpack
    // alignment of 1 (GL's default of 4 would read past the rows of an
    // odd-width RGB picture), and the former alignment is given back.
    const GLint internalFormat = settings.keepAlpha ? GL_RGBA : GL_RGB;
    GLint formerAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &formerAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // glTexImage2D returns nothing, so only the GLU branch can move this from 0, GLU's value for
    // success.
    GLint result = 0;
    // A 64 by 32 picture with a Linear filter goes straight up; a 100 by 64 one, or any with a
    // mipmap filter, goes through GLU.
    if (!readsMipmaps(settings.minFilter) && takenAsItIs(picture.width, picture.height)) {
        // The filter never reads the smaller levels: level 0 alone, a quarter
        // less memory and no time spent building the chain.
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, picture.width, picture.height, 0, format, GL_UNSIGNED_BYTE,
                     picture.pixels);
    } else {
        // Declared outside the helper because pixels may point into it until GLU has finished
        // reading.
        std::vector<std::uint8_t> copy;
        const std::uint8_t* pixels = withSpareRows(picture, copy);
        result = gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, picture.width, picture.height, format,
                                   GL_UNSIGNED_BYTE, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, formerAlignment);
    if (uploaded) *uploaded = result == 0;
    return name;
}

void Gl1Renderer::deleteTexture(TextureId texture) {
    if (texture == 0) return;
    const GLuint name = texture;
    glDeleteTextures(1, &name);
}

bool Gl1Renderer::scalePicture(const std::uint8_t* in, int width, int height, std::uint8_t* out, int outWidth,
                               int outHeight) {
    // GLU reads the pixel store state: without a context it would crash.
    if (!hasContext()) return false;
    // Both buffers hold four bytes a pixel, so out needs outWidth * outHeight * 4 bytes. Such rows
    // are already multiples of 4, so GL's default alignment adds no padding.
    return gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, in, outWidth, outHeight, GL_UNSIGNED_BYTE, out) == 0;
}

GlyphSetId Gl1Renderer::createGlyphs(const GlyphSheet& sheet) {
    const int count = sheet.columns * sheet.rows;
    if (count <= 0) return 0;
    // glGenLists hands out consecutive names, which is why the first one alone can stand for the
    // whole set.
    const GLuint base = glGenLists(count);
    if (base == 0) return 0;  // no current context
    // One list a cell: its quad, then a step to the next glyph's place.
    for (int i = 0; i < sheet.columns; ++i) {
        for (int j = 0; j < sheet.rows; ++j) {
            // On a 16 by 16 sheet, column 1 of row 4 spans s from 0.0625 to 0.125 and t from 0.75
            // down to 0.6875, and is list base + 65. Row 0 has the highest t.
            float s0 = i / static_cast<float>(sheet.columns), s1 = (i + 1) / static_cast<float>(sheet.columns);
            float t0 = 1.0f - j / static_cast<float>(sheet.rows), t1 = 1.0f - (j + 1) / static_cast<float>(sheet.rows);
            // GL_COMPILE records without running, so building the set does not move the current
            // matrix.
            glNewList(base + static_cast<GLuint>(sheet.columns * j + i), GL_COMPILE);
            glBegin(GL_QUADS);
            glTexCoord2f(s0, t0);
            glVertex3f(0.0f, 1.0f, 0.0f);
            glTexCoord2f(s1, t0);
            glVertex3f(1.0f, 1.0f, 0.0f);
            glTexCoord2f(s1, t1);
            glVertex3f(1.0f, 0.0f, 0.0f);
            glTexCoord2f(s0, t1);
            glVertex3f(0.0f, 0.0f, 0.0f);
            glEnd();
            glTranslatef(sheet.advance, 0.0f, 0.0f);
            glEndList();
        }
    }
    // The count is needed to delete the lists, and the first code to turn character codes into
    // list names.
    glyphLists_[base] = GlyphLists{count, sheet.firstCode};
    return base;
}

void Gl1Renderer::deleteGlyphs(GlyphSetId glyphs) {
    auto found = glyphLists_.find(glyphs);
    // Unknown ids, 0 and sets already deleted among them, are ignored.
    if (found == glyphLists_.end()) return;
    // Deleting without a context is a no-op; GL gave the names, so no other
    // set holds them.
    glDeleteLists(glyphs, found->second.count);
    glyphLists_.erase(found);
}

void Gl1Renderer::drawGlyphs(GlyphSetId glyphs, const unsigned char* codes, int count) {
    auto found = glyphLists_.find(glyphs);
    if (found == glyphLists_.end() || count <= 0) return;
    // Every list ends by moving the matrix one advance along; the push and pop keep that movement
    // inside this call.
    glPushMatrix();
    GLint base = 0;  // put back as found, without the attribute stack
    glGetIntegerv(GL_LIST_BASE, &base);
    // GL adds each code to the list base. With glyphs 101 and first code 32 the base is 69, so
    // code 65 runs list 134, the set's cell 33. If the first code is the larger, the unsigned
    // difference wraps and adding the code wraps it back. Codes must lie within the set, or
    // another set's lists could run.
    glListBase(glyphs - static_cast<GLuint>(found->second.firstCode));
    glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, codes);
    glListBase(static_cast<GLuint>(base));
    glPopMatrix();
}

std::shared_ptr<ModelCache> Gl1Renderer::prepareModel(const ModelShape& shape, const float* bindPositions) {
    return std::make_shared<Gl1ModelDraw>(shape, bindPositions);
}

void Gl1Renderer::drawModel(ModelCache& cache, const ModelShape& shape, const ModelPose& pose) {
    // The cast is unchecked: the cache must be one that this class's prepareModel made, and shape
    // the one it was made from.
    static_cast<Gl1ModelDraw&>(cache).draw(shape, pose);
}

}  // namespace render
