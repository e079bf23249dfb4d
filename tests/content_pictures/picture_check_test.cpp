// SPDX-License-Identifier: GPL-3.0-or-later
// The review programs' picture checks: what shows nothing fails, what shows
// something passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/picture_check.h"

namespace {

gen::RgbImage filled(int value) { return gen::RgbImage(64, 48, value, value, value); }

// Value noise of +-amplitude around mid grey.
gen::RgbImage noisy(int amplitude) {
    gen::RgbImage image = filled(128);
    unsigned x = 1;
    for (std::uint8_t& p : image.pixels) {
        x = x * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>(128 + static_cast<int>((x >> 16) % (2 * amplitude + 1)) - amplitude);
    }
    return image;
}

TEST(PictureCheck, BlackWhiteFlatAndEmptyFramesFail) {
    gen::RgbImage horizon = filled(255);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 64; ++x) horizon.set(x, y, 120, 180, 240);  // a sky over a white ground
    const struct {
        const char* name;
        gen::RgbImage image;
        const char* fault;
    } cases[] = {
        {"no pixels", gen::RgbImage(), "no pixels"},
        {"black", filled(0), "a black frame"},
        {"nearly black", filled(6), "a black frame"},
        {"white", filled(255), "a white frame"},
        {"grey", filled(128), "a flat frame"},
        {"grey with a trace of noise", noisy(2), "a flat frame"},
        {"noise", noisy(40), ""},
        {"sky over ground", horizon, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gen::pictureFault(c.image), c.fault);
    }
    // The ground alone, below such a horizon, is the white it is.
    EXPECT_EQ(gen::pictureFault(gen::rowsOf(horizon, 24, 48)), "a white frame");
    EXPECT_EQ(gen::pictureFault(gen::rowsOf(horizon, 20, 30)), "");
}

TEST(PictureCheck, AMissingOrEmptyFileFails) {
    const std::string dir = "content-scratch/picture-check";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/empty.png").close();
    std::ofstream(dir + "/full.png") << "bytes";
    EXPECT_EQ(gen::fileFault(dir + "/missing.png"), "missing");
    EXPECT_EQ(gen::fileFault(dir), "missing");
    EXPECT_EQ(gen::fileFault(dir + "/empty.png"), "empty");
    EXPECT_EQ(gen::fileFault(dir + "/full.png"), "");
}

}  // namespace
