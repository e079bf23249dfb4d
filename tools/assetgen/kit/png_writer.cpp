// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG writers of image_writer.h, in a file of their own: the generator
// built for the browser writes no PNG and has no libpng to link.
#include <png.h>

#include "kit/image_writer.h"

namespace gen {

bool writePng(const std::string& path, const RgbImage& image) {
    auto slash = path.rfind('/');
    if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

bool writePng(const std::string& path, const RgbImage& image, const std::vector<std::uint8_t>& alpha) {
    std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (alpha.size() != count) return false;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = image.pixels[i * 3 + k];
        rgba[i * 4 + 3] = alpha[i];
    }
    auto slash = path.rfind('/');
    if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

}  // namespace gen
