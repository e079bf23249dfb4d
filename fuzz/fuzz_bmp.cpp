// BMP reader and the 4-byte expansion of Texture::load.
#include "assets/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = vxfuzz::writeInput("bmp", data, size);
    Texture t;
    t.load(path.c_str());
    if (t.pixels) {
        // The whole record is there: width x height RGBA pixels.
        std::size_t n = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
        if (t.pixels[n - 1] != 0 && t.pixels[n - 1] != 255) std::abort();  // alpha of the last pixel
    }
    return 0;
}
