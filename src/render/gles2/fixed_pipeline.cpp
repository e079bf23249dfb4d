// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/fixed_pipeline.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace gles2 {

namespace {

// GL 2.0's vertex uniform limit comes in components, ES's in vectors.
constexpr GLenum kMaxVertexUniformComponents = 0x8B4A;
// Queried on ES only; the desktop figure is divided by four to give the same unit.
constexpr GLenum kMaxVertexUniformVectors = 0x8DFB;
// Vectors a skinning program needs besides its bones: matrices, lighting.
constexpr int kReservedVectors = 24;
// Upper limit on the bone array, however many uniforms the context offers.
constexpr int kMostBoneSlots = 128;

// Scales v to unit length in place. A zero vector stays zero, which avoids dividing by zero.
void normalize3(float v[3]) {
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0.0f) v[0] /= l, v[1] /= l, v[2] /= l;
}

}  // namespace

// One built program with its uniform locations and the values last sent to it. GL keeps uniform
// values per program, so these copies belong here and not in FixedPipeline. A location of -1 means
// the program has no such active uniform, and GL ignores writes to it.
struct FixedPipeline::Program {
    ShaderProgram shader;
    unsigned features = 0;
    GLint modelViewProjection = -1, modelView = -1, normalMatrix = -1;
    GLint sceneColor = -1, lightDirection = -1, halfVector = -1, diffuse = -1, specular = -1, shininess = -1;
    GLint fogColor = -1, fogLine = -1, alphaReference = -1, bones = -1, colour = -1;
    // What this program was last given.
    unsigned modelViewSerial = ~0u, projectionSerial = ~0u;
    // Laid out as prepare fills it: scene colour 0 to 3, diffuse 4 to 6, specular 7 to 9, light
    // direction 10 to 12, half vector 13 to 15, shininess 16.
    float lit[17] = {};
    // Fog colour in 0 to 2, then the scale and offset of uFogLine.
    float fog[5] = {};
    float alpha = -1.0f;
    float colourSent[4] = {};
    unsigned bonesSerial = ~0u;
    // Forces the first upload. Without it, values that happen to equal the initial copies above,
    // such as black fog colour parts with zero scale and offset, would count as already sent.
    bool first = true;
};

FixedPipeline::FixedPipeline() = default;
FixedPipeline::~FixedPipeline() {
    // glGetString returns null when no context is current, so GL is called only while one is. The
    // body runs before the members, and so before programs_ is destroyed.
    if (gl_.glUseProgram != nullptr && glGetString(GL_VERSION) != nullptr) gl_.glUseProgram(0);
}

// The entry points come first because everything after them needs GL, and boneSlots_ must be
// settled before any skinning program is built, since its size goes into the shader text.
bool FixedPipeline::init(void* (*lookup)(const char* name)) {
    if (!gl_.load(lookup)) {
        error_ = "GL 2 entry points missing: " + gl_.missing();
        return false;
    }
    es_ = ShaderProgram::isEs(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLint vectors = 0;
    if (es_) {
        glGetIntegerv(kMaxVertexUniformVectors, &vectors);
    } else {
        GLint components = 0;
        glGetIntegerv(kMaxVertexUniformComponents, &components);
        vectors = components / 4;
    }
    // Empties the error queue so a later check does not see a stale error. The limit of 8 keeps
    // the loop finite if GL goes on reporting errors.
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }  // a query this GL does not know leaves an error behind
    // Three vectors per bone: 256 vectors give (256 - 24) / 3 = 77 slots, and 1024 give 333, cut
    // to 128. A failed query leaves vectors at 0, which ends as 0 slots, and prepare then never
    // picks skinning.
    boneSlots_ = (vectors - kReservedVectors) / 3;
    if (boneSlots_ > kMostBoneSlots) boneSlots_ = kMostBoneSlots;
    if (boneSlots_ < 0) boneSlots_ = 0;
    // A plain program proves that the context compiles our shaders at all.
    if (program(0) == nullptr) return false;
    return true;
}

