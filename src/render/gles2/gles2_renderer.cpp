// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/gles2_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "render/gles2/model_buffers.h"
#include "render/view_volume.h"

namespace gles2 {

namespace {

// The last quad of a batch, number 16383, has corners 65532 to 65535, so its indices still fit an
// unsigned short. One quad more would wrap round to corner 0.
constexpr int kQuadsPerDraw = 16384;  // 65,536 corners: what 16-bit indices reach

// Quads also fall to the default here. draw() sends them to drawQuads() before it asks for a mode,
// so they do not depend on this answer.
GLenum primitiveMode(render::Primitive p) {
    switch (p) {
    case render::Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case render::Primitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

}  // namespace

Gles2Renderer::Gles2Renderer(void* (*lookup)(const char* name)) : lookup_(lookup) {}

Gles2Renderer::~Gles2Renderer() {
    // The members are destroyed after this body runs, so the streams must be told here that there
    // is no usable context before their own destructors start. The quad index buffer is a bare GL
    // name with no owner object, hence its explicit delete while a context is current.
    if (!drawable()) {
        vertexStream_.abandon();
        indexStream_.abandon();
        skinStream_.abandon();
    } else if (quadIndices_ != 0) {
        pipeline_.gl().glDeleteBuffers(1, &quadIndices_);
    }
}

// glGetString() gives null when no context is current, which makes it usable as a test without any
// platform call.
bool Gles2Renderer::hasContext() const { return glGetString(GL_VERSION) != nullptr; }

// ready_ stays true once set, so the context is asked for again on each call. A draw made after
// the context has gone then returns early instead of reaching GL.
bool Gles2Renderer::drawable() const { return ready_ && hasContext(); }

void Gles2Renderer::writeBaseline() {
    // The start-up part runs until it succeeds once; later calls skip it and just put the state
    // back to the baseline. A failure leaves ready_ false and the reason in error_, so the next
    // call tries again.
    if (!ready_) {
        if (glGetString(GL_VERSION) == nullptr) {
            error_ = "no current GL context";
            return;
        }
        if (!pipeline_.init(lookup_)) {
            error_ = pipeline_.error();
            return;
        }
        ready_ = true;
        error_.clear();
        const Functions& gl = pipeline_.gl();
        vertexStream_.init(gl);
        indexStream_.init(gl);
        skinStream_.init(gl);
        std::vector<std::uint16_t> quads(static_cast<std::size_t>(kQuadsPerDraw) * 6);
        // Each quad becomes two triangles sharing the diagonal from corner 0 to corner 2. Quad 1,
        // for example, gives 4 5 6 and 4 6 7. The pattern does not depend on the vertices, so one
        // static buffer serves every batch drawQuads() sends.
        for (int q = 0; q < kQuadsPerDraw; ++q) {
            const std::uint16_t b = static_cast<std::uint16_t>(q * 4);
            const std::uint16_t corners[6] = {b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(b + 2),
                                              b, static_cast<std::uint16_t>(b + 2), static_cast<std::uint16_t>(b + 3)};
            std::memcpy(&quads[static_cast<std::size_t>(q) * 6], corners, sizeof corners);
        }
        gl.glGenBuffers(1, &quadIndices_);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 2), quads.data(),
                        GL_STATIC_DRAW);
    }
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_SCISSOR_TEST);
    pipeline_.resetRasterCache();
    pipeline_.forgetTextureBindings();
    // States saved before the baseline are dropped as well: a restoreState() that matches an
    // earlier saveState() finds the stack empty and changes nothing.
    now_ = Switches();
    saved_.clear();
    unitTexture_[0] = unitTexture_[1] = 0;
    setColour(1.0f, 1.0f, 1.0f, 1.0f);
    pipeline_.modelView.loadIdentity();
    pipeline_.projection.loadIdentity();
    // applyState() leaves the blend function alone while blending is off, which is how now_ has
    // just been reset, so the function needs its own call to have a known starting value.
    pipeline_.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    applyState();
}

// ---- frame and view ----------------------------------------------------

