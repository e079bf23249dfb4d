// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/gles2/texture_store.h"

#include <algorithm>

namespace gles2 {

namespace {

// n & (n - 1) clears the lowest set bit, so only a power of two leaves nothing: 8 & 7 is 0, but 12
// & 11 is 8. The first test rules out zero and negatives.
bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

bool readsMipmaps(render::Filter f) { return f != render::Filter::Nearest && f != render::Filter::Linear; }

GLint glFilter(render::Filter f) {
    switch (f) {
    case render::Filter::Nearest:
        return GL_NEAREST;
    case render::Filter::Linear:
        return GL_LINEAR;
    case render::Filter::NearestMipmapNearest:
        return GL_NEAREST_MIPMAP_NEAREST;
    case render::Filter::LinearMipmapNearest:
        return GL_LINEAR_MIPMAP_NEAREST;
    case render::Filter::NearestMipmapLinear:
        return GL_NEAREST_MIPMAP_LINEAR;
    case render::Filter::LinearMipmapLinear:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
    // Reached only by a value outside the enumerators, as the switch handles each one without a
    // default.
    return GL_LINEAR;
}

// Bytes per texel in the source picture. The 0 for None is what makes create() stop before reading
// pixels.
int channelsOf(render::PixelLayout layout) {
    switch (layout) {
    case render::PixelLayout::Rgb:
        return 3;
    case render::PixelLayout::Rgba:
        return 4;
    case render::PixelLayout::Luminance:
        return 1;
    case render::PixelLayout::LuminanceAlpha:
        return 2;
    case render::PixelLayout::None:
        return 0;
    }
    return 0;
}

}  // namespace

// Shifts the side right until only its top bit (1) or its top two set bits (3) remain, with power
// counting the shifts. 5 goes 5, 2, 1 and gives 4; 6 goes 6, 3 and gives 2 * 4 = 8. Every positive
// side ends at one of the two, so the loop needs no bound.
int TextureStore::nearestPower(int side) {
    if (side <= 0) return 0;
    int power = 1;
    for (unsigned v = static_cast<unsigned>(side);; v >>= 1, power *= 2) {
        if (v == 1) return power;
        if (v == 3) return power * 4;
    }
}

// Expects non-null pixels, positive sides and a layout with channels, which create() checks
// beforehand. Source rows are read as adjoining, with no padding between them.
std::vector<std::uint8_t> TextureStore::texels(const render::Picture& picture, bool keepAlpha) {
    const int from = channelsOf(picture.layout);
    const int to = keepAlpha ? 4 : 3;
    const std::size_t n = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::vector<std::uint8_t> out(n * static_cast<std::size_t>(to));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = picture.pixels + i * static_cast<std::size_t>(from);
        std::uint8_t* q = &out[i * static_cast<std::size_t>(to)];
        const bool grey = from <= 2;
        q[0] = p[0];
        q[1] = grey ? p[0] : p[1];
        q[2] = grey ? p[0] : p[2];
        // Alpha comes from the fourth byte of RGBA or the second of luminance-alpha; layouts
        // without one become opaque.
        if (to == 4) q[3] = from == 4 ? p[3] : from == 2 ? p[1] : 255;
    }
    return out;
}

// Must not be called on a 1 x 1 level: there is no neighbour to average, and the read would run
// past the data. create() stops its loop before that.
std::vector<std::uint8_t> TextureStore::halve(const std::vector<std::uint8_t>& level, int width, int height,
                                              int channels) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * channels);
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The top left texel of the source box. Along a side of 1 the step is 1 instead of
                // 2, though the output has just one position there anyway.
                const std::size_t i = static_cast<std::size_t>(y) * (height > 1 ? 2 : 1) * row +
                                      static_cast<std::size_t>(x) * (width > 1 ? 2 : 1) * channels + c;
                int value;
                if (width > 1 && height > 1) {
                    // Adding 2 before the division rounds to nearest: 1, 2, 2, 2 sum to 7, and (7
                    // + 2) / 4 gives 2.
                    value = (level[i] + level[i + channels] + level[i + row] + level[i + row + channels] + 2) / 4;
                } else {
                    // One side is 1 here, so the pair lies along the other: the next texel in the
                    // row, or the same column one row down.
                    value = (level[i] + level[i + (width > 1 ? channels : row)]) / 2;
                }
                out[(static_cast<std::size_t>(y) * w + x) * channels + c] = static_cast<std::uint8_t>(value);
            }
        }
    }
    return out;
}

