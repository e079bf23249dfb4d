// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's play-camera check on small made-up grounds: open ground
// hides nothing, a wizard at the foot of a tall wall ring is hidden from most
// headings, and a low rim is seen over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "landscape/height_field.h"
#include "landscape/terrain_probe.h"

namespace {

struct ViewCase {
    const char* name;
    float wallRise;  // heightmap levels of a ring round the middle, 4 to 6 cells out
    float least, most;
};

const ViewCase kViews[] = {
    {"open ground", 0.0f, 0.0f, 0.0f},
    {"tall basin wall", 200.0f, 0.5f, 1.0f},
    {"low broken rim", 25.0f, 0.0f, 0.12f},
};

TEST(PlayCameraCheck, CountsTheViewsThatTheGroundBlocks) {
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        gen::HeightField field(128, 128, 60.0f);
        for (int z = 0; z < 128; ++z)
            for (int x = 0; x < 128; ++x) {
                const float d = std::hypot(x - 64.0f, z - 64.0f);
                if (d >= 4.0f && d <= 6.0f) field.at(x, z) += c.wallRise;
            }
        const gen::TerrainProbe probe(field, 10.0f, 0.3f, 10.0f);
        // The wizard walks inside the ring.
        std::vector<std::uint8_t> region(128 * 128, 0);
        for (int z = 61; z <= 67; ++z)
            for (int x = 61; x <= 67; ++x) region[static_cast<std::size_t>(z) * 128 + x] = 1;
        const float share = probe.blockedViews(region, 35.0f, 30.0f, 8, 1);
        EXPECT_GE(share, c.least);
        EXPECT_LE(share, c.most);
    }
}

}  // namespace
