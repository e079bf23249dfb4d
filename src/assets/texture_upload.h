// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a decoded picture becomes a texture: every user of a Texture
// (terrain maps, model skins, the glyph atlas, the levels' symbols and
// layers) uploads through here with its own filters, and the renderer makes
// the texture.
#pragma once

#include "render/renderer.h"

class Texture;

struct TextureUpload {
    bool keepAlpha;            // the texels keep the picture's alpha (else opaque RGB)
    render::Filter minFilter;  // when the texture is drawn smaller
    render::Filter magFilter;  // when drawn larger: Nearest or Linear
    render::Wrap wrap;         // both directions

    // Makes a texture into texture.glName (the caller releases any former
    // one first) with the filters and the wrap; then, when the texture holds
    // pixels of a layout the renderer reads (pixelFormat() not None, upload
    // sizes above 0), uploads them at uploadWidth() x uploadHeight(): the
    // whole mipmap chain when the minification filter reads it (or the
    // picture must be resampled to powers of two), else level 0 alone. The
    // pixels stay in the record; a user whose code never reads them again
    // frees them with Texture::freePixels.
    //
    // The trap: our pixel records are tightly packed, rows of any width,
    // where GL by default reads rows padded to 4 bytes; the renderer reads
    // them as they are (a picture of any width uploads exactly its own
    // pixels) and leaves the library's unpacking as it found it.
    //
    // Returns whether an image was uploaded. A texture without usable pixels
    // still gets its name, bound to no image: drawing with it draws untextured.
    // Needs a current context; without one the name stays 0 and nothing
    // else happens. Leaves the new texture bound on unit 0.
    bool upload(Texture& texture) const;
};
