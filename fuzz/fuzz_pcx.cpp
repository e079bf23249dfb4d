// PCX reader, palette expansion and the power-of-two resample (which needs
// a current GL context) through Texture::load.
#include "assets/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vxfuzz::makeContext();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = vxfuzz::writeInput("pcx", data, size);
    Texture t;
    t.load(path.c_str());
    if (t.pixels) {
        std::size_t n = static_cast<std::size_t>(t.scaledWidth) * static_cast<std::size_t>(t.scaledHeight) * 4;
        if (t.pixels[n - 1] != 255) std::abort();  // every pixel is opaque
    }
    return 0;
}