void Gles2Renderer::setViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void Gles2Renderer::setClearColour(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

// The setters only record state until the next draw, so the depth mask has to be handed over here.
// Without that, a setDepthWrite() made since the last draw would not affect the clear.
void Gles2Renderer::clear() {
    // A clear writes depth only where writes are on, as in GL 1.
    if (ready_) pipeline_.setDepthMask(now_.depthWrite);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Gles2Renderer::setScissor(bool on, int x, int y, int width, int height) {
    if (!on) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
}

// Paints the colour buffer black with the scissor test lifted, so the inside of the box is cleared
// too. It therefore has to run before anything meant to stay is drawn. Depth is untouched, and
// with the scissor test off the call does nothing.
void Gles2Renderer::clearOutsideScissor() {
    if (!glIsEnabled(GL_SCISSOR_TEST)) return;
    // The frame clears with the colour the previous one left: keep it.
    GLfloat frameClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, frameClear);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(frameClear[0], frameClear[1], frameClear[2], frameClear[3]);
    // Disabling the test does not alter the rectangle given to glScissor(), so enabling it again
    // brings back the same box.
    glEnable(GL_SCISSOR_TEST);
}

void Gles2Renderer::setFrustum(double left, double right, double bottom, double top, double nearPlane,
                               double farPlane) {
    // Starting from the identity makes each call replace the projection instead of adding to the
    // one before.
    pipeline_.projection.loadIdentity();
    pipeline_.projection.frustum(left, right, bottom, top, nearPlane, farPlane);
}

void Gles2Renderer::loadIdentity() { pipeline_.modelView.loadIdentity(); }
void Gles2Renderer::pushMatrix() { pipeline_.modelView.push(); }
void Gles2Renderer::popMatrix() { pipeline_.modelView.pop(); }
void Gles2Renderer::translate(float x, float y, float z) { pipeline_.modelView.translate(x, y, z); }
void Gles2Renderer::rotate(float degrees, float x, float y, float z) { pipeline_.modelView.rotate(degrees, x, y, z); }
void Gles2Renderer::scale(float x, float y, float z) { pipeline_.modelView.scale(x, y, z); }

void Gles2Renderer::lookAt(double eyeX, double eyeY, double eyeZ, double targetX, double targetY, double targetZ,
                           double upX, double upY, double upZ) {
    pipeline_.modelView.lookAt(float(eyeX), float(eyeY), float(eyeZ), float(targetX), float(targetY), float(targetZ),
                               float(upX), float(upY), float(upZ));
}

// The 16 floats are column by column: the translation sits at indices 12 to 14, which is also how
// setLights() and eyeInModelSpace() read them.
void Gles2Renderer::modelView(float out[16]) const {
    std::memcpy(out, pipeline_.modelView.top().m, 16 * sizeof(float));
}

void Gles2Renderer::projection(float out[16]) const {
    std::memcpy(out, pipeline_.projection.top().m, 16 * sizeof(float));
}

// ---- state ---------------------------------------------------------------

void Gles2Renderer::setTexture(int unit, render::TextureId texture) {
    // Units other than 0 and 1 are ignored, which keeps the index inside unitOn and unitTexture_.
    if (unit < 0 || unit > 1) return;
    now_.unitOn[unit] = texture != 0;
    // Texture 0 switches the unit off but leaves the last name in place. After setTexture(1, 7)
    // and setTexture(1, 0), unit 1 is off and still remembers 7, so a restoreState() that turns it
    // on again draws with 7.
    if (texture != 0) unitTexture_[unit] = texture;
}

// This setter and those after it down to setFog() write to now_ alone. Nothing reaches the
// pipeline before applyState() runs at the next draw, apart from the depth mask, which clear()
// also sends. That is why saving and restoring state needs no GL calls.
void Gles2Renderer::setBlend(render::Blend blend) { now_.blend = blend; }
void Gles2Renderer::setAlphaTest(bool on) { now_.alphaTest = on; }
void Gles2Renderer::setDepthTest(bool on) { now_.depthTest = on; }
void Gles2Renderer::setDepthWrite(bool on) { now_.depthWrite = on; }
void Gles2Renderer::setDepthFunc(render::DepthFunc func) { now_.depthFunc = func; }
void Gles2Renderer::setCulling(bool on) { now_.culling = on; }
void Gles2Renderer::setFog(const render::Fog& fog) { now_.fog = fog; }
void Gles2Renderer::setLights(const render::Lights& lights) {
    now_.lights = lights;
    // The light's place goes through the model view current now, as GL's own
    // light position does.
    const float* m = pipeline_.modelView.top().m;
    const float* p = lights.position;
    // A full matrix product, so w decides whether the translation counts. With a model view that
    // only moves by (0, 0, -5), position (1, 2, 3) gives (1, 2, 3) at w = 0 and (1, 2, -2) at w =
    // 1.
    for (int r = 0; r < 3; ++r) lightDirection_[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r] * p[3];
}

// The colour goes straight to the pipeline and is not part of now_. saveState() does not keep it,
// so code that changes it for a while, as drawModel() does for the flash, must put it back by
// hand.
void Gles2Renderer::setColour(float r, float g, float b, float a) {
    pipeline_.color[0] = r, pipeline_.color[1] = g, pipeline_.color[2] = b, pipeline_.color[3] = a;
}

// Copies the switches only. The matrices, the colour, the texture names in unitTexture_ and the
// transformed light direction lie outside Switches and keep their latest values through a restore.
void Gles2Renderer::saveState() { saved_.push_back(now_); }

void Gles2Renderer::restoreState() {
    if (saved_.empty()) return;
    now_ = saved_.back();
    saved_.pop_back();
}

void Gles2Renderer::applyState() {
    for (int u = 0; u < 2; ++u) {
        const GLuint t = unitTexture_[u];
        // The condition covers both tests before the ?, so a unit that is on but whose texture has
        // no image is handed over as 0, the same as a unit that is off.
        pipeline_.texture[u] = now_.unitOn[u] && textures_.hasImage(t) ? t : 0;
    }
    pipeline_.fog = now_.fog.on;
    for (int c = 0; c < 3; ++c) pipeline_.fogColor[c] = now_.fog.colour[c];
    pipeline_.fogStart = now_.fog.start;
    pipeline_.fogEnd = now_.fog.end;
    pipeline_.alphaTest = now_.alphaTest;
    pipeline_.alphaReference = 0.0f;
    const render::Lights& l = now_.lights;
    pipeline_.lighting = l.on;
    for (int c = 0; c < 4; ++c) {
        pipeline_.lightModelAmbient[c] = l.ambient[c];
        // With lighting on but the light itself off, zeroed diffuse and specular colours make the
        // light add nothing, while the ambient colour still counts.
        pipeline_.light.diffuse[c] = l.lightOn ? l.diffuse[c] : 0.0f;
        pipeline_.light.specular[c] = l.lightOn ? l.specular[c] : 0.0f;
    }
    for (int c = 0; c < 3; ++c) pipeline_.light.direction[c] = lightDirection_[c];
    // Off picks no function because setBlend(false) below takes blending out altogether. The
    // enable flag and the function are separate pieces of GL state.
    switch (now_.blend) {
    case render::Blend::Off:
        break;
    case render::Blend::Alpha:
        pipeline_.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case render::Blend::Add:
        pipeline_.setBlendFunc(GL_ONE, GL_ONE);
        break;
    case render::Blend::AlphaAdd:
        pipeline_.setBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    pipeline_.setBlend(now_.blend != render::Blend::Off);
    pipeline_.setDepthTest(now_.depthTest);
    pipeline_.setDepthMask(now_.depthWrite);
    pipeline_.setDepthFunc(now_.depthFunc == render::DepthFunc::Less ? GL_LESS : GL_LEQUAL);
    pipeline_.setCullFace(now_.culling);
}

// ---- draws ---------------------------------------------------------------

bool Gles2Renderer::interleaved(const render::Vertices& v) {
    // Stride 0 means each array is tightly packed by itself, so there is no common record to speak
    // of.
    if (v.stride == 0) return false;
    // The addresses are compared as integers because the arrays may be separate allocations, and
    // ordering or subtracting pointers into different arrays is not defined in C++.
    const auto base = reinterpret_cast<std::uintptr_t>(v.positions);
    const std::pair<const float*, int> parts[5] = {
        {v.positions, 3}, {v.colours, 4}, {v.coords0, 2}, {v.coords1, 2}, {v.normals, 3}};
    for (const auto& p : parts) {
        if (p.first == nullptr) continue;
        const auto at = reinterpret_cast<std::uintptr_t>(p.first);
        // An array fits when its offset in floats plus its size stays within the stride. With
        // stride 5, coordinates at offset 3 take 3 + 2 = 5 and pass; colours there would need 7
        // and fail. The test against base comes first, since the unsigned subtraction would wrap
        // for a lower address.
        if (at < base || (at - base) % sizeof(float) != 0 ||
            (at - base) / sizeof(float) + static_cast<std::size_t>(p.second) > static_cast<std::size_t>(v.stride))
            return false;
    }
    return true;
}

// The upload starts at vertex first, so in the returned arrays that vertex is number 0. Draw calls
// and indices must count from there and not from the caller's numbering.
VertexArrays Gles2Renderer::streamVertices(const render::Vertices& v, int first, int count) {
    struct Part {
        const float* data;
        int size;
        AttributeArray VertexArrays::*slot;
    };
    const Part parts[5] = {{v.positions, 3, &VertexArrays::position},
                           {v.colours, 4, &VertexArrays::color},
                           {v.coords0, 2, &VertexArrays::texCoord0},
                           {v.coords1, 2, &VertexArrays::texCoord1},
                           {v.normals, 3, &VertexArrays::normal}};
    VertexArrays arrays;
    if (interleaved(v)) {
        // One record a corner already (the ground's vertices): its rows go up as they are.
        const std::size_t stride = static_cast<std::size_t>(v.stride);
        const GLuint buffer = vertexStream_.upload(v.positions + static_cast<std::size_t>(first) * stride,
                                                   static_cast<std::size_t>(count) * stride * sizeof(float));
        for (const Part& p : parts) {
            if (p.data == nullptr) continue;
            // Offsets and strides are in bytes here but in floats in render::Vertices. Glyph
            // coordinates, 3 floats into a 5-float record, become offset 12 and stride 20.
            arrays.*p.slot = {buffer,
                              p.size,
                              GL_FLOAT,
                              static_cast<GLsizei>(stride * sizeof(float)),
                              static_cast<std::size_t>(p.data - v.positions) * sizeof(float),
                              GL_FALSE};
        }
        return arrays;
    }
    // The width of the packed record is the sum of the arrays given. Positions, colours and one
    // set of coordinates make 3 + 4 + 2 = 9 floats: a stride of 36 bytes, with the parts at byte
    // offsets 0, 12 and 28.
    int floats = 0;
    for (const Part& p : parts) floats += p.data != nullptr ? p.size : 0;
    scratch_.resize(static_cast<std::size_t>(count) * static_cast<std::size_t>(floats));
    int offset = 0;
    for (const Part& p : parts) {
        if (p.data == nullptr) continue;
        const std::size_t step = static_cast<std::size_t>(v.stride != 0 ? v.stride : p.size);
        const float* in = p.data + static_cast<std::size_t>(first) * step;
        float* out = scratch_.data() + offset;
        // Fills one attribute at a time: out steps by whole records while in follows the source's
        // own step, so each pass writes one column of the interleaved block.
        for (int i = 0; i < count; ++i, in += step, out += floats) std::memcpy(out, in, p.size * sizeof(float));
        // The buffer name is still 0 because the data can go up only when every column is written.
        // The loop after the upload fills the name in.
        arrays.*p.slot = {0,
                          p.size,
                          GL_FLOAT,
                          static_cast<GLsizei>(floats * sizeof(float)),
                          static_cast<std::size_t>(offset) * sizeof(float),
                          GL_FALSE};
        offset += p.size;
    }
    const GLuint buffer = vertexStream_.upload(scratch_.data(), scratch_.size() * sizeof(float));
    for (const Part& p : parts) (arrays.*p.slot).buffer = buffer;
    return arrays;
}

void Gles2Renderer::draw(render::Primitive primitive, const render::Vertices& vertices) {
    // Checked ahead of applyState(), so a draw with nothing to show, or without a started backend,
    // sends no state either.
    if (!drawable() || vertices.count <= 0 || vertices.positions == nullptr) return;
    applyState();
    if (primitive == render::Primitive::Quads) {
        drawQuads(vertices);
        return;
    }
    const VertexArrays arrays = streamVertices(vertices, 0, vertices.count);
    pipeline_.drawArrays(primitiveMode(primitive), arrays, 0, vertices.count);
}

void Gles2Renderer::drawQuads(const render::Vertices& vertices) {
    // Corners left over after the last whole quad are dropped: 10 corners draw 2 quads.
    const int quads = vertices.count / 4;
    // Each batch streams its own corners, so the fixed indices can start from 0 every time. 20,000
    // quads go out as 16,384 and then 3,616, the second batch reading from corner 65,536.
    for (int q = 0; q < quads; q += kQuadsPerDraw) {
        const int n = std::min(kQuadsPerDraw, quads - q);
        const VertexArrays arrays = streamVertices(vertices, q * 4, n * 4);
        pipeline_.drawElements(GL_TRIANGLES, arrays, quadIndices_, n * 6, GL_UNSIGNED_SHORT, 0);
    }
}

void Gles2Renderer::drawIndexed(const render::Vertices& vertices, const std::uint32_t* indices, int count,
                                int trailingVertex) {
    (void)trailingVertex;  // every draw states its own colour and coordinates
    if (!drawable() || count < 3 || indices == nullptr || vertices.positions == nullptr) return;
    applyState();
    // An incomplete last triangle is cut off: 8 indices draw as 6.
    drawStreamTriangles(vertices, indices, count - count % 3);
}

// Needs at least one index, which drawIndexed() ensures, and state that has already been applied.
// It picks one of three ways: named corners packed together, the whole range with rebased indices,
// or corners written out without indices.
void Gles2Renderer::drawStreamTriangles(const render::Vertices& vertices, const std::uint32_t* indices, int count) {
    std::uint32_t lo = indices[0], hi = indices[0];
    for (int i = 1; i < count; ++i) lo = std::min(lo, indices[i]), hi = std::max(hi, indices[i]);
    // One index out of range drops the whole draw, before any corner is read. With a vertex count
    // of 0 this holds for any index.
    if (hi >= static_cast<std::uint32_t>(vertices.count)) return;  // names a corner it was not given
    // A false from drawNamedCorners() means more than 65,536 different corners. Their range is
    // then at least as wide, so the test below fails too and the draw ends up unindexed.
    if (interleaved(vertices) && drawNamedCorners(vertices, indices, count, lo, hi)) return;
    // The difference is what must fit 16 bits, not the indices themselves. Indices 70000 to 70003
    // send 4 corners, and 70002 becomes 2.
    if (hi - lo < 65536) {
        // Only the corners the triangles name go up, 16-bit indices from the lowest.
        const VertexArrays arrays = streamVertices(vertices, static_cast<int>(lo), static_cast<int>(hi - lo + 1));
        shortIndices_.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) shortIndices_[i] = static_cast<std::uint16_t>(indices[i] - lo);
        const GLuint buffer = indexStream_.upload(shortIndices_.data(), shortIndices_.size() * 2);
        pipeline_.drawElements(GL_TRIANGLES, arrays, buffer, count, GL_UNSIGNED_SHORT, 0);
        return;
    }
    // Corners beyond 16-bit reach: every triangle's corners in turn, unindexed
    // (ES 2.0 has 32-bit indices only by extension).
    std::vector<float> copies[5];
    // Writes out one attribute for each index in turn. The pointer returned leads into out, so
    // that vector must stay unchanged until streamVertices() has read it; each attribute has its
    // own vector for this reason.
    auto gather = [&](const float* data, int size, std::vector<float>& out) -> const float* {
        if (data == nullptr) return nullptr;
        const std::size_t step = static_cast<std::size_t>(vertices.stride != 0 ? vertices.stride : size);
        for (int i = 0; i < count; ++i)
            out.insert(out.end(), data + indices[i] * step, data + indices[i] * step + size);
        return out.data();
    };
    render::Vertices flat;
    flat.count = count;
    flat.positions = gather(vertices.positions, 3, copies[0]);
    flat.colours = gather(vertices.colours, 4, copies[1]);
    flat.coords0 = gather(vertices.coords0, 2, copies[2]);
    flat.coords1 = gather(vertices.coords1, 2, copies[3]);
    flat.normals = gather(vertices.normals, 3, copies[4]);
    const VertexArrays arrays = streamVertices(flat, 0, count);
    pipeline_.drawArrays(GL_TRIANGLES, arrays, 0, count);
}

bool Gles2Renderer::drawNamedCorners(const render::Vertices& vertices, const std::uint32_t* indices, int count,
                                     std::uint32_t lo, std::uint32_t hi) {
    // Each corner the triangles name, once, in the order first named: the
    // vertex stage then shades no corner of the range that no triangle uses.
    constexpr std::uint32_t kUnseen = ~0u;
    // The table spans lo to hi and not the whole vertex array. For indices 10 12 11 12 10 40 it
    // gives 10, 12, 11 and 40 the slots 0 to 3, so the indices become 0 1 2 1 0 3 and 4 records go
    // up where the range has 31.
    remap_.assign(static_cast<std::size_t>(hi - lo + 1), kUnseen);
    const std::size_t stride = static_cast<std::size_t>(vertices.stride);
    scratch_.clear();
    shortIndices_.resize(static_cast<std::size_t>(count));
    std::uint32_t named = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t& slot = remap_[indices[i] - lo];
        if (slot == kUnseen) {
            // Slots 0 to 65535 are taken, so one more corner cannot be named in 16 bits. Nothing
            // has been uploaded or drawn yet, which leaves the caller free to take another way.
            if (named == 65536) return false;
            slot = named++;
            const float* record = vertices.positions + static_cast<std::size_t>(indices[i]) * stride;
            scratch_.insert(scratch_.end(), record, record + stride);
        }
        shortIndices_[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(slot);
    }
    render::Vertices packed = vertices;
    // Keeps each array's offset within the record and moves it from the caller's memory to
    // scratch_. It has to wait for the loop to end, because inserting can reallocate scratch_ and
    // leave earlier pointers dangling.
    const auto shift = [&](const float* p) {
        return p != nullptr ? scratch_.data() + (p - vertices.positions) : nullptr;
    };
    packed.count = static_cast<int>(named);
    packed.colours = shift(vertices.colours);
    packed.coords0 = shift(vertices.coords0);
    packed.coords1 = shift(vertices.coords1);
    packed.normals = shift(vertices.normals);
    packed.positions = scratch_.data();
    // The packed vertices keep the stride and offsets of the originals, so they count as
    // interleaved again and go up directly. That matters: the other path in streamVertices() would
    // resize and overwrite scratch_ while reading from it.
    const VertexArrays arrays = streamVertices(packed, 0, packed.count);
    const GLuint buffer = indexStream_.upload(shortIndices_.data(), shortIndices_.size() * 2);
    pipeline_.drawElements(GL_TRIANGLES, arrays, buffer, count, GL_UNSIGNED_SHORT, 0);
    return true;
}

// ---- textures ------------------------------------------------------------

render::TextureId Gles2Renderer::createTexture(const render::TextureSettings& settings, const render::Picture& picture,
                                               bool* uploaded) {
    // Set first so that the early return without a context also reports that nothing was uploaded.
    if (uploaded != nullptr) *uploaded = false;
    if (glGetString(GL_VERSION) == nullptr) return 0;
    // Textures can be created before writeBaseline() has started the pipeline, hence the check.
    // Afterwards the pipeline's record of bindings cannot be relied on, since the store binds
    // textures without going through it.
    if (ready_) pipeline_.forgetTextureBindings();
    // The new texture is unit 0's now, as GL binds it there.
    const GLuint name = textures_.create(settings, picture, uploaded);
    // On failure unit 0 keeps its former texture. Whether the unit is on does not change either
    // way.
    if (name != 0) unitTexture_[0] = name;
    return name;
}

void Gles2Renderer::deleteTexture(render::TextureId texture) {
    if (texture == 0 || glGetString(GL_VERSION) == nullptr) return;
    textures_.destroy(texture);
    if (ready_) pipeline_.forgetTextureBindings();
    // A unit bound to it is bound to none, as in GL, even when the name comes back.
    for (render::TextureId& t : unitTexture_) t = t == texture ? 0 : t;
}

bool Gles2Renderer::scalePicture(const std::uint8_t* in, int width, int height, std::uint8_t* out, int outWidth,
                                 int outHeight) {
    if (glGetString(GL_VERSION) == nullptr || in == nullptr || out == nullptr || width <= 0 || height <= 0 ||
        outWidth <= 0 || outHeight <= 0)
        return false;
    TextureStore::resample(in, width, height, 4, out, outWidth, outHeight);
    return true;
}

// ---- text ----------------------------------------------------------------

render::GlyphSetId Gles2Renderer::createGlyphs(const render::GlyphSheet& sheet) {
    if (glGetString(GL_VERSION) == nullptr || sheet.columns <= 0 || sheet.rows <= 0) return 0;
    glyphSets_.push_back(sheet);
    // The id is the position in the list plus one, which leaves 0 free to mean failure.
    return static_cast<render::GlyphSetId>(glyphSets_.size());
}

void Gles2Renderer::deleteGlyphs(render::GlyphSetId glyphs) {
    if (glyphs == 0 || glyphs > glyphSets_.size()) return;
    // The entry stays in the list, as removing it would shift the ids after it. A column count of
    // 0 marks it as deleted, and drawGlyphs() refuses it; createGlyphs() never stores such a
    // sheet.
    glyphSets_[glyphs - 1].columns = 0;
}

void Gles2Renderer::drawGlyphs(render::GlyphSetId glyphs, const unsigned char* codes, int count) {
    if (!drawable() || glyphs == 0 || glyphs > glyphSets_.size() || codes == nullptr || count <= 0) return;
    const render::GlyphSheet& sheet = glyphSets_[glyphs - 1];
    if (sheet.columns <= 0) return;
    // The line's quads in one draw: 4 corners of position and coordinates each.
    std::vector<float>& corners = glyphCorners_;
    corners.resize(static_cast<std::size_t>(count) * 4 * 5);
    float* out = corners.data();
    for (int k = 0; k < count; ++k) {
        // Cells run along the rows from firstCode. With firstCode 32 and 16 columns by 8 rows,
        // code 65 is cell 33: column 1, row 2. Its s runs from 0.0625 to 0.125 and its t from 0.75
        // down to 0.625, because row 0 lies at the t = 1 edge.
        const int cell = int(codes[k]) - sheet.firstCode;
        const int i = cell % sheet.columns, j = cell / sheet.columns;
        const float s0 = i / float(sheet.columns), s1 = (i + 1) / float(sheet.columns);
        const float t0 = 1.0f - j / float(sheet.rows), t1 = 1.0f - (j + 1) / float(sheet.rows);
        // Each glyph is a unit square with its lower edge at y = 0, and the advance is in the same
        // units. Size and place on screen come from the matrices the caller has set.
        const float x = k * sheet.advance;
        const float quad[20] = {x, 1, 0, s0, t0, x + 1, 1, 0, s1, t0, x + 1, 0, 0, s1, t1, x, 0, 0, s0, t1};
        std::memcpy(out, quad, sizeof quad);
        out += 20;
    }
    render::Vertices v;
    v.count = count * 4;
    v.positions = corners.data();
    // Starting 3 floats into the 5-float record makes this an interleaved layout, so
    // streamVertices() sends the corners without repacking them.
    v.coords0 = corners.data() + 3;
    v.stride = 5;
    draw(render::Primitive::Quads, v);
}

// ---- models --------------------------------------------------------------

std::shared_ptr<render::ModelCache> Gles2Renderer::prepareModel(const render::ModelShape& shape,
                                                                const float* bindPositions) {
    // drawModel() casts the cache back to ModelBuffers, so it must be given one that was made
    // here.
    return std::make_shared<ModelBuffers>(shape, bindPositions);
}

bool Gles2Renderer::outsideView(const ModelBuffers& model, const render::ModelPose& pose) const {
    float lo[3], hi[3];
    // Without a box the model counts as outside and is not drawn. cullsClosed() answers the same
    // case the other way, by not culling.
    if (!model.posedBox(pose.joints, pose.numJoints, lo, hi)) return true;
    float extent = 0.0f;
    for (int a = 0; a < 3; ++a) extent = std::max(extent, hi[a] - lo[a]);
    const float margin = 0.01f * extent + 1e-3f;
    const ViewVolume view(pipeline_.projection.top().m, pipeline_.modelView.top().m);
    // Each corner's code has a bit for each plane it lies beyond, and the AND keeps the bits
    // shared by all eight. A bit left over means one plane has the whole box outside it. A box
    // that is outside without such a plane is still drawn, which costs time but loses nothing.
    unsigned common = ~0u;
    for (int corner = 0; corner < 8 && common != 0; ++corner) {
        // The bits of corner choose the low or high side of x, y and z: corner 5, binary 101, is
        // high x, low y, high z. The margin widens the box on each side, by 0.501 for an extent of
        // 50.
        common &= view.outcode(corner & 1 ? hi[0] + margin : lo[0] - margin,
                               corner & 2 ? hi[1] + margin : lo[1] - margin,
                               corner & 4 ? hi[2] + margin : lo[2] - margin);
    }
    return common != 0;
}

bool Gles2Renderer::cullsClosed(const ModelBuffers& model, const render::ModelPose& pose) const {
    // Back faces hide behind their own surface only when the depth test
    // keeps the nearer fragment and nothing shows through.
    if (!now_.depthTest || !now_.depthWrite || now_.blend != render::Blend::Off || now_.alphaTest) return false;
    const float* a = pipeline_.modelView.top().m;
    // The determinant of the upper 3 by 3 part; its sign tells whether the model view mirrors.
    // Doubles limit the rounding error, which could otherwise turn the sign of a small result.
    const double det = double(a[0]) * (double(a[5]) * a[10] - double(a[9]) * a[6]) -
                       double(a[4]) * (double(a[1]) * a[10] - double(a[9]) * a[2]) +
                       double(a[8]) * (double(a[1]) * a[6] - double(a[5]) * a[2]);
    // Written as a negated test so that NaN is refused too.
    if (!(det > 0.0)) return false;  // mirrored: the winding turns
    // The whole model beyond the near plane (clip z + w > 0 at every corner
    // of its box, widened a little): then the eye is outside every surface.
    float lo[3], hi[3];
    if (!model.posedBox(pose.joints, pose.numJoints, lo, hi)) return false;
    float extent = 0.0f;
    for (int k = 0; k < 3; ++k) extent = std::max(extent, hi[k] - lo[k]);
    const float margin = 0.01f * extent + 1e-3f;
    const Mat4 clip = Mat4::multiply(pipeline_.projection.top(), pipeline_.modelView.top());
    const float* c = clip.m;
    // Clip z + w is linear in the position, so a value above zero at all eight corners holds for
    // the whole box. With near 1, far 3 and an identity model view the sum is -3 - 3z: 3 at z =
    // -2, and 0 on the near plane at z = -1.
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? hi[0] + margin : lo[0] - margin, corner & 2 ? hi[1] + margin : lo[1] - margin,
                             corner & 4 ? hi[2] + margin : lo[2] - margin};
        double zw = double(c[14]) + c[15];
        for (int k = 0; k < 3; ++k) zw += p[k] * (double(c[k * 4 + 2]) + c[k * 4 + 3]);
        if (!(zw > 0.0)) return false;
    }
    return true;
}

