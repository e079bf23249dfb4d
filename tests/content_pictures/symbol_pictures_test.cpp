// SPDX-License-Identifier: GPL-3.0-or-later
// The town's floating symbols are seen nearly edge-on and at 40 % opacity:
// each medallion must be a dark rim round a field of one saturated colour,
// with the sign kept small enough that the colour carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bmp_file.h"

namespace {

struct SymbolCase {
    const char* name;
    int hue;  // degrees, of the field's colour
};

const SymbolCase kSymbols[] = {{"earth", 45}, {"wind", 182}, {"water", 228}, {"fire", 10}};

float saturation(const std::uint8_t* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi == 0 ? 0.0f : static_cast<float>(hi - lo) / static_cast<float>(hi);
}

int hueOf(const std::uint8_t* p) {
    const float r = p[0], g = p[1], b = p[2];
    const float h = std::atan2(std::sqrt(3.0f) * (g - b), 2.0f * r - g - b) * 180.0f / 3.14159265f;
    return static_cast<int>(std::lround(h < 0 ? h + 360.0f : h));
}

int hueApart(int a, int b) {
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

TEST(SymbolPictures, ADarkRimRoundASaturatedFieldOfTheElementsColour) {
    for (const SymbolCase& c : kSymbols) {
        SCOPED_TRACE(c.name);
        const vxtest::BmpFile bmp =
            vxtest::readBmp(std::string(VX_DATA_ROOT) + "/data/textures/symbols/" + c.name + ".bmp");
        ASSERT_TRUE(bmp.ok);
        const float mid = bmp.width / 2.0f;
        // The rim: every texel of the ring 8 texels inside the medallion's
        // edge is dark, and not clear.
        float edge = 0.0f;
        for (int x = bmp.width / 2; x < bmp.width && !bmp.clear(x, bmp.height / 2); ++x) edge = x + 1 - mid;
        ASSERT_GT(edge, 100.0f);
        int rim = 0, rimDark = 0, disc = 0, field = 0;
        for (int y = 0; y < bmp.height; ++y)
            for (int x = 0; x < bmp.width; ++x) {
                const float r = std::hypot(x + 0.5f - mid, y + 0.5f - mid);
                const std::uint8_t* p = bmp.at(x, y);
                if (r > edge - 9.0f && r < edge - 1.5f) {
                    ++rim;
                    rimDark += !bmp.clear(x, y) && std::max({p[0], p[1], p[2]}) < 70 ? 1 : 0;
                }
                if (r < edge - 1.5f) {
                    ++disc;
                    field += saturation(p) >= 0.6f && std::max({p[0], p[1], p[2]}) >= 100 &&
                                     hueApart(hueOf(p), c.hue) <= 25
                                 ? 1
                                 : 0;
                }
            }
        EXPECT_EQ(rimDark, rim) << "a rim of at least 8 dark texels";
        EXPECT_GE(field, disc * 7 / 10) << "the element's colour over 70 % of the medallion";
    }
}

}  // namespace