// Each output texel covers a box of sx by sy input texels, and each input texel counts by the area
// it shares with that box. From width 3 to 4, sx is 0.75, so output 1 spans 0.75 to 1.5: a quarter
// of texel 0 and half of texel 1, divided by their total of 0.75. It takes at most 4 channels, the
// size of sum.
void TextureStore::resample(const std::uint8_t* in, int width, int height, int channels, std::uint8_t* out,
                            int outWidth, int outHeight) {
    const double sx = double(width) / outWidth, sy = double(height) / outHeight;
    for (int y = 0; y < outHeight; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < outWidth; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double sum[4] = {0, 0, 0, 0}, area = 0.0;
            // The test against height, like the one against width below, keeps the read inside the
            // picture should y1 round to just above the edge.
            for (int iy = int(y0); iy < height && iy < y1; ++iy) {
                const double wy = std::min(y1, iy + 1.0) - std::max(y0, double(iy));
                for (int ix = int(x0); ix < width && ix < x1; ++ix) {
                    const double wgt = wy * (std::min(x1, ix + 1.0) - std::max(x0, double(ix)));
                    const std::uint8_t* p = in + (static_cast<std::size_t>(iy) * width + ix) * channels;
                    for (int c = 0; c < channels; ++c) sum[c] += wgt * p[c];
                    area += wgt;
                }
            }
            std::uint8_t* q = out + (static_cast<std::size_t>(y) * outWidth + x) * channels;
            // Dividing by the area actually gathered keeps a flat colour flat, and the 0.5 turns
            // the cast's truncation into rounding.
            for (int c = 0; c < channels; ++c) q[c] = static_cast<std::uint8_t>(area > 0 ? sum[c] / area + 0.5 : 0);
        }
    }
}

GLuint TextureStore::create(const render::TextureSettings& settings, const render::Picture& picture, bool* uploaded) {
    // Cleared first, so that every early return reports no image.
    if (uploaded != nullptr) *uploaded = false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(settings.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(settings.magFilter));
    const GLint wrap = settings.wrap == render::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Without usable pixels the name is still returned with its filters and wrap set, but it stays
    // out of withImage_, so hasImage() is false for it.
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 || channelsOf(picture.layout) == 0)
        return name;

    const int channels = settings.keepAlpha ? 4 : 3;
    const GLenum format = settings.keepAlpha ? GL_RGBA : GL_RGB;
    std::vector<std::uint8_t> level = texels(picture, settings.keepAlpha);
    int width = picture.width, height = picture.height;
    // A single level is enough only when the filter reads no mipmaps and both sides are powers of
    // two. Other sizes are resampled even for a plain filter, since ES 2.0 cannot repeat or mipmap
    // them.
    const bool chain = readsMipmaps(settings.minFilter) || !powerOfTwo(width) || !powerOfTwo(height);
    if (chain && (!powerOfTwo(width) || !powerOfTwo(height))) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        // Both sides are halved together below until they fit, which keeps their ratio and leaves
        // them powers of two: under a limit of 2048, 4096 x 1024 becomes 2048 x 512. A failed
        // query leaves most at 0 and skips this.
        int w = nearestPower(width), h = nearestPower(height);
        while (most > 0 && (w > most || h > most)) w = std::max(1, w / 2), h = std::max(1, h / 2);
        std::vector<std::uint8_t> scaled(static_cast<std::size_t>(w) * h * channels);
        resample(level.data(), width, height, channels, scaled.data(), w, h);
        level.swap(scaled);
        width = w, height = h;
    }
    // Rows here are packed without padding, while GL assumes 4-byte alignment by default: an RGB
    // row of 2 texels has 6 bytes, and GL would step 8. The setting stays in force after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (GLint n = 0;; ++n) {
        glTexImage2D(GL_TEXTURE_2D, n, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     level.data());
        // A mipmap filter needs every level down to 1 x 1 or the texture is incomplete: 8 x 2 is
        // followed by 4 x 1, 2 x 1 and 1 x 1. Leaving here also keeps halve() from being given the
        // last one.
        if (!chain || (width == 1 && height == 1)) break;
        // halve() needs the sides of the level it reads, so width and height shrink only
        // afterwards.
        level = halve(level, width, height, channels);
        width = std::max(1, width / 2), height = std::max(1, height / 2);
    }
    withImage_.insert(name);
    if (uploaded != nullptr) *uploaded = true;
    return name;
}

void TextureStore::destroy(GLuint name) {
    if (name == 0) return;
    // GL may hand a deleted name out again, and a stale entry would make hasImage() true for a new
    // texture without pixels.
    withImage_.erase(name);
    glDeleteTextures(1, &name);
}

}  // namespace gles2