void Gles2Renderer::setMaterial(const render::ModelPose& pose, int index) {
    const render::Material* m = index >= 0 && index < pose.numMaterials ? &pose.materials[index] : nullptr;
    // An index outside the pose's materials draws untextured and keeps the material set before.
    // The unit's switch stays as the last call left it, so it carries over to draws after the
    // model.
    now_.unitOn[0] = m != nullptr;
    if (m == nullptr) return;
    unitTexture_[0] = m->skin;
    pipeline_.material = *m;
}

void Gles2Renderer::drawRuns(const render::ModelPose& pose, const VertexArrays& arrays, const RunSource& source,
                             bool cull) {
    for (const ModelBuffers::Run& run : *source.runs) {
        setMaterial(pose, run.material);
        // Needed for each run, since setMaterial() changes only the recorded texture and unit. It
        // also sets culling back to the caller's choice.
        applyState();
        // Closed surfaces first, their back faces culled when that is safe.
        const int closed = cull ? run.closed : 0;
        // Offsets into the element buffer are in bytes. A run starting at index 300 with 16-bit
        // indices begins at 600; if its first 120 indices are closed, the rest begins at 600 + 240
        // = 840.
        const std::size_t first = static_cast<std::size_t>(run.first) * source.indexSize;
        if (closed > 0) {
            pipeline_.setCullFace(true);
            pipeline_.drawElements(GL_TRIANGLES, arrays, source.elements, closed, source.indexType, first);
            pipeline_.setCullFace(now_.culling);
        }
        pipeline_.drawElements(GL_TRIANGLES, arrays, source.elements, run.count - closed, source.indexType,
                               first + static_cast<std::size_t>(closed) * source.indexSize);
    }
}

