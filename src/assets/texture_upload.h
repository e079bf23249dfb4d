// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a decoded picture becomes a GL texture: every user of a
// Texture (terrain maps, model skins, the glyph atlas, the levels' symbols
// and layers) uploads through here with its own filters.
#pragma once

#include <GL/gl.h>

class Texture;

struct TextureUpload {
    GLint internalFormat;  // how GL keeps the texels (GL_RGB, GL_RGBA)
    GLint minFilter;       // GL_TEXTURE_MIN_FILTER
    GLint magFilter;       // GL_TEXTURE_MAG_FILTER
    GLint wrap;            // GL_TEXTURE_WRAP_S and _T

    // Generates a GL name into texture.glName (the caller releases any
    // former one first), binds it and sets the filters and the wrap; then,
    // when the texture holds pixels of a layout GL can read (pixelFormat()
    // not 0, upload sizes above 0), uploads them at uploadWidth() x
    // uploadHeight(): the whole mipmap chain when the minification filter
    // reads it (or GLU must resample the picture to powers of two), else
    // level 0 alone. The pixels stay in the record; a user whose code never
    // reads them again frees them with Texture::freePixels.
    //
    // Our pixel records are tightly packed, so the upload reads rows with an
    // unpack alignment of 1 (GL's default of 4 would read past the rows of an
    // odd-width RGB picture) and gives the former alignment back afterwards.
    //
    // Returns whether an image was uploaded. A texture without usable pixels
    // still gets its name, bound to no image: drawing with it draws untextured.
    // Needs a current GL context; without one the name stays 0 and nothing
    // else happens. Leaves the new texture bound to GL_TEXTURE_2D.
    bool upload(Texture& texture) const;
};
