// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/texture_upload.h"

#include "assets/texture.h"

// Describes the texture's own pixels to the current renderer as a picture, stores the GL name that
// comes back in the texture, and passes on whether an image was uploaded.
bool TextureUpload::upload(Texture& texture) const {
    render::Picture picture;
    picture.pixels = texture.pixels;
    picture.width = texture.uploadWidth();
    picture.height = texture.uploadHeight();
    picture.layout = texture.pixelFormat();
    const render::TextureSettings settings{keepAlpha, minFilter, magFilter, wrap};
    bool uploaded = false;
    texture.glName = render::Renderer::current().createTexture(settings, picture, &uploaded);
    return uploaded;
}