bool Gles2Renderer::eyeInModelSpace(float eye[3]) const {
    const float* p = pipeline_.projection.top().m;
    // These four are the bottom row of the matrix. The values asked for make clip w equal to -z,
    // which puts the eye at the origin of eye space; other projections have no such point there.
    if (!(p[3] == 0.0f && p[7] == 0.0f && p[11] == -1.0f && p[15] == 0.0f)) return false;  // not a perspective
    // The eye is the model view's inverse applied to the origin: -A^-1 t.
    const float* a = pipeline_.modelView.top().m;
    const double adj[9] = {double(a[5]) * a[10] - double(a[9]) * a[6], double(a[8]) * a[6] - double(a[4]) * a[10],
                           double(a[4]) * a[9] - double(a[8]) * a[5],  double(a[9]) * a[2] - double(a[1]) * a[10],
                           double(a[0]) * a[10] - double(a[8]) * a[2], double(a[8]) * a[1] - double(a[0]) * a[9],
                           double(a[1]) * a[6] - double(a[5]) * a[2],  double(a[4]) * a[2] - double(a[0]) * a[6],
                           double(a[0]) * a[5] - double(a[4]) * a[1]};  // row-major adjugate
    // The first row of the matrix times the first column of its adjugate gives the determinant, so
    // the products above are used again. Zero, negative and NaN values all end here, before the
    // division.
    const double det = a[0] * adj[0] + a[4] * adj[3] + a[8] * adj[6];
    if (!(det > 0.0)) return false;
    for (int r = 0; r < 3; ++r) {
        // A model view that only moves by (0, 0, -5) has an identity adjugate and determinant 1,
        // which places the eye at (0, 0, 5) in the model's space.
        eye[r] = static_cast<float>(-(adj[r * 3] * a[12] + adj[r * 3 + 1] * a[13] + adj[r * 3 + 2] * a[14]) / det);
    }
    return true;
}

