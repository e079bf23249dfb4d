// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture_upload.h"

#include <GL/glu.h>

#include <cstring>
#include <vector>

#include "assets/texture.h"

namespace {

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int bytesPerPixel(GLenum format) {
    switch (format) {
    case GL_LUMINANCE: return 1;
    case GL_LUMINANCE_ALPHA: return 2;
    case GL_RGB: return 3;
    default: return 4;
    }
}

// GLU resamples a picture whose sides are not powers of two, and its
// resampling reads up to a row past the picture's last one. Such a picture
// is handed over from a copy with two spare rows (the last row again).
const std::uint8_t* withSpareRows(const Texture& texture, GLenum format, std::vector<std::uint8_t>& copy) {
    const int width = texture.uploadWidth(), height = texture.uploadHeight();
    if (powerOfTwo(width) && powerOfTwo(height)) return texture.pixels;
    const std::size_t row = static_cast<std::size_t>(width) * bytesPerPixel(format);
    const std::size_t size = row * static_cast<std::size_t>(height);
    copy.resize(size + 2 * row);
    std::memcpy(copy.data(), texture.pixels, size);
    std::memcpy(copy.data() + size, texture.pixels + size - row, row);
    std::memcpy(copy.data() + size + row, texture.pixels + size - row, row);
    return copy.data();
}

bool readsMipmaps(GLint minFilter) {
    return minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_LINEAR_MIPMAP_NEAREST ||
           minFilter == GL_NEAREST_MIPMAP_LINEAR || minFilter == GL_LINEAR_MIPMAP_LINEAR;
}

// A picture GL takes as it is: sides that are powers of two and no larger
// than GL's limit. GLU would upload it unchanged as level 0 too.
bool takenAsItIs(int width, int height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return powerOfTwo(width) && powerOfTwo(height) && width <= largest && height <= largest;
}

}  // namespace

bool TextureUpload::upload(Texture& texture) const {
    glGenTextures(1, &texture.glName);
    if (texture.glName == 0) return false;  // no current context
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    const GLenum format = texture.pixelFormat();
    const int width = texture.uploadWidth();
    const int height = texture.uploadHeight();
    if (texture.pixels == nullptr || format == 0 || width <= 0 || height <= 0) return false;

    GLint formerAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &formerAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint result = 0;
    if (!readsMipmaps(minFilter) && takenAsItIs(width, height)) {
        // The filter never reads the smaller levels: level 0 alone, a quarter
        // less memory and no time spent building the chain.
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, texture.pixels);
    } else {
        std::vector<std::uint8_t> copy;
        const std::uint8_t* pixels = withSpareRows(texture, format, copy);
        result = gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, formerAlignment);
    return result == 0;
}
