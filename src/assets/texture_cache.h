// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures shared by file name: every user that asks for the same file with
// the same upload gets the one texture, loaded and uploaded once, held for
// as long as any of them holds it. Model skins go through here, so a world
// of ten monsters of one kind keeps one copy of their skin in GL.
//
// The cache itself holds no texture: when the last holder lets go, the
// texture is released (GL name deleted) and a later ask loads the file again.
// Its pixels are freed once GL has them; its sizes stay.
#pragma once

#include <memory>
#include <string>

#include "assets/texture_upload.h"

class Texture;

class TextureCache {
public:
    // The texture of file uploaded with upload. A file that cannot be read
    // gives a texture without an image, as Texture::load does. Needs a
    // current GL context; without one the texture has GL name 0 and is not
    // kept for the next ask.
    static std::shared_ptr<Texture> shared(const std::string& file, const TextureUpload& upload);
    // How many of the cache's textures some user still holds.
    static int held();
};
