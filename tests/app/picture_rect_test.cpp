// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's rectangle in the client area for the chosen shape.
#include <gtest/gtest.h>

#include "app/picture_rect.h"

namespace {

TEST(PictureRectTest, FitsTheChosenShapeCentredAsLargeAsItGoes) {
    const struct {
        int clientWidth, clientHeight, shapeWidth, shapeHeight;
        PictureRect want;
        bool bars;
    } cases[] = {
        {1920, 1080, 640, 480, {240, 0, 1440, 1080}, true},   // 4:3 on 16:9: bars left and right
        {2560, 1080, 640, 480, {560, 0, 1440, 1080}, true},   // on 21:9
        {1920, 1200, 800, 600, {160, 0, 1600, 1200}, true},   // on 16:10
        {1024, 768, 1280, 720, {0, 96, 1024, 576}, true},     // 16:9 on 4:3: bars above and below
        {1025, 768, 640, 480, {0, 0, 1025, 768}, false},      // one pixel over: the whole screen
        {1366, 768, 1920, 1080, {0, 0, 1366, 768}, false},    // 1365.3 wide: the whole screen
        {1024, 768, 640, 480, {0, 0, 1024, 768}, false},      // the same shape fills
        {640, 480, 640, 480, {0, 0, 640, 480}, false},        // a switch to the chosen mode
        {1921, 1080, 640, 480, {240, 0, 1440, 1080}, true},   // the odd pixel goes right
        {1000, 1081, 1000, 1000, {0, 40, 1000, 1000}, true},  // and below
        {0, 0, 640, 480, {0, 0, 0, 0}, false},                // no client yet
        {800, 600, 0, 480, {0, 0, 800, 600}, false},          // no shape
        {16384, 16384, 16384, 1, {0, 8191, 16384, 1}, true},  // large sizes do not overflow
    };
    for (const auto& c : cases) {
        const PictureRect r = PictureRect::fitted(c.clientWidth, c.clientHeight, c.shapeWidth, c.shapeHeight);
        EXPECT_EQ(r.left, c.want.left) << c.clientWidth << "x" << c.clientHeight << " for " << c.shapeWidth << "x"
                                       << c.shapeHeight;
        EXPECT_EQ(r.top, c.want.top) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.width, c.want.width) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.height, c.want.height) << c.clientWidth << "x" << c.clientHeight;
        EXPECT_EQ(r.leavesBars(c.clientWidth, c.clientHeight), c.bars) << c.clientWidth << "x" << c.clientHeight;
        // GL counts rows from the bottom: the bars above and below add up.
        EXPECT_EQ(r.bottomIn(c.clientHeight) + r.height + r.top, c.clientHeight);
    }
}

}  // namespace
