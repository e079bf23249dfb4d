// SPDX-License-Identifier: GPL-3.0-or-later
#include "worlds/flat_layer.h"

#include <algorithm>
#include <cmath>

#include "assets/texture.h"
#include "assets/texture_upload.h"
#include "render/view_volume.h"
#include "render/vertex_list.h"

Texture* FlatLayer::load(const char* path) {
    Texture* texture = new Texture();
    texture->load(path);
    TextureUpload{false, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat}.upload(*texture);
    return texture;
}

void FlatLayer::draw(const Texture& texture, float size, float height, float eyeX, float eyeZ, float viewDistance) {
    render::Renderer& r = render::Renderer::current();
    r.setBlend(render::Blend::Alpha);
    r.setTexture(0, texture.glName);
    r.setColour(1.0f, 1.0f, 1.0f, 0.5f);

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
    render::VertexList list;
    for (int j = firstZ; j <= lastZ; ++j) {
        const float z0 = j * TILE, z1 = std::min(size, (j + 1) * TILE);
        for (int i = firstX; i <= lastX; ++i) {
            const float x0 = i * TILE, x1 = std::min(size, (i + 1) * TILE);
            if (ViewVolume::outside(volume.outcode(x0, height, z0), volume.outcode(x1, height, z0),
                                    volume.outcode(x1, height, z1), volume.outcode(x0, height, z1)))
                continue;
            list.coord(x0 / TILE, z0 / TILE);
            list.vertex(x0, height, z0);
            list.coord(x1 / TILE, z0 / TILE);
            list.vertex(x1, height, z0);
            list.coord(x1 / TILE, z1 / TILE);
            list.vertex(x1, height, z1);
            list.coord(x0 / TILE, z1 / TILE);
            list.vertex(x0, height, z1);
        }
    }
    list.draw(render::Primitive::Quads);

    r.setBlend(render::Blend::Off);
    r.setTexture(0, 0);
}

void FlatLayer::release(Texture*& texture) {
    delete texture;  // the texture's destructor deletes its texture name and pixels
    texture = nullptr;
}
