// SPDX-License-Identifier: GPL-3.0-or-later
// The shader renderer's texels: every picture layout as the RGB or RGBA
// texels GL 1 would keep, the mipmap levels GLU builds, and the sizes a
// picture of other sides is resampled to.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/gles2/texture_store.h"

namespace {

using gles2::TextureStore;

TEST(TextureStore, SidesGoToGlusNearestPowerOfTwo) {
    const int cases[][2] = {{1, 1}, {2, 2},   {3, 4},     {5, 4},     {6, 8},
                            {7, 8}, {12, 16}, {100, 128}, {640, 512}, {768, 1024}};
    for (const auto& c : cases) EXPECT_EQ(TextureStore::nearestPower(c[0]), c[1]) << c[0];
}

TEST(TextureStore, EveryLayoutBecomesTheKeptTexels) {
    struct Case {
        render::PixelLayout layout;
        std::vector<std::uint8_t> in;
        bool keepAlpha;
        std::vector<std::uint8_t> out;
    };
    const Case cases[] = {
        {render::PixelLayout::Rgb, {10, 20, 30}, true, {10, 20, 30, 255}},
        {render::PixelLayout::Rgb, {10, 20, 30}, false, {10, 20, 30}},
        {render::PixelLayout::Rgba, {10, 20, 30, 40}, false, {10, 20, 30}},
        {render::PixelLayout::Rgba, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {render::PixelLayout::Luminance, {77}, true, {77, 77, 77, 255}},
        {render::PixelLayout::LuminanceAlpha, {77, 5}, true, {77, 77, 77, 5}},
        {render::PixelLayout::LuminanceAlpha, {77, 5}, false, {77, 77, 77}},
    };
    for (const Case& c : cases) {
        const render::Picture p{c.in.data(), 1, 1, c.layout};
        EXPECT_EQ(TextureStore::texels(p, c.keepAlpha), c.out) << static_cast<int>(c.layout) << " " << c.keepAlpha;
    }
}

TEST(TextureStore, HalvingRoundsTheBoxMeanAndKeepsALongSide) {
    // 2 x 2 of one channel: (1 + 2 + 3 + 5 + 2) / 4 = 3.
    EXPECT_EQ(TextureStore::halve({1, 2, 3, 5}, 2, 2, 1), std::vector<std::uint8_t>({3}));
    // 4 x 1: pairs, the side of 1 stays.
    EXPECT_EQ(TextureStore::halve({10, 20, 31, 40}, 4, 1, 1), std::vector<std::uint8_t>({15, 35}));
    // 1 x 2 of RGB: the two rows.
    EXPECT_EQ(TextureStore::halve({0, 100, 200, 10, 110, 250}, 1, 2, 3), std::vector<std::uint8_t>({5, 105, 225}));
}

TEST(TextureStore, ResamplingAveragesTheAreaEachTexelCovers) {
    const std::uint8_t in[3] = {0, 90, 180};  // 3 x 1, one channel
    std::uint8_t out[4] = {};
    TextureStore::resample(in, 3, 1, 1, out, 4, 1);  // each out texel covers 3/4 of an in texel
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 60);   // (0.25 * 0 + 0.5 * 90) / 0.75
    EXPECT_EQ(out[2], 120);  // (0.5 * 90 + 0.25 * 180) / 0.75
    EXPECT_EQ(out[3], 180);
}

}  // namespace
