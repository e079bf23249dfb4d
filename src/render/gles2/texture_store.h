// SPDX-License-Identifier: GPL-3.0-or-later
// Textures for the shader renderer: a picture in any of the interface's
// layouts becomes exactly the RGB or RGBA texels it is kept as (ES 2.0 and
// WebGL take no conversion at upload), the mipmap chain is built on the CPU
// by halving in 2 x 2 boxes (no glGenerateMipmap in GL 2.1, and the same
// levels GLU builds for the fixed-function renderer), and the store knows
// which names hold an image: a unit bound to one without draws untextured,
// as GL 1 draws with an incomplete texture.
//
// What it does not do: keep the pixels, or compress.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "render/gles2/gles2_functions.h"
#include "render/renderer.h"

namespace gles2 {

class TextureStore {
public:
    // The power of two GLU's mipmap builder resamples a side to: the highest
    // bit of the side, or the next one up when the bit below it is set too.
    static int nearestPower(int side);
    // The picture as tightly packed RGB (keepAlpha false) or RGBA texels.
    static std::vector<std::uint8_t> texels(const render::Picture& picture, bool keepAlpha);
    // The next level of a mipmap chain: each texel the rounded mean of a
    // 2 x 2 box (of 2 texels where a side is already 1).
    static std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& level, int width, int height, int channels);
    // Area-weighted resampling of packed texels to another size.
    static void resample(const std::uint8_t* in, int width, int height, int channels, std::uint8_t* out, int outWidth,
                         int outHeight);

    // Makes a GL texture as the renderer's createTexture promises; leaves it
    // bound on the active unit. Returns 0 when GL gives no name.
    GLuint create(const render::TextureSettings& settings, const render::Picture& picture, bool* uploaded);
    void destroy(GLuint name);
    // True when the name holds an image to sample.
    bool hasImage(GLuint name) const { return withImage_.count(name) != 0; }

private:
    std::unordered_set<GLuint> withImage_;
};

}  // namespace gles2
