// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/flat_layer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "scene/view_volume.h"

Texture* FlatLayer::load(const char* path) {
    Texture* texture = new Texture();
    texture->load(path);
    TextureUpload{GL_RGB, GL_LINEAR, GL_LINEAR, GL_REPEAT}.upload(*texture);
    return texture;
}

void FlatLayer::draw(const Texture& texture, float size, float height, float eyeX, float eyeZ, float viewDistance) {
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);

    const float reach = 2.0f * viewDistance;
    const int tiles = static_cast<int>(std::ceil(size / TILE));
    const int firstX = std::max(0, static_cast<int>(std::floor((eyeX - reach) / TILE)));
    const int lastX = std::min(tiles - 1, static_cast<int>(std::floor((eyeX + reach) / TILE)));
    const int firstZ = std::max(0, static_cast<int>(std::floor((eyeZ - reach) / TILE)));
    const int lastZ = std::min(tiles - 1, static_cast<int>(std::floor((eyeZ + reach) / TILE)));

    // Corner (x, z) has texture coordinate (x / 30, z / 30), as one square
    // from (0, 0) to (size, size) would have there. Most tiles lie behind
    // the eye, beside the view or past the far plane: they are not sent.
    const ViewVolume volume = ViewVolume::fromCurrentMatrices();
    glBegin(GL_QUADS);
    for (int j = firstZ; j <= lastZ; ++j) {
        const float z0 = j * TILE, z1 = std::min(size, (j + 1) * TILE);
        for (int i = firstX; i <= lastX; ++i) {
            const float x0 = i * TILE, x1 = std::min(size, (i + 1) * TILE);
            if (ViewVolume::outside(volume.outcode(x0, height, z0), volume.outcode(x1, height, z0),
                                    volume.outcode(x1, height, z1), volume.outcode(x0, height, z1)))
                continue;
            glTexCoord2f(x0 / TILE, z0 / TILE);
            glVertex3f(x0, height, z0);
            glTexCoord2f(x1 / TILE, z0 / TILE);
            glVertex3f(x1, height, z0);
            glTexCoord2f(x1 / TILE, z1 / TILE);
            glVertex3f(x1, height, z1);
            glTexCoord2f(x0 / TILE, z1 / TILE);
            glVertex3f(x0, height, z1);
        }
    }
    glEnd();
    // The texture coordinate stays as the last tile of the square left it.
    if (firstX <= lastX && firstZ <= lastZ) {
        const float x0 = lastX * TILE, z1 = std::min(size, (lastZ + 1) * TILE);
        glTexCoord2f(x0 / TILE, z1 / TILE);
    }

    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void FlatLayer::release(Texture*& texture) {
    delete texture;  // the texture's destructor deletes its GL name and pixels
    texture = nullptr;
}
