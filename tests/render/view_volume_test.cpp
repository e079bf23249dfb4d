// SPDX-License-Identifier: GPL-3.0-or-later
// Which planes of the game's view a point lies beyond, and when a piece is
// wholly outside: what the layers and the ground leave unsent.
#include <gtest/gtest.h>

#include "render/view_volume.h"

namespace {

// The game's projection, glFrustum(-1, 1, -0.75, 0.75, 1, 400), seen from
// the origin looking down -z (identity model-view).
ViewVolume gameView() {
    const float projection[16] = {
        1.0f, 0, 0, 0, 0, 1.0f / 0.75f, 0, 0, 0, 0, -401.0f / 399.0f, -1.0f, 0, 0, -800.0f / 399.0f, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    return ViewVolume(projection, identity);
}

// The side planes all pass through the eye: a point behind it lies beyond
// the far side of each one it does not lie between.
TEST(ViewVolumeTest, OutcodeNamesThePlanesAPointLiesBeyond) {
    const unsigned sides = ViewVolume::BEYOND_LEFT | ViewVolume::BEYOND_RIGHT | ViewVolume::BEYOND_BOTTOM |
                           ViewVolume::BEYOND_TOP;
    struct Case {
        const char* what;
        float x, y, z;
        unsigned code;
    };
    const Case cases[] = {
        {"ahead", 0, 0, -10, 0},
        {"on the left plane", -10, 0, -10, 0},
        {"on the near plane", 0, 0, -1, 0},
        {"on the far plane", 0, 0, -400, 0},
        {"left", -20, 0, -10, ViewVolume::BEYOND_LEFT},
        {"right", 20, 0, -10, ViewVolume::BEYOND_RIGHT},
        {"below", 0, -10, -10, ViewVolume::BEYOND_BOTTOM},
        {"above", 0, 10, -10, ViewVolume::BEYOND_TOP},
        {"past the far plane", 0, 0, -410, ViewVolume::BEYOND_FAR},
        {"behind the eye", 0, 0, 5, sides | ViewVolume::BEYOND_NEAR},
        {"behind and to the left", -30, 0, 5, (sides & ~ViewVolume::BEYOND_RIGHT) | ViewVolume::BEYOND_NEAR},
    };
    const ViewVolume view = gameView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(view.outcode(c.x, c.y, c.z), c.code);
    }
}

// A piece is outside only when all its corners lie beyond the same plane: a
// ground square round the eye has corners beyond different planes, and the
// view passes through it.
TEST(ViewVolumeTest, APieceIsOutsideOnlyBeyondOnePlane) {
    const ViewVolume view = gameView();
    auto square = [&](float x0, float z0, float x1, float z1) {
        return ViewVolume::outside(view.outcode(x0, -1, z0), view.outcode(x1, -1, z0), view.outcode(x1, -1, z1),
                                   view.outcode(x0, -1, z1));
    };
    EXPECT_FALSE(square(-100, -100, 100, 100));  // round the eye
    EXPECT_FALSE(square(-5, -30, 5, -20));       // ahead
    EXPECT_TRUE(square(-100, 10, 100, 100));     // behind
    EXPECT_TRUE(square(-500, -50, -200, -40));   // far to the left
    EXPECT_TRUE(square(-10, -600, 10, -500));    // past the far plane
    EXPECT_FALSE(ViewVolume::outside(view.outcode(-20, 0, -10), view.outcode(20, 0, -10), view.outcode(0, 0, -10)));
}

}  // namespace
