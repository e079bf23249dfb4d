// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures group writes the same bytes on every run: a fresh run in this
// process matches what the build's generator wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bmp_file.h"
#include "pictures/pictures.h"

namespace {

// Generates the pictures into a new temporary folder and compares them byte for byte with the
// files under the build's data root, then checks that an unwritable target is reported as a
// failure with a message on stderr.
TEST(PicturesDeterminism, AFreshRunWritesTheSameBytesAsTheBuild) {
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/vx_pictures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string fresh = std::string(pattern) + "/data";
    ASSERT_TRUE(gen::generatePictures(fresh));
    const char* files[] = {"textures/symbols/earth.bmp", "textures/symbols/wind.bmp", "textures/symbols/water.bmp",
                           "textures/symbols/fire.bmp",  "textures/title.bmp",        "textures/menu1.bmp",
                           "textures/menu2.bmp",         "textures/menu3.bmp",        "textures/crescentsun.bmp",
                           "textures/loading.bmp",       "textures/buttonUp.bmp",     "textures/buttonDown.bmp",
                           "textures/cursor1.bmp",       "textures/cursor2.bmp",      "font/font.bmp",
                           "credits/credits.txt"};
    for (const char* f : files) {
        auto built = vxtest::readBytes(std::string(VX_DATA_ROOT) + "/data/" + f);
        auto again = vxtest::readBytes(fresh + "/" + f);
        // A missing file reads as empty, and two empty results would compare equal, so the built
        // one must have content.
        EXPECT_FALSE(built.empty()) << f;
        EXPECT_TRUE(built == again) << f;
    }
    // With an error code passed, a failed removal is not thrown and does not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}

TEST(PicturesDeterminism, ReportsAFolderItCannotWrite) {
    // Capture has to start before the call, and fetching the text below ends it.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gen::generatePictures("/proc/no/such/folder"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}

}  // namespace
