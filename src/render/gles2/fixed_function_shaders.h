// SPDX-License-Identifier: GPL-3.0-or-later
// The GLSL texts that stand in for fixed-function GL: one vertex and one
// fragment text, specialised by defines into a program per combination of
// the features a draw uses (a colour per vertex or one for the draw, two
// modulating texture units, linear fog,
// alpha test, one directional light with a material, skinning by bone
// matrices). The vertex attributes sit at fixed indices.
//
// What it does not do: compile anything (ShaderProgram does), or offer the
// fixed-function features the game never uses (texture generation, other
// alpha and fog functions, local lights, two-sided lighting).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gles2 {

enum Attribute : unsigned {
    ATTRIB_POSITION = 0,
    ATTRIB_TEXCOORD0 = 1,
    ATTRIB_TEXCOORD1 = 2,
    ATTRIB_COLOR = 3,
    ATTRIB_NORMAL = 4,
    ATTRIB_BONE = 5,
};

// The features of one program, as bits.
enum Feature : unsigned {
    FEATURE_TEXTURE0 = 1u << 0,
    FEATURE_TEXTURE1 = 1u << 1,  // modulates unit 0's result: the ground's detail map
    FEATURE_FOG = 1u << 2,
    FEATURE_ALPHA_TEST = 1u << 3,  // passes alpha greater than the reference
    FEATURE_LIGHTING = 1u << 4,
    FEATURE_SKINNING = 1u << 5,
    // A colour per vertex; without it the draw's one colour is a uniform,
    // which spares the rasteriser a varying.
    FEATURE_VERTEX_COLOUR = 1u << 6,
    FEATURE_COUNT_BITS = 7,
};

extern const char* const kFixedFunctionVertex;
extern const char* const kFixedFunctionFragment;

// The #define lines of a feature set, and the bone slots a skinning program
// declares.
std::string featureDefines(unsigned features, int boneSlots);
// Every attribute with its name, for ShaderProgram::build.
std::vector<std::pair<unsigned, const char*>> attributeNames();

}  // namespace gles2
