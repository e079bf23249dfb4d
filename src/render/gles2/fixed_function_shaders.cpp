// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/fixed_function_shaders.h"

namespace gles2 {

// Positions go through the model view projection product, as GL's own
// vertex stage does when it needs no eye coordinates; the fog depth is the
// distance along the eye's z axis (|z_eye|), and lighting follows GL's
// equation for one directional light without a local viewer: the normal
// turned by the model view's inverse transpose (not normalised, as GL does
// without GL_NORMALIZE), the colour clamped before texturing, as is a
// colour given outside 0 .. 1.
const char* const kFixedFunctionVertex = R"(
attribute vec3 aPosition;
uniform mat4 uModelViewProjection;
#if defined(VERTEX_COLOUR) || defined(LIGHTING)
varying vec4 vColor;
#endif
#ifdef VERTEX_COLOUR
attribute vec4 aColor;
#endif
#ifdef TEXTURE0
attribute vec2 aTexCoord0;
varying vec2 vTexCoord0;
#endif
#ifdef TEXTURE1
attribute vec2 aTexCoord1;
varying vec2 vTexCoord1;
#endif
#if defined(FOG) || defined(LIGHTING)
uniform mat4 uModelView;
#endif
#ifdef FOG
varying float vFogDepth;
#endif
#ifdef LIGHTING
attribute vec3 aNormal;
uniform mat3 uNormalMatrix;
uniform vec4 uSceneColor;      // emission + ambients, alpha of the diffuse
uniform vec3 uLightDirection;  // towards the light, eye space, unit
uniform vec3 uHalfVector;
uniform vec3 uDiffuse;         // light times material
uniform vec3 uSpecular;
uniform float uShininess;
#endif
#ifdef SKINNING
attribute float aBone;
uniform vec4 uBones[BONE_SLOTS * 3];  // rows of each bone's 3 x 4 matrix
#endif

void main() {
    vec4 position = vec4(aPosition, 1.0);
#ifdef SKINNING
    int b = int(aBone) * 3;
    vec4 r0 = uBones[b], r1 = uBones[b + 1], r2 = uBones[b + 2];
    position = vec4(dot(r0, position), dot(r1, position), dot(r2, position), 1.0);
#endif
    gl_Position = uModelViewProjection * position;
#ifdef TEXTURE0
    vTexCoord0 = aTexCoord0;
#endif
#ifdef TEXTURE1
    vTexCoord1 = aTexCoord1;
#endif
#ifdef FOG
    vFogDepth = abs(dot(vec4(uModelView[0].z, uModelView[1].z, uModelView[2].z, uModelView[3].z), position));
#endif
#ifdef LIGHTING
    vec3 normal = aNormal;
#ifdef SKINNING
    vec3 turned = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
    float length2 = dot(turned, turned);
    normal = aBone > 0.5 && length2 > 0.0 ? turned * inversesqrt(length2) : turned;  // slot 0: as stored
#endif
    vec3 n = uNormalMatrix * normal;
    float diffuse = dot(n, uLightDirection);
    vec3 colour = uSceneColor.rgb + max(diffuse, 0.0) * uDiffuse;
    if (diffuse > 0.0) {
        float facing = max(dot(n, uHalfVector), 0.0);
        colour += (uShininess > 0.0 ? pow(facing, uShininess) : 1.0) * uSpecular;
    }
    vColor = vec4(clamp(colour, 0.0, 1.0), clamp(uSceneColor.a, 0.0, 1.0));
#elif defined(VERTEX_COLOUR)
    vColor = clamp(aColor, 0.0, 1.0);  // GL clamps colours given above 1 (the title's white-hot turn)
#endif
}
)";

const char* const kFixedFunctionFragment = R"(
#if defined(VERTEX_COLOUR) || defined(LIGHTING)
varying vec4 vColor;
#else
uniform vec4 uColor;  // one colour for the whole draw, clamped by the caller
#endif
#ifdef TEXTURE0
uniform sampler2D uTexture0;
varying vec2 vTexCoord0;
#endif
#ifdef TEXTURE1
uniform sampler2D uTexture1;
varying vec2 vTexCoord1;
#endif
#ifdef FOG
uniform vec3 uFogColor;
uniform vec2 uFogLine;  // factor = depth * x + y: (end - depth) / (end - start)
varying float vFogDepth;
#endif
#ifdef ALPHA_TEST
uniform float uAlphaReference;
#endif

void main() {
#if defined(VERTEX_COLOUR) || defined(LIGHTING)
    vec4 colour = vColor;
#else
    vec4 colour = uColor;
#endif
#ifdef TEXTURE0
    colour *= texture2D(uTexture0, vTexCoord0);
#endif
#ifdef TEXTURE1
    colour *= texture2D(uTexture1, vTexCoord1);
#endif
#ifdef ALPHA_TEST
    if (!(colour.a > uAlphaReference)) discard;
#endif
#ifdef FOG
    float f = clamp(vFogDepth * uFogLine.x + uFogLine.y, 0.0, 1.0);
    colour.rgb = mix(uFogColor, colour.rgb, f);
#endif
    gl_FragColor = colour;
}
)";

// Each set bit adds one line, and the line break matters because a preprocessor directive must
// stand on its own line. For example, features 5 (TEXTURE0 | FOG) gives the TEXTURE0 and FOG
// lines, and 0 gives an empty string, which leaves the plain one-colour program. A new feature
// needs its bit in the header, a line here and its #ifdef blocks in the texts.
std::string featureDefines(unsigned features, int boneSlots) {
    std::string d;
    if (features & FEATURE_TEXTURE0) d += "#define TEXTURE0\n";
    if (features & FEATURE_TEXTURE1) d += "#define TEXTURE1\n";
    if (features & FEATURE_FOG) d += "#define FOG\n";
    if (features & FEATURE_ALPHA_TEST) d += "#define ALPHA_TEST\n";
    if (features & FEATURE_LIGHTING) d += "#define LIGHTING\n";
    if (features & FEATURE_VERTEX_COLOUR) d += "#define VERTEX_COLOUR\n";
    // BONE_SLOTS is defined only together with SKINNING, as uBones is the one array sized by it.
    // Each slot takes three vec4 rows, so 77 slots declare 231 vectors.
    if (features & FEATURE_SKINNING) d += "#define SKINNING\n#define BONE_SLOTS " + std::to_string(boneSlots) + "\n";
    return d;
}

// The list is the same for every feature set: GL accepts a bound name that a program does not
// declare, so a program without fog or lighting needs no list of its own. Bindings count only from
// the next link, so they must be made before it. The indices must agree with the order of the
// arrays in FixedPipeline::bindArrays, which uses its loop counter as the attribute index.
std::vector<std::pair<unsigned, const char*>> attributeNames() {
    return {{ATTRIB_POSITION, "aPosition"}, {ATTRIB_TEXCOORD0, "aTexCoord0"}, {ATTRIB_TEXCOORD1, "aTexCoord1"},
            {ATTRIB_COLOR, "aColor"},       {ATTRIB_NORMAL, "aNormal"},       {ATTRIB_BONE, "aBone"}};
}

}  // namespace gles2
