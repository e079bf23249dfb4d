// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/picture_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace gen {

// A single pass gathers all the figures, and the tests then run from the most specific to the
// least. Black and white frames have almost no spread either, so testing flatness first would hide
// their own names.
std::string pictureFault(const RgbImage& image, double minSpread) {
    const std::size_t count = image.pixels.size() / 3;
    if (image.width <= 0 || image.height <= 0 || count == 0) return "no pixels";
    bool black = true, white = true;
    double sum = 0.0, squares = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &image.pixels[i * 3];
        // One pixel with a channel at 9 or more clears this flag for good.
        black = black && std::max({p[0], p[1], p[2]}) <= 8;
        white = white && std::min({p[0], p[1], p[2]}) >= 247;
        const double y = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += y;
        squares += y * y;
    }
    if (black) return "a black frame";
    if (white) return "a white frame";
    const double mean = sum / static_cast<double>(count);
    // Variance is the mean of the squares less the square of the mean. Half the pixels at 100 and
    // half at 110 give 11050 - 11025 = 25, a spread of 5. Rounding can take a uniform picture
    // slightly below zero, where the root would be NaN, hence the floor.
    const double spread = std::sqrt(std::max(0.0, squares / static_cast<double>(count) - mean * mean));
    if (spread < minSpread) return "a flat frame";
    return "";
}

std::string fileFault(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "missing";
    // On failure the size comes back as the largest value, not 0, so ec has to be tested after the
    // call.
    if (std::filesystem::file_size(path, ec) == 0 || ec) return "empty";
    return "";
}

RgbImage rowsOf(const RgbImage& image, int top, int bottom) {
    top = std::clamp(top, 0, image.height);
    // Clamping against the already clamped top turns a reversed range into zero rows, which
    // pictureFault reports as "no pixels".
    bottom = std::clamp(bottom, top, image.height);
    RgbImage part;
    part.width = image.width;
    part.height = bottom - top;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    part.pixels.assign(image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(top)),
                       image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(bottom)));
    return part;
}

bool checkPicture(const std::string& what, const RgbImage& image, double minSpread) {
    const std::string fault = pictureFault(image, minSpread);
    if (!fault.empty()) std::fprintf(stderr, "review: %s: %s\n", what.c_str(), fault.c_str());
    return fault.empty();
}

bool checkFile(const std::string& path) {
    const std::string fault = fileFault(path);
    if (!fault.empty()) std::fprintf(stderr, "review: %s: %s\n", path.c_str(), fault.c_str());
    return fault.empty();
}

}  // namespace gen
