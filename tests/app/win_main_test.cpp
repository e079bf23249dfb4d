// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point and its start-up dialog, without a display.
#include <gtest/gtest.h>

#include <vector>

#include "app/hi_res_timer.h"
#include "app/startup_settings.h"
#include "app/win_main.h"
#include "platform/image.h"
#include "support/gl_test.h"

namespace {

using namespace platform;

// Drives the start-up dialog and winMain against a headless backend: scripted clicks stand in for
// the user, and the backend's recorded swaps, message boxes and display flags are what the tests
// inspect. The dialog tests call dialogBox with settingsDialogProc and read the outcome from the
// global startupSettings; others run winMain whole, through dialog, game and clean-up. Because
// winMain returns only when the program ends, the click script and the onPump hook that stops it
// have to be set beforehand. SetUp puts the global settings and timer state back, so one test's
// choices do not reach the next.
class EntryTest : public vxtest::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        startupSettings = StartupSettings{};
        hiResTimerState::reset();
    }
    // Closes the game window after a few frames.
    void closeAfterFrames(int frames) {
        backend.onPump = [this, frames] {
            // Equality makes this post the close once. If no window stands at that very pump, none
            // is posted at a later one.
            if (++pumps_ == frames && mainWindow()) postMessage(mainWindow(), MSG_CLOSE, 0, 0);
        };
    }
    // Counts over the whole test and is not reset between two winMain calls.
    int pumps_ = 0;
};

// Within a radio group the last click wins: 1024x768, 640x480, 32 bits, 16 bits, Launch ends as
// 640 x 480 at 16 bits. Full screen starts checked, so one click on it gives false and two give
// true again.
TEST_F(EntryTest, DialogChoicesGiveTheirSettings) {
    struct Case {
        std::vector<int> clicks;
        StartupSettings expected;
    } cases[] = {
        {{IDC_LAUNCH}, {640, 480, 16, true}},
        {{IDC_800X600, IDC_FULLSCREEN, IDC_LAUNCH}, {800, 600, 16, false}},
        {{IDC_1024X768, IDC_32BITS, IDC_LAUNCH}, {1024, 768, 32, true}},
        {{IDC_1024X768, IDC_640X480, IDC_32BITS, IDC_16BITS, IDC_LAUNCH}, {640, 480, 16, true}},
        // Clicking the check box twice, a radio button already checked, the picture.
        {{IDC_FULLSCREEN, IDC_FULLSCREEN, IDC_16BITS, IDC_BACKGROUND, IDC_LAUNCH}, {640, 480, 16, true}},
        // Escape and the close request change nothing and do not close it.
        {{HeadlessBackend::DIALOG_CANCEL, IDC_32BITS, HeadlessBackend::DIALOG_CANCEL, IDC_LAUNCH},
         {640, 480, 32, true}},
        // The wide screens' column belongs to the size group.
        {{IDC_1280X720, IDC_LAUNCH}, {1280, 720, 16, true}},
        {{IDC_1920X1080, IDC_32BITS, IDC_LAUNCH}, {1920, 1080, 32, true}},
        {{IDC_800X600, IDC_2560X1080, IDC_LAUNCH}, {2560, 1080, 16, true}},
        {{IDC_2560X1080, IDC_1024X768, IDC_LAUNCH}, {1024, 768, 16, true}},
        {{IDC_DESKTOP, IDC_FULLSCREEN, IDC_LAUNCH}, {1600, 900, 16, false}},  // the desktop's own size
    };
    // A size that none of the fixed buttons offers, so the desktop case can pass only by reading
    // it from the backend.
    backend.desktopWidth = 1600;
    backend.desktopHeight = 900;
    for (const Case& c : cases) {
        // Without this reset, a dialog that wrote nothing could pass on the settings left by the
        // case before.
        startupSettings = StartupSettings{};
        backend.dialogClicks = c.clicks;
        DialogTemplate t = settingsDialogTemplate();
        EXPECT_EQ(dialogBox(t, settingsDialogProc, 0), IDC_LAUNCH);
        EXPECT_EQ(startupSettings.width, c.expected.width);
        EXPECT_EQ(startupSettings.height, c.expected.height);
        EXPECT_EQ(startupSettings.bitsPerPixel, c.expected.bitsPerPixel);
        EXPECT_EQ(startupSettings.fullScreen, c.expected.fullScreen);
    }
}

TEST_F(EntryTest, CancelAloneLeavesTheDialogOpen) {
    backend.dialogClicks = {HeadlessBackend::DIALOG_CANCEL, HeadlessBackend::DIALOG_CANCEL};
    DialogTemplate t = settingsDialogTemplate();
    EXPECT_EQ(dialogBox(t, settingsDialogProc, 0), -1);  // never ended: the script ran out
    // Still the value from SetUp: a dialog that is not launched has written no size.
    EXPECT_EQ(startupSettings.width, 0);
}