void Gles2Renderer::drawModel(render::ModelCache& cache, const render::ModelShape& shape,
                              const render::ModelPose& pose) {
    if (!drawable()) return;
    ModelBuffers& model = static_cast<ModelBuffers&>(cache);
    const bool lit = now_.lights.on;
    // The choice is made per pose, by whether its joints fit the bone slots of the vertex stage.
    // It also tells prepare() below whether the model will be skinned on the CPU.
    const bool onGpu = ModelBuffers::slots(pose.numJoints) <= pipeline_.boneSlots();
    if (!model.prepare(pipeline_.gl(), shape, lit, !onGpu)) return;
    if (outsideView(model, pose)) {
        // Texturing as the drawn meshes would have left it.
        if (!model.runs().empty()) setMaterial(pose, model.runs().back().material);
        return;
    }
    VertexArrays arrays = model.arrays(lit);
    if (onGpu) {
        model.boneRows(pose.joints, pose.numJoints, bones_);
        pipeline_.setBones(bones_.data(), ModelBuffers::slots(pose.numJoints));
    } else {
        // More joints than the vertex uniforms hold: skinned here, streamed.
        model.skin(lit, pose.joints, pose.numJoints, skinned_);
        const GLuint buffer = skinStream_.upload(skinned_.data(), skinned_.size() * sizeof(float));
        arrays.position = {buffer, 3, GL_FLOAT, 0, 0, GL_FALSE};
        // The first half of skinned_ holds the positions and the second half the normals, both
        // tightly packed. With 600 floats the normals start at float 300, byte 1200.
        arrays.normal = {buffer, 3, GL_FLOAT, 0, skinned_.size() / 2 * sizeof(float), GL_FALSE};
        // The corners are already posed, so the bone attribute is dropped to keep the vertex stage
        // from applying the joints a second time.
        arrays.bone.size = 0;
    }
    // Worked out once, under the caller's state, and used again for the flash. Asked during the
    // flash it would be false, as that pass blends and writes no depth, and the two passes would
    // cull differently.
    const bool cull = cullsClosed(model, pose);
    RunSource source{&model.runs(), model.elementBuffer(lit), model.indexType(lit), model.indexSize(lit)};
    float eye[3];
    // The tests run from left to right, so eye is filled in before visibleRuns() reads it. If one
    // fails, source still points at the model's own runs and element buffer.
    if (cull && model.judgesFacing() && eyeInModelSpace(eye)) {
        // Triangles facing away are left out before GL sees them.
        model.visibleRuns(lit, eye, pose.joints, pose.numJoints, visibleIndices_, visibleRuns_);
        source.runs = &visibleRuns_;
        // visibleIndices_ is always 32-bit. The list is narrowed when the model's own indices are
        // 16-bit, so that the type and index size in source stay true for drawRuns().
        if (source.indexType == GL_UNSIGNED_SHORT) {
            shortIndices_.assign(visibleIndices_.begin(), visibleIndices_.end());
            source.elements = indexStream_.upload(shortIndices_.data(), shortIndices_.size() * 2);
        } else {
            source.elements = indexStream_.upload(visibleIndices_.data(), visibleIndices_.size() * 4);
        }
    }
    drawRuns(pose, arrays, source, cull);
    if (pose.flash > 0.0f) {
        // The same triangles again, added onto the pixels they have just drawn.
        const float colour[4] = {pipeline_.color[0], pipeline_.color[1], pipeline_.color[2], pipeline_.color[3]};
        saveState();
        now_.blend = render::Blend::Add;
        // The second pass lands on exactly the depths the first one wrote. Less would reject them
        // all, while equal depths pass here.
        now_.depthFunc = render::DepthFunc::LessEqual;
        now_.depthWrite = false;
        // Adding uses GL_ONE for both factors, so alpha does not weaken the flash and the colour
        // itself must be scaled. A flash of 0.5 gives 0.475, 0.425, 0.35; anything above 1 counts
        // as 1.
        const float f = std::min(pose.flash, 1.0f);
        setColour(0.95f * f, 0.85f * f, 0.7f * f, 1.0f);
        drawRuns(pose, arrays, source, cull);
        const bool unitOn = now_.unitOn[0];
        restoreState();
        now_.unitOn[0] = unitOn;
        setColour(colour[0], colour[1], colour[2], colour[3]);
    }
    // Takes the joints away again so that later draws, which carry no bones, are not posed by this
    // model. The early returns above come before setBones(), so they have nothing to undo.
    pipeline_.setBones(nullptr, 0);
}

}  // namespace gles2
