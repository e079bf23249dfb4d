// SPDX-License-Identifier: GPL-3.0-or-later
// The quality choice: its names and which renderers count as software ones.
#include <gtest/gtest.h>

#include "render/quality_preset.h"

namespace {

// The software names stand at the start, in the middle and in capitals, so neither position nor
// case may matter. An empty or null name counts as hardware.
TEST(QualityPresetTest, SoftwareRenderersChooseFast) {
    const struct {
        const char* renderer;
        QualityPreset::Level level;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityPreset::FAST},
        {"Gallium 0.4 on softpipe", QualityPreset::FAST},
        {"Google SwiftShader", QualityPreset::FAST},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", QualityPreset::FAST},
        {"LLVMPIPE", QualityPreset::FAST},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", QualityPreset::FULL},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", QualityPreset::FULL},  // LLVM alone is no rasteriser
        {"", QualityPreset::FULL},
        {nullptr, QualityPreset::FULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QualityPreset::forRenderer(c.renderer), c.level) << (c.renderer ? c.renderer : "null");
}

TEST(QualityPresetTest, NamesReadBackAndOthersAreRefused) {
    // Starts at the other value, so FAST below can only come from parse.
    QualityPreset::Level level = QualityPreset::FULL;
    EXPECT_TRUE(QualityPreset::parse("fast", level));
    EXPECT_EQ(level, QualityPreset::FAST);
    EXPECT_STREQ(QualityPreset::name(level), "fast");
    EXPECT_TRUE(QualityPreset::parse("full", level));
    EXPECT_EQ(level, QualityPreset::FULL);
    EXPECT_STREQ(QualityPreset::name(level), "full");
    // Names must match exactly: a capital or a trailing space is enough to be refused.
    for (const char* other : {"", "Fast", "low", "fast "}) {
        // Set afresh for each name, to a value that a fallback to FULL would visibly overwrite.
        level = QualityPreset::FAST;
        EXPECT_FALSE(QualityPreset::parse(other, level)) << other;
        EXPECT_EQ(level, QualityPreset::FAST) << "a refused name leaves the value as it was";
    }
    // This holds after the parse calls above: they fill the caller's variable and leave the
    // process's own choice alone.
    EXPECT_EQ(QualityPreset::current(), QualityPreset::FULL) << "a process draws full until it chooses";
}

}  // namespace
