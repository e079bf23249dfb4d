// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered screen settings: what a file of each kind gives, how it is
// written, and the dialog and the entry point using it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/hi_res_timer.h"
#include "app/settings_file.h"
#include "app/startup_settings.h"
#include "app/win_main.h"
#include "platform/platform.h"
#include "support/gl_test.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder of its own for each test, below the build's test folder.
class SettingsFileTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        folder = fs::path(VX_TEST_DIR) / "settings" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        startupSettings = StartupSettings{};
        offeredSettings = SettingsFile::defaults();
        hiResTimerState::reset();
    }
    void TearDown() override {
        offeredSettings = SettingsFile::defaults();
        HeadlessTest::TearDown();
    }
    std::string file() const { return (folder / "settings.ini").string(); }
    void write(const std::string& bytes) {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    fs::path folder;
};

void expectSettings(const StartupSettings& got, const StartupSettings& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width) << what;
    EXPECT_EQ(got.height, want.height) << what;
    EXPECT_EQ(got.bitsPerPixel, want.bitsPerPixel) << what;
    EXPECT_EQ(got.fullScreen, want.fullScreen) << what;
}

const char* const kGood = "# Vorthanix settings\n[screen]\nwidth = 1280\nheight = 720\ndepth = 32\nfullscreen = 0\n";

// Every kind of file: what it gives and what the warning names. A damaged,
// empty, huge or unreadable file gives the defaults and one line of warning.
TEST_F(SettingsFileTest, EachKindOfFileGivesItsSettingsOrTheDefaultsWithAWarning) {
    const StartupSettings defaults = SettingsFile::defaults();
    const StartupSettings wide{1280, 720, 32, false};
    const struct Case {
        const char* name;
        std::string bytes;  // "<none>": no file; "<folder>": a folder in its place
        StartupSettings want;
        const char* warning;  // empty: none
    } cases[] = {
        {"no file yet", "<none>", defaults, ""},
        {"as written", kGood, wide, ""},
        {"Windows line ends, spaces, comments, unknown keys",
         "; kept\r\n[screen]\r\n  width=1280 \r\nheight =720\r\ndepth= 32\r\nfullscreen = 0\r\nvsync = 1\r\n", wide,
         ""},
        {"some keys only", "width = 1920\nheight = 1080\n", {1920, 1080, 16, true}, ""},
        {"empty", "", defaults, "it is empty"},
        {"blank lines only", "\n  \n\r\n", defaults, "it is empty"},
        {"huge", std::string(SettingsFile::MOST_BYTES + 1, '#'), defaults, "it is too large"},
        {"binary",
         std::string("\x7f"
                     "ELF\x02\x01\x00\x00\xff\xfe",
                     10),
         defaults, "line 1 is not a setting"},
        {"cut short in a number", "[screen]\nwidth = 12", defaults, "line 2 has a bad width"},
        {"depth of 24", "depth = 24\n", defaults, "line 1 has a bad depth"},
        {"negative width", "width = -640\n", defaults, "line 1 has a bad width"},
        {"number too long", "height = 99999999999\n", defaults, "line 1 has a bad height"},
        {"words for a flag", "fullscreen = yes\n", defaults, "line 1 has a bad fullscreen"},
        {"a good line, then garbage", std::string(kGood) + "\x01\x02\x03\n", defaults, "line 7 is not a setting"},
        {"a folder in its place", "<folder>", defaults, "it cannot be read"},
    };
    for (const Case& c : cases) {
        fs::remove_all(file());
        if (c.bytes == "<folder>")
            fs::create_directories(file());
        else if (c.bytes != "<none>")
            write(c.bytes);
        SettingsFile settings(file());
        expectSettings(settings.load(), c.want, c.name);
        const std::string& warning = settings.warning();
        if (*c.warning == '\0') {
            EXPECT_EQ(warning, "") << c.name;
            continue;
        }
        EXPECT_NE(warning.find(c.warning), std::string::npos) << c.name << ": " << warning;
        EXPECT_NE(warning.find(file()), std::string::npos) << c.name << ": the warning names the file";
        EXPECT_EQ(warning.find('\n'), std::string::npos) << c.name << ": one line";
    }
}

