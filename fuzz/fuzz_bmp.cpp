// SPDX-License-Identifier: GPL-3.0-or-later
// BMP reader and the 4-byte expansion, on bytes in memory; what loads is
// uploaded as the font and the menu upload their pictures.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Texture t;
    t.loadFromMemory(Texture::SOURCE_BMP, data, size);
    if (!t.pixels) return 0;
    // The whole record is there: width x height RGBA pixels, black transparent.
    std::size_t n = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    const std::uint8_t* last = t.pixels + n - 4;
    bool black = last[0] == 0 && last[1] == 0 && last[2] == 0;
    if (last[3] != (black ? 0 : 255)) std::abort();
    vxfuzz::uploadAndCheck(t,
                           TextureUpload{true, render::Filter::Nearest, render::Filter::Nearest, render::Wrap::Repeat});
    return 0;
}
