// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: each option, the values it takes, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hi_res_timer.h"
#include "app/command_line.h"
#include "app/startup_settings.h"
#include "app/win_main.h"
#include "platform/platform.h"
#include "render/quality_preset.h"
#include "support/gl_test.h"

namespace {

// Covers two stages: an argument list becomes a CommandLine, and winMain acts on it. The plain
// tests read the parsed fields, the error text and answer(), which gives -1 when nothing ends the
// program early, 0 for --help or --version and 2 for a refusal. The LaunchEntryTest cases hand
// parsed options to winMain on the headless backend, where a pump hook posts the close message
// that ends the run. These runs share the global startupSettings and offeredSettings, so the
// fixture resets both before each test. Arguments are listed without the program's name, which is
// put in front as argv[0].
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "vorthanix");
    return CommandLine::parse(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, OptionsAndTheirValues) {
    // Without arguments fullScreen is -1, not 0, because 0 already stands for --windowed.
    CommandLine none = parse({});
    EXPECT_EQ(none.answer(), -1);
    EXPECT_EQ(none.fullScreen, -1);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.renderer, "gl1");

    // Mixes both spellings of a value, the next argument (--size 1920x1080) and the joined form
    // (--depth=32).
    CommandLine all = parse({"--windowed", "--size", "1920x1080", "--depth=32", "--no-dialog", "--no-sound", "--data",
                             "/opt/games/vx", "--renderer", "gles2", "--quality", "fast"});
    EXPECT_EQ(all.error, "");
    EXPECT_EQ(all.answer(), -1);
    EXPECT_EQ(all.fullScreen, 0);
    EXPECT_EQ(all.width, 1920);
    EXPECT_EQ(all.height, 1080);
    EXPECT_EQ(all.bitsPerPixel, 32);
    EXPECT_TRUE(all.noDialog);
    EXPECT_TRUE(all.noSound);
    EXPECT_EQ(all.dataFolder, "/opt/games/vx");
    EXPECT_EQ(all.quality, "fast");
    EXPECT_EQ(none.quality, "");
    EXPECT_EQ(parse({"--quality=full"}).quality, "full");
    EXPECT_EQ(all.renderer, "gles2");
    EXPECT_EQ(parse({"--renderer=gl1"}).renderer, "gl1");

    // The capital X also checks that the size's separator is taken in either case.
    CommandLine last = parse({"--windowed", "--fullscreen", "--size=2560X1080"});
    EXPECT_EQ(last.fullScreen, 1);  // the last one given wins
    EXPECT_EQ(last.width, 2560);
    EXPECT_EQ(parse({"--help"}).answer(), 0);
    EXPECT_EQ(parse({"--version"}).answer(), 0);
}

// Every refusal names what was wrong and ends with code 2.
TEST(CommandLineTest, UnknownOptionsAndBadValuesAreRefused) {
    // Each error is only a part of the full message. 100x100 and 99999x720 are well formed, so
    // they are refused for their range and not their spelling.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"-x"}, "unknown option '-x'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"--size"}, "--size needs a value"},
        {{"--size", "1280"}, "not '1280'"},
        {{"--size", "1280x"}, "not '1280x'"},
        {{"--size", "100x100"}, "not '100x100'"},
        {{"--size", "99999x720"}, "not '99999x720'"},
        {{"--size=-640x480"}, "not '-640x480'"},
        {{"--depth", "24"}, "--depth takes 16 or 32, not '24'"},
        {{"--depth"}, "--depth needs a value"},
        {{"--data="}, "--data needs a folder"},
        {{"--quality", "best"}, "--quality takes full or fast, not 'best'"},
        {{"--quality"}, "--quality needs a value"},
        {{"--renderer", "gl2"}, "--renderer takes gl1 or gles2, not 'gl2'"},
        {{"--renderer"}, "--renderer needs a value"},
        {{"--windowed", "--help", "--bogus"}, "unknown option '--bogus'"},  // a refusal beats --help
    };
    for (const auto& c : cases) {
        CommandLine o = parse(c.args);
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.args[0] << ": " << o.error;
        // answer() itself prints the refusal and the usage, so the capture has to start before it
        // is called.
        testing::internal::CaptureStderr();
        EXPECT_EQ(o.answer(), 2) << c.args[0];
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("Usage: vorthanix"), std::string::npos) << "the usage follows the refusal";
    }
}

class LaunchEntryTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        startupSettings = StartupSettings{};
        // Every field differs from what NoDialogStartsWithTheGivenSettings asks for (1280 x 720,
        // 32 bits, windowed), so a value that was not carried over shows up there.
        offeredSettings = StartupSettings{640, 480, 16, true};
        hiResTimerState::reset();
        // The count equals 2 just once, so the main window must exist by the second pump;
        // otherwise no close message is posted.
        backend.onPump = [this] {
            if (++pumps == 2 && platform::mainWindow())
                platform::postMessage(platform::mainWindow(), platform::MSG_CLOSE, 0, 0);
        };
    }
    // Starts at 0 for each test, as the fixture is built anew; a test that needs the close in a
    // further run must reset it.
    int pumps = 0;
};

// --no-dialog starts at once with the given settings over the remembered ones.
TEST_F(LaunchEntryTest, NoDialogStartsWithTheGivenSettings) {
    CommandLine o = parse({"--no-dialog", "--windowed", "--size", "1280x720", "--depth", "32"});
    EXPECT_EQ(winMain(o), 0);
    EXPECT_FALSE(backend.dialogRan);
    EXPECT_EQ(startupSettings.width, 1280);
    EXPECT_EQ(startupSettings.height, 720);
    EXPECT_EQ(startupSettings.bitsPerPixel, 32);
    EXPECT_FALSE(startupSettings.fullScreen);
    // An exit code of 0 alone would not show that a frame was drawn.
    EXPECT_GT(backend.swapCount, 0);
}

// The options pick the dialog's first choices when it is shown.
TEST_F(LaunchEntryTest, GivenSettingsArePreselectedInTheDialog) {
    // Launch is the only click, so the size and the windowed mode can come only from the
    // preselection.
    backend.dialogClicks = {IDC_LAUNCH};
    EXPECT_EQ(winMain(parse({"--windowed", "--size", "1920x1080"})), 0);
    EXPECT_TRUE(backend.dialogRan);
    EXPECT_EQ(startupSettings.width, 1920);
    EXPECT_FALSE(startupSettings.fullScreen);
}

// The game draws at the quality asked for, else fast on OSMesa's software
// rasteriser; whatever ran before the game runs at full again after it.
TEST_F(LaunchEntryTest, QualityIsChosenForTheGameAlone) {
    const struct {
        std::vector<const char*> args;
        QualityPreset::Level during;
    } cases[] = {
        {{"--no-dialog"}, QualityPreset::FAST},
        {{"--no-dialog", "--quality", "full"}, QualityPreset::FULL},
        {{"--no-dialog", "--quality", "fast"}, QualityPreset::FAST},
    };
    for (const auto& c : cases) {
        // Without this the second run would count on from the first, pass 2 unnoticed and never be
        // closed.
        pumps = 0;
        // Starts at FULL so that the FAST rows pass only if the hook ran and saw the lower level.
        QualityPreset::Level seen = QualityPreset::FULL;
        // Replaces the fixture's hook, and must be installed in each pass because it refers to
        // that pass's own variable.
        backend.onPump = [&] {
            seen = QualityPreset::current();
            if (++pumps == 2 && platform::mainWindow())
                platform::postMessage(platform::mainWindow(), platform::MSG_CLOSE, 0, 0);
        };
        EXPECT_EQ(winMain(parse(c.args)), 0);
        EXPECT_EQ(seen, c.during) << c.args.back();
        EXPECT_EQ(QualityPreset::current(), QualityPreset::FULL);
    }
}

// --data names the folder holding data/; one without it ends the program with a message.
TEST_F(LaunchEntryTest, DataFolderIsEnteredOrRefused) {
    EXPECT_EQ(winMain(parse({"--no-dialog", "--data", VX_DATA_ROOT})), 0);
    EXPECT_GT(backend.swapCount, 0);
    EXPECT_EQ(winMain(parse({"--no-dialog", "--data", VX_TEST_DIR})), 1);
    // Stops the test here when there is no message, since back() needs a non-empty list.
    ASSERT_FALSE(backend.messageBoxes.empty());
    EXPECT_NE(backend.messageBoxes.back().text.find("cannot find its data"), std::string::npos);
}

}  // namespace