// Returns the program for a feature set, building it on first request. The slot is filled before
// the build, so a failed set stays in the cache as a program without a name and yields null from
// then on instead of compiling again at each draw.
FixedPipeline::Program* FixedPipeline::program(unsigned features) {
    std::unique_ptr<Program>& slot = programs_[features];
    if (slot) return slot->shader.name() != 0 ? slot.get() : nullptr;
    slot.reset(new Program);
    Program& p = *slot;
    p.features = features;
    if (!p.shader.build(gl_, es_, featureDefines(features, boneSlots_), kFixedFunctionVertex, kFixedFunctionFragment,
                        attributeNames())) {
        error_ = p.shader.log();
        // Only the first failure is printed; error_ is replaced by each one.
        if (!warned_) std::fprintf(stderr, "gles2 renderer: %s\n", error_.c_str());
        warned_ = true;
        return nullptr;
    }
    const ShaderProgram& s = p.shader;
    p.modelViewProjection = s.location("uModelViewProjection");
    p.modelView = s.location("uModelView");
    p.normalMatrix = s.location("uNormalMatrix");
    p.sceneColor = s.location("uSceneColor");
    p.lightDirection = s.location("uLightDirection");
    p.halfVector = s.location("uHalfVector");
    p.diffuse = s.location("uDiffuse");
    p.specular = s.location("uSpecular");
    p.shininess = s.location("uShininess");
    p.fogColor = s.location("uFogColor");
    p.fogLine = s.location("uFogLine");
    p.alphaReference = s.location("uAlphaReference");
    p.bones = s.location("uBones");
    p.colour = s.location("uColor");
    // glUniform1i writes to the program in use, so this one is made current first, and current_ is
    // kept in step so that prepare does not switch again. The sampler units never change, so they
    // are set just here.
    gl_.glUseProgram(s.name());
    current_ = &p;
    gl_.glUniform1i(s.location("uTexture0"), 0);
    gl_.glUniform1i(s.location("uTexture1"), 1);
    return &p;
}

// The cached value is -1 while unknown, which equals neither false nor true, so the first call
// after a reset always reaches GL. The other switches work the same way.
void FixedPipeline::setBlend(bool on) {
    if (blend_ == static_cast<int>(on)) return;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    blend_ = on;
}

void FixedPipeline::setBlendFunc(GLenum source, GLenum destination) {
    if (blendSource_ == source && blendDestination_ == destination) return;
    glBlendFunc(source, destination);
    blendSource_ = source, blendDestination_ = destination;
}

void FixedPipeline::setDepthTest(bool on) {
    if (depthTest_ == static_cast<int>(on)) return;
    on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    depthTest_ = on;
}

// The unknown mark is 0, which is no valid depth function, so it never matches a real request.
void FixedPipeline::setDepthFunc(GLenum func) {
    if (depthFunc_ == func) return;
    glDepthFunc(func);
    depthFunc_ = func;
}

void FixedPipeline::setDepthMask(bool on) {
    if (depthMask_ == static_cast<int>(on)) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthMask_ = on;
}

void FixedPipeline::setCullFace(bool on) {
    if (cull_ == static_cast<int>(on)) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    cull_ = on;
}

// Besides the raster state this drops the program, the texture bindings, the active unit and the
// enabled arrays, so the next draw sets up again what it uses. Uniform copies stay, as they belong
// to the programs.
void FixedPipeline::resetRasterCache() {
    blend_ = depthTest_ = depthMask_ = cull_ = -1;
    blendSource_ = blendDestination_ = depthFunc_ = 0;
    boundTexture_[0] = boundTexture_[1] = ~0u;
    activeUnit_ = -1;
    arraysKnown_ = false;
    current_ = nullptr;
}

// GL may hand out a deleted texture's name again, and a cached name would then match although the
// new texture is not bound. Selecting unit 0 outright makes activeUnit_ true whatever unit was
// active before.
void FixedPipeline::forgetTextureBindings() {
    boundTexture_[0] = boundTexture_[1] = ~0u;
    gl_.glActiveTexture(GL_TEXTURE0);
    activeUnit_ = 0;
}

void FixedPipeline::bindTextures(unsigned features) {
    // Counting down makes unit 0 the last one selected when both units need a new texture.
    for (int unit = 1; unit >= 0; --unit) {
        if (!(features & (unit == 0 ? FEATURE_TEXTURE0 : FEATURE_TEXTURE1))) continue;
        if (boundTexture_[unit] == texture[unit]) continue;
        if (activeUnit_ != unit) {
            gl_.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            activeUnit_ = unit;
        }
        glBindTexture(GL_TEXTURE_2D, texture[unit]);
        boundTexture_[unit] = texture[unit];
    }
}