TEST_F(EntryTest, DialogControlsSitOnTheBackgroundAtTheTemplateRectangles) {
    DialogTemplate t = settingsDialogTemplate();
    Dialog d;
    // The dialog is put together by hand and never run. It keeps a pointer to t, so t has to
    // outlive it.
    d.dialogTemplate = &t;
    for (auto& c : t.controls) d.controls.push_back(DialogControlState{c});
    EXPECT_EQ(d.pixelWidth(), 497);
    EXPECT_EQ(d.pixelHeight(), 307);
    ASSERT_NE(t.controls[0].picture, nullptr);
    EXPECT_EQ(t.controls[0].picture->width, 497);
    EXPECT_EQ(t.controls[0].picture->height, 307);
    // The middle of 800 x 600 (22, 51, 63, 10 units) hits that button; the background takes no clicks.
    DialogControlState* hit = d.hit(120, 126);
    // The button's middle is (53.5, 56) units, which at about 2.25 pixels a unit each way is pixel
    // (120, 126).
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->control.id, IDC_800X600);
    // This point lies inside the 497 x 307 picture, so null means the background was passed over,
    // not that the point missed the dialog.
    EXPECT_EQ(d.hit(400, 100), nullptr);
}

TEST_F(EntryTest, ResourcesHoldTheFacesAndTheIcon) {
    for (int id = 104; id <= 110; ++id) {
        const Image* face = loadBitmapResource(id);
        ASSERT_NE(face, nullptr) << id;
        EXPECT_EQ(face->width, 137);
        EXPECT_EQ(face->height, 24);
        EXPECT_EQ(face->bitsPerPixel, 8);
    }
    EXPECT_EQ(loadBitmapResource(103)->bitsPerPixel, 24);
    const Image* icon = loadIconResource(129);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 128);
}

TEST_F(EntryTest, LaunchRunsTheGameUntilTheWindowCloses) {
    backend.dialogClicks = {IDC_800X600, IDC_FULLSCREEN, IDC_LAUNCH};
    closeAfterFrames(3);
    EXPECT_EQ(winMain(), 0);
    // A lower bound, since the test fixes the pump at which the close is posted, not how many
    // frames are drawn before it takes effect.
    EXPECT_GE(backend.swapCount, 3);
    EXPECT_TRUE(backend.messageBoxes.empty());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(backend.cursorVisible);
}

TEST_F(EntryTest, QuitRequestEndsTheProgramWithZeroInTheDialogAndWhilePlaying) {
    // Ctrl-C in the terminal or SIGTERM, as the backend hands them on.
    backend.dialogClicks = {IDC_800X600, HeadlessBackend::DIALOG_QUIT_REQUEST, IDC_LAUNCH};
    EXPECT_EQ(winMain(), 0);
    EXPECT_EQ(backend.swapCount, 0);  // no game was built
    EXPECT_TRUE(backend.messageBoxes.empty());

    // The first run had no hook and swapped nothing, so pumps_ and swapCount both start this
    // second run at 0.
    backend.dialogClicks = {IDC_800X600, IDC_FULLSCREEN, IDC_LAUNCH};
    backend.onPump = [this] {
        if (++pumps_ == 3) requestQuit();
    };
    EXPECT_EQ(winMain(), 0);
    EXPECT_GE(backend.swapCount, 3);
    EXPECT_TRUE(backend.messageBoxes.empty());
    EXPECT_EQ(mainWindow(), nullptr);
    EXPECT_TRUE(backend.cursorVisible);
}

TEST_F(EntryTest, FailedWindowCreationIsShownAndTheProgramCleansUp) {
    // Launch alone keeps full screen checked, which is what gives the clean-up a display mode to
    // restore.
    backend.dialogClicks = {IDC_LAUNCH};
    backend.failWindowCreation = true;
    EXPECT_NE(winMain(), 0);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].caption, "ERROR!");
    EXPECT_EQ(backend.messageBoxes[0].text, "ERROR: Creating OpenGL Window!");
    EXPECT_EQ(mainWindow(), nullptr);
    // Full screen had already been switched; the display is given back.
    EXPECT_FALSE(backend.displayModeChanged);
}

TEST_F(EntryTest, NoDisplayForTheDialogEndsWithOne) {
    backend.dialogShowable = false;
    // Capturing has to start before winMain, because this failure is reported on stderr and not in
    // a message box.
    testing::internal::CaptureStderr();
    EXPECT_EQ(winMain(), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("display"), std::string::npos);
    EXPECT_TRUE(backend.messageBoxes.empty());
}

TEST_F(EntryTest, ClassRegistrationFailureEndsWithMinusOne) {
    // Taking the class name first makes winMain's own registration of "Engine" fail. That the
    // dialog never ran shows registration comes before it.
    ASSERT_TRUE(registerWindowClass(
        "Engine", [](Window*, unsigned, WParam, LParam) -> Result { return 0; }, nullptr));
    EXPECT_EQ(winMain(), -1);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].caption, "Error");
    EXPECT_EQ(backend.messageBoxes[0].text, "Failed to register window class");
    EXPECT_FALSE(backend.dialogRan);
}

}  // namespace