// Saving goes through a temporary file renamed over the old one: the result
// reads back, nothing is left beside it, and a stale temporary file from a
// crash is simply replaced.
TEST_F(SettingsFileTest, SavedSettingsReadBackAndLeaveNoTemporaryFile) {
    const StartupSettings wanted[] = {{1920, 1080, 32, true}, {800, 600, 16, false}};
    write(std::string("width = 1\n"));  // a damaged file is replaced too
    std::ofstream(file() + ".tmp") << "half a fi";
    for (const StartupSettings& s : wanted) {
        SettingsFile settings(file());
        ASSERT_TRUE(settings.save(s)) << settings.warning();
        EXPECT_FALSE(fs::exists(file() + ".tmp"));
        SettingsFile again(file());
        expectSettings(again.load(), s, "read back");
        EXPECT_EQ(again.warning(), "");
    }
    // The folder is made when it is missing.
    SettingsFile nested((folder / "deeper" / "vorthanix" / "settings.ini").string());
    EXPECT_TRUE(nested.save(wanted[0])) << nested.warning();
    // A folder that cannot be made (a file stands in its way): false and a warning.
    SettingsFile blocked((folder / "settings.ini" / "settings.ini").string());
    EXPECT_FALSE(blocked.save(wanted[0]));
    EXPECT_NE(blocked.warning().find("could not be written"), std::string::npos);
}

// The dialog opens on the remembered choices; Launch alone keeps them.
TEST_F(SettingsFileTest, TheDialogOffersTheRememberedChoices) {
    backend.desktopWidth = 1600;
    backend.desktopHeight = 900;
    const StartupSettings cases[] = {{1024, 768, 32, false},
                                     {800, 600, 16, true},
                                     {640, 480, 32, false},
                                     {2560, 1080, 16, true},
                                     {1600, 900, 32, true}};  // the last: the desktop's
    for (const StartupSettings& remembered : cases) {
        offeredSettings = remembered;
        backend.dialogClicks = {IDC_LAUNCH};
        platform::DialogTemplate t = settingsDialogTemplate();
        EXPECT_EQ(platform::dialogBox(t, settingsDialogProc, 0), IDC_LAUNCH);
        expectSettings(startupSettings, remembered, "launched at once");
    }
    // A size the dialog does not offer (the desktop has changed since): 640 x 480.
    offeredSettings = {1366, 768, 32, true};
    backend.dialogClicks = {IDC_LAUNCH};
    platform::DialogTemplate t = settingsDialogTemplate();
    platform::dialogBox(t, settingsDialogProc, 0);
    expectSettings(startupSettings, {640, 480, 32, true}, "an unknown size");
}

// A whole start: the file's choices offered, the new choices written back;
// a damaged file starts from the defaults and is mended by the save.
TEST_F(SettingsFileTest, TheEntryPointReadsAndWritesTheFile) {
    backend.playerSettingsFolder = folder.string() + "/";
    write(kGood);
    backend.dialogClicks = {IDC_32BITS, IDC_LAUNCH};
    int frames = 0;
    backend.onPump = [&frames] {
        if (++frames == 2 && platform::mainWindow())
            platform::postMessage(platform::mainWindow(), platform::MSG_CLOSE, 0, 0);
    };
    EXPECT_EQ(winMain(), 0);
    expectSettings(startupSettings, {1280, 720, 32, false}, "the run's settings");
    SettingsFile after(file());
    expectSettings(after.load(), {1280, 720, 32, false}, "written back");

    write("\xff\xfe garbage");
    startupSettings = StartupSettings{};
    frames = 0;
    backend.dialogClicks = {IDC_LAUNCH};
    EXPECT_EQ(winMain(), 0);
    expectSettings(startupSettings, SettingsFile::defaults(), "after a damaged file");
    expectSettings(SettingsFile(file()).load(), SettingsFile::defaults(), "mended");
}

}  // namespace
