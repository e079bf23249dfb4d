// SPDX-License-Identifier: GPL-3.0-or-later
// TGA reader on bytes in memory; what loads is uploaded as the terrain
// uploads its maps (and model skins theirs): RGB, with mipmaps.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Texture t;
    t.loadFromMemory(Texture::SOURCE_TGA, data, size);
    if (!t.pixels) return 0;
    std::size_t n = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) *
                    static_cast<std::size_t>(t.bitsPerPixel / 8);
    volatile std::uint8_t last = t.pixels[n - 1];  // the whole record is there
    (void)last;
    vxfuzz::uploadAndCheck(t, TextureUpload{false, render::Filter::LinearMipmapLinear, render::Filter::Linear,
                                            render::Wrap::Repeat});
    return 0;
}
