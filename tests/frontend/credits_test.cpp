// SPDX-License-Identifier: GPL-3.0-or-later
// The credits: reading the text into entries, and the roll's timeline with
// its music fade and the quit message.
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "menu_fixture.h"
#include "platform/audio_device.h"
#include "platform/platform.h"

namespace {

using fetest::MenuFixture;

class CreditsTest : public MenuFixture {
protected:
    // A credits file of the test's own, under a relative folder.
    std::string write(const std::string& text) {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        const std::string folder = std::string("frontend-scratch/") + info->name();
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/credits.txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (int i = 0; i < menu->creditCount; ++i) out.emplace_back(menu->creditLines[i]);
        return out;
    }
    bool quitPosted() {
        platform::Message m;
        return platform::peekMessage(&m) && m.message == platform::MSG_QUIT;
    }
};

TEST_F(CreditsTest, TheGeneratedCreditsAreRead) {
    EXPECT_GT(menu->creditCount, 10);
    EXPECT_FLOAT_EQ(menu->creditsEnd, menu->creditCount + 20.0f);
}

TEST_F(CreditsTest, LinesBecomeEntriesOfAtMostThirtyNineCharacters) {
    const std::string c39(39, 'c');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;
    } cases[] = {
        {"45 characters", std::string(45, 'x') + "\n", {std::string(39, 'x'), std::string(6, 'x')}},
        {"exactly 39", c39 + "\nnext\n", {c39, "", "next"}},
        {"last line without a line feed", "one\ntwo", {"one", "two"}},
        {"empty lines", "one\n\n\nfour\n", {"one", "", "", "four"}},
        {"percent signs", "100% %d %s %n\n", {"100% %d %s %n"}},
        {"empty file", "", {}},
        {"only a line feed", "\n", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->loadCredits(write(c.text).c_str());
        EXPECT_EQ(entries(), c.expected);
        EXPECT_FLOAT_EQ(menu->creditsEnd, static_cast<float>(c.expected.size()) + 20.0f);
    }
}

// What cannot be read as a file of text is no credits: E = 0, the short roll.
// A folder opens for reading on some systems, a pipe without a writer blocks
// the open, and a device such as /dev/zero never ends.
TEST_F(CreditsTest, WhatIsNotARegularFileGivesNoEntries) {
    const std::string folder = "frontend-scratch/WhatIsNotARegularFileGivesNoEntries";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/a-folder");
    ASSERT_EQ(mkfifo((folder + "/a-pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder + "/zeros");
    std::filesystem::create_symlink("a-folder", folder + "/link-to-a-folder");
    for (const char* name : {"missing", "a-folder", "a-pipe", "zeros", "link-to-a-folder"}) {
        SCOPED_TRACE(name);
        menu->loadCredits(write("one\ntwo\n").c_str());
        ASSERT_EQ(menu->creditCount, 2);
        menu->loadCredits((folder + "/" + name).c_str());
        EXPECT_EQ(menu->creditCount, 0);
        EXPECT_EQ(menu->creditLines, nullptr);
        EXPECT_FLOAT_EQ(menu->creditsEnd, 0.0f);
    }
}

// A file of more entries than the roll keeps is read up to that many: a
// file of line feeds alone would otherwise cost 40 bytes of memory a byte.
TEST_F(CreditsTest, ReadingStopsAtTheLargestRoll) {
    const int most = Menu::CREDIT_MAX_ENTRIES;
    const std::string path = write(std::string(static_cast<std::size_t>(most) - 1, '\n') + "last\nbeyond\n");
    menu->loadCredits(path.c_str());
    ASSERT_EQ(menu->creditCount, most);
    EXPECT_STREQ(menu->creditLines[most - 1], "last");
    EXPECT_FLOAT_EQ(menu->creditsEnd, static_cast<float>(most) + 20.0f);
}

// Counts the glyphs one credits frame draws at 8 s, when both entries stand
// in the middle of the screen and the closing picture is still far below:
// one per character, as the text stands.
TEST_F(CreditsTest, EntriesArePrintedAsTheyStandPercentSignsIncluded) {
    menu->loadCredits(write("50% %d%s%n\nab\n").c_str());
    enter(MODE_CREDITS, 8.0f);
    // Glyph squares are 0.15 high: the backdrop is not.
    std::size_t glyphs = 0;
    for (const Quad& q : feedbackQuads([&] { menu->frame(0.1f); }))
        if (std::abs((q.maxY - q.minY) - 0.15f * height_ / 1.5f) < 0.5f) ++glyphs;
    EXPECT_EQ(glyphs, 10u + 2u);
}

// Where the lines of a long roll stand: each glyph square on screen belongs
// to the line its entry has at that time (top - 0.15 i, top = -1.2 + 0.15 t)
// to within a pixel, every line wholly on screen shows both its glyphs, and
// no other glyph is drawn. Late in a roll of a million entries a float sum
// of the line steps, or the block's rise in float, puts them pixels off.
TEST_F(CreditsTest, EveryLineOnScreenStandsInItsPlaceAtAnyTimeOfTheRoll) {
    struct Case {
        int entries;
        double t;
    } cases[] = {{40, 8.25}, {40, 30.25}, {1000000, 12.25}, {1000000, 524300.25}, {1000000, 999990.25}};
    const double pixel = 1.5 / height_;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries at " << c.t << " s");
        std::string text;
        for (int i = 0; i < c.entries; ++i) text += "ab\n";
        menu->loadCredits(write(text).c_str());
        ASSERT_EQ(menu->creditCount, c.entries);
        enter(MODE_CREDITS);
        menu->screenTime = c.t;
        const double top = -1.2 + 0.15 * c.t;
        std::map<long, int> glyphsOfLine;
        for (const Quad& q : feedbackQuads([&] { menu->frame(0.0f); })) {
            if (std::abs((q.maxY - q.minY) - 0.15f * height_ / 1.5f) > 0.5f) continue;  // not a whole glyph
            const double y = (q.minY + q.maxY) / 2.0 * pixel - 0.75;
            const long line = std::lround((top - y) / 0.15);
            EXPECT_NEAR(y, top - 0.15 * static_cast<double>(line), pixel) << "line " << line;
            ++glyphsOfLine[line];
        }
        std::map<long, int> expected;
        for (long i = 0; i < c.entries; ++i)
            if (std::abs(top - 0.15 * static_cast<double>(i)) + 0.075 < 0.75) expected[i] = 2;
        EXPECT_EQ(glyphsOfLine, expected);
        EXPECT_FALSE(expected.empty());
    }
}

// The screen clock keeps counting a frame's time however long a screen has
// been up (a float stops at 2^19 s, where a 60th of a second is below half its step).
TEST_F(CreditsTest, TheClockKeepsCountingOnALongRoll) {
    enter(MODE_CREDITS);
    for (double start : {1000.0, 524288.0, 10000000.0}) {
        SCOPED_TRACE(start);
        menu->screenTime = start;
        frame(1.0f / 60.0f);
        EXPECT_NEAR(menu->screenTime - start, 1.0 / 60.0, 1e-6);
    }
}

// Frames of 0.25 s, so the screen clock lands on whole quarters exactly.
TEST_F(CreditsTest, TheRollFadesTheMusicOnceAndQuitsAfterItsEnd) {
    struct Case {
        const char* name;
        int lines;  // -1: no credits file
        float fadeAfter, quitAfter;
    } cases[] = {
        {"30 lines", 30, 53.5f, 55.0f},
        {"no file, the short roll", -1, 3.5f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int i = 0; i < c.lines; ++i) text += "Line " + std::to_string(i) + "\n";
        menu->loadCredits(c.lines < 0 ? "frontend-scratch/none/credits.txt" : write(text).c_str());
        enter(MODE_PLAY);
        enter(MODE_CREDITS, 0.25f);
        while (menu->screenTime < c.fadeAfter) {
            EXPECT_FALSE(menu->musicFading) << menu->screenTime;
            frame(0.25f);
        }
        EXPECT_FLOAT_EQ(menu->screenTime, c.fadeAfter);
        EXPECT_FALSE(menu->musicFading);
        frame(0.25f);
        EXPECT_TRUE(menu->musicFading);
        // The fade runs on the output's own timer; once it is going, put the
        // music back to full: no later frame asks for a fade again.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        EXPECT_LT(platform::musicGain(sound.device), 0.999f);
        platform::fadeMusic(sound.device, 1.0f, 0);
        while (menu->screenTime < c.quitAfter) {
            EXPECT_FALSE(quitPosted()) << menu->screenTime;
            frame(0.25f);
        }
        EXPECT_FLOAT_EQ(menu->screenTime, c.quitAfter);
        EXPECT_FALSE(quitPosted());
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FLOAT_EQ(platform::musicGain(sound.device), 1.0f);
        frame(0.25f);
        EXPECT_TRUE(quitPosted());
        platform::Message m;
        platform::getMessage(&m);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(wizard->mode, MODE_CREDITS);
    }
}

}  // namespace
