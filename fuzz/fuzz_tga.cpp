// TGA reader through Texture::load.
#include "assets/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string path = vxfuzz::writeInput("tga", data, size);
    Texture t;
    t.load(path.c_str());
    if (t.pixels) {
        std::size_t n = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) *
                        static_cast<std::size_t>(t.bitsPerPixel / 8);
        volatile std::uint8_t last = t.pixels[n - 1];
        (void)last;
    }
    return 0;
}
