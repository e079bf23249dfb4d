#include "assets/texture_upload.h"

#include <GL/glu.h>

#include "assets/texture.h"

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
    const GLint result =
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, width, height, format, GL_UNSIGNED_BYTE, texture.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, formerAlignment);
    return result == 0;
}
