// SPDX-License-Identifier: GPL-3.0-or-later
// PCX reader, palette expansion and the power-of-two resample (which needs
// a current GL context), on bytes in memory; what loads is uploaded at its
// resampled size.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Texture t;
    t.loadFromMemory(Texture::SOURCE_PCX, data, size);
    if (!t.pixels) return 0;
    std::size_t n = static_cast<std::size_t>(t.scaledWidth) * static_cast<std::size_t>(t.scaledHeight) * 4;
    if (t.pixels[n - 1] != 255) std::abort();  // every pixel is opaque
    vxfuzz::uploadAndCheck(t,
                           TextureUpload{true, render::Filter::Linear, render::Filter::Linear, render::Wrap::Repeat});
    return 0;
}
