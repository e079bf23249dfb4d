// SPDX-License-Identifier: GPL-3.0-or-later
// The credits text, read back with the game's own rules: at most 39
// characters an entry, a line feed ends one, a line of 39 runs into an
// empty entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp_file.h"
#include "pictures/credits.h"

namespace {

// The game's reading of the credits file into entries.
std::vector<std::string> entriesOf(const std::string& text) {
    std::vector<std::string> entries;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string entry;
        while (i < text.size() && text[i] != '\n' && entry.size() < 39) entry += text[i++];
        if (i < text.size() && text[i] == '\n' && entry.size() < 39) ++i;
        entries.push_back(entry);
    }
    return entries;
}

TEST(CreditsReader, SplitsEntriesLikeTheGame) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    };
    const std::string line39(39, 'x'), line45(45, 'y');
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {line45 + "\n", {std::string(39, 'y'), std::string(6, 'y')}},
        {line39 + "\nz\n", {line39, "", "z"}},
    };
    for (const auto& c : cases) EXPECT_EQ(entriesOf(c.text), c.entries);
}

TEST(Credits, FileReadsAsOneEntryPerLine) {
    std::vector<std::uint8_t> bytes = vxtest::readBytes(std::string(VX_DATA_ROOT) + "/data/credits/credits.txt");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, gen::creditsText());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::vector<std::string> lines = gen::creditLines();
    // Every line within the limit, so no entry spills or leaves an empty one behind.
    EXPECT_EQ(entriesOf(text), lines);
    EXPECT_GE(lines.size(), 30u);
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), gen::kCreditsLineLimit) << line;
        // Only what the font draws: no tabs, carriage returns or codes above 126.
        for (unsigned char c : line) EXPECT_TRUE(c >= 32 && c < 127) << line;
    }
    EXPECT_EQ(lines.front(), "VORTHANIX");
    // The game prints its own closing line after the roll.
    EXPECT_EQ(text.find("to be continued"), std::string::npos);
    EXPECT_FALSE(lines.back().empty());
    for (const char* name : {"SDL2", "OpenAL Soft", "FreeType", "DejaVu", "GoogleTest", "OpenGL"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

}  // namespace