void FixedPipeline::bindArrays(const VertexArrays& arrays, unsigned features) {
    // The order must follow the Attribute enum, since the index i serves as the attribute location
    // below.
    const AttributeArray* list[6] = {&arrays.position, &arrays.texCoord0, &arrays.texCoord1,
                                     &arrays.color,    &arrays.normal,    &arrays.bone};
    const bool read[6] = {true,
                          (features & FEATURE_TEXTURE0) != 0,
                          (features & FEATURE_TEXTURE1) != 0,
                          (features & FEATURE_VERTEX_COLOUR) != 0,
                          (features & FEATURE_LIGHTING) != 0,
                          (features & FEATURE_SKINNING) != 0};
    unsigned wanted = 0;
    GLuint bound = ~0u;  // others bind buffers between draws: bind once per draw
    for (unsigned i = 0; i < 6; ++i) {
        const AttributeArray& a = *list[i];
        if (!read[i] || a.size == 0) continue;
        wanted |= 1u << i;
        // glVertexAttribPointer records the buffer bound at that moment, so the bind has to come
        // first. Consecutive attributes from one buffer share a single bind.
        if (a.buffer != bound) gl_.glBindBuffer(GL_ARRAY_BUFFER, bound = a.buffer);
        gl_.glVertexAttribPointer(i, a.size, a.type, a.normalized, a.stride, reinterpret_cast<const void*>(a.offset));
    }
    for (unsigned i = 0; i < 6; ++i) {
        const unsigned bit = 1u << i;
        // When GL's enables are unknown, the old state is taken as the opposite of the wanted one,
        // so every index gets an explicit call. Otherwise only differences do: going from position
        // and colour (bits 9) to position and texture 0 (bits 3) enables 1 and disables 3.
        const bool was = arraysKnown_ ? (enabledArrays_ & bit) != 0 : !(wanted & bit);
        if ((wanted & bit) && !was) gl_.glEnableVertexAttribArray(i);
        if (!(wanted & bit) && was) gl_.glDisableVertexAttribArray(i);
    }
    enabledArrays_ = wanted;
    arraysKnown_ = true;
}

// Keeps the pointer without copying, so the rows must stay alive while draws use them. The new
// serial makes every skinning program send its bones again, even if the pointer is the same; rows
// changed in place need another call.
void FixedPipeline::setBones(const float* rows, int count) {
    bones_ = rows;
    boneCount_ = rows != nullptr ? count : 0;
    ++bonesSerial_;
}

// Features follow from both the state and the arrays supplied: a texture without coordinates or
// lighting without normals is left out. The program must be in use before any uniform is sent, as
// glUniform calls write to the current one.
bool FixedPipeline::prepare(const VertexArrays& arrays) {
    unsigned features = 0;
    if (texture[0] != 0 && arrays.texCoord0.size != 0) features |= FEATURE_TEXTURE0;
    if (texture[1] != 0 && arrays.texCoord1.size != 0) features |= FEATURE_TEXTURE1;
    if (fog) features |= FEATURE_FOG;
    if (alphaTest) features |= FEATURE_ALPHA_TEST;
    if (lighting && arrays.normal.size != 0) features |= FEATURE_LIGHTING;
    // Lighting works out its own colour from the material, so a colour array is ignored in a lit
    // draw.
    if (arrays.color.size != 0 && !(features & FEATURE_LIGHTING)) features |= FEATURE_VERTEX_COLOUR;
    if (bones_ != nullptr && boneCount_ > 0 && boneCount_ <= boneSlots_ && arrays.bone.size != 0)
        features |= FEATURE_SKINNING;
    Program* p = program(features);
    if (p == nullptr) return false;
    if (current_ != p) {
        gl_.glUseProgram(p->shader.name());
        current_ = p;
    }
    // Serials are compared instead of matrices, and per program, because another program may have
    // drawn since with newer matrices.
    if (p->modelViewSerial != modelView.serial() || p->projectionSerial != projection.serial()) {
        const Mat4 mvp = Mat4::multiply(projection.top(), modelView.top());
        gl_.glUniformMatrix4fv(p->modelViewProjection, 1, GL_FALSE, mvp.m);
        if (p->modelView >= 0) gl_.glUniformMatrix4fv(p->modelView, 1, GL_FALSE, modelView.top().m);
        // The normal matrix is worked out only for programs that use it.
        if (p->normalMatrix >= 0) {
            float n[9];
            modelView.top().normalMatrix(n);
            gl_.glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, n);
        }
        p->modelViewSerial = modelView.serial();
        p->projectionSerial = projection.serial();
    }
    if (features & FEATURE_LIGHTING) {
        float lit[17];
        const Material& m = material;
        for (int c = 0; c < 3; ++c) {
            // Emission and both ambient terms do not depend on the normal, so they are summed once
            // here instead of per vertex.
            lit[c] = m.emissive[c] + m.ambient[c] * lightModelAmbient[c] + m.ambient[c] * light.ambient[c];
            lit[4 + c] = light.diffuse[c] * m.diffuse[c];
            lit[7 + c] = light.specular[c] * m.specular[c];
            lit[10 + c] = light.direction[c];
        }
        lit[3] = m.diffuse[3];
        lit[16] = m.shininess;
        normalize3(lit + 10);
        // Without a local viewer the eye lies along (0, 0, 1), so the half vector is the unit
        // light direction plus that, normalised. The direction must therefore be normalised first.
        lit[13] = lit[10], lit[14] = lit[11], lit[15] = lit[12] + 1.0f;
        normalize3(lit + 13);
        if (p->first || std::memcmp(lit, p->lit, sizeof lit) != 0) {
            gl_.glUniform4fv(p->sceneColor, 1, lit);
            gl_.glUniform3fv(p->diffuse, 1, lit + 4);
            gl_.glUniform3fv(p->specular, 1, lit + 7);
            gl_.glUniform3fv(p->lightDirection, 1, lit + 10);
            gl_.glUniform3fv(p->halfVector, 1, lit + 13);
            gl_.glUniform1f(p->shininess, lit[16]);
            std::memcpy(p->lit, lit, sizeof lit);
        }
    }
    if (features & FEATURE_FOG) {
        const float span = fogEnd - fogStart;
        // Start 10 and end 50 give scale -0.025 and offset 1.25, so depth 30 yields 0.5. With
        // start equal to end the line is constantly 1, meaning no fog and no division by zero.
        const float scale = span != 0.0f ? -1.0f / span : 0.0f;
        const float fogValues[5] = {fogColor[0], fogColor[1], fogColor[2], scale, span != 0.0f ? fogEnd / span : 1.0f};
        if (p->first || std::memcmp(fogValues, p->fog, sizeof fogValues) != 0) {
            gl_.glUniform3fv(p->fogColor, 1, fogValues);
            gl_.glUniform2f(p->fogLine, fogValues[3], fogValues[4]);
            std::memcpy(p->fog, fogValues, sizeof fogValues);
        }
    }
    if (!(features & (FEATURE_VERTEX_COLOUR | FEATURE_LIGHTING))) {
        // GL clamps a colour given outside 0 .. 1 (the title's white-hot turn).
        float c[4];
        for (int k = 0; k < 4; ++k) c[k] = color[k] < 0.0f ? 0.0f : color[k] > 1.0f ? 1.0f : color[k];
        if (p->first || std::memcmp(c, p->colourSent, sizeof c) != 0) {
            gl_.glUniform4fv(p->colour, 1, c);
            std::memcpy(p->colourSent, c, sizeof c);
        }
    }
    if ((features & FEATURE_ALPHA_TEST) && (p->first || p->alpha != alphaReference)) {
        gl_.glUniform1f(p->alphaReference, alphaReference);
        p->alpha = alphaReference;
    }
    // No check of first is needed: the program's serial starts at ~0u, while bonesSerial_ counts
    // up from 0.
    if ((features & FEATURE_SKINNING) && p->bonesSerial != bonesSerial_) {
        gl_.glUniform4fv(p->bones, boneCount_ * 3, bones_);
        p->bonesSerial = bonesSerial_;
    }
    // Cleared only now, after each uniform block has had its chance to test it. A program's
    // features never change, so its first draw has sent all that it reads.
    p->first = false;
    bindTextures(features);
    bindArrays(arrays, features);
    return true;
}

// An empty draw returns before prepare, so it neither builds a program nor touches GL. If no
// program can be built, the draw is skipped.
void FixedPipeline::drawArrays(GLenum mode, const VertexArrays& arrays, GLint first, GLsizei count) {
    if (count <= 0 || !prepare(arrays)) return;
    glDrawArrays(mode, first, count);
}

void FixedPipeline::drawElements(GLenum mode, const VertexArrays& arrays, GLuint elementBuffer, GLsizei count,
                                 GLenum type, std::size_t offset) {
    if (count <= 0 || !prepare(arrays)) return;
    // prepare binds only GL_ARRAY_BUFFER, so the element buffer is bound here for each draw. With
    // it bound, the offset counts bytes into that buffer.
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    glDrawElements(mode, count, type, reinterpret_cast<const void*>(offset));
}

}  // namespace gles2
