// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_settings.h"

#include "platform/image.h"
#include "platform/platform.h"

// Builds the start-up dialog and turns its buttons into the program's settings. winMain fills
// offeredSettings, then runSettingsDialog loads the faces and has settingsDialogTemplate lay out
// the controls. settingsDialogProc checks the buttons from offeredSettings when the dialog opens
// and, on Launch, writes what is checked into startupSettings. With the dialog skipped, winMain
// copies offeredSettings over instead.
StartupSettings startupSettings;
StartupSettings offeredSettings{640, 480, 16, true};
// Index i here belongs with index i of dialogFaces and kFaceControls, so the three must keep one
// order: entry 3 is bitmap 104, shown on IDC_16BITS.
const int dialogFaceIds[DIALOG_FACES] = {106, 107, 108, 104, 105, 109, 110, 111, 112, 113, 114};
// Filled by runSettingsDialog, and set back to null once the dialog has closed and the images are
// deleted.
const platform::Image* dialogFaces[DIALOG_FACES] = {};

namespace {
const int kFaceControls[DIALOG_FACES] = {IDC_640X480,  IDC_800X600,    IDC_1024X768, IDC_16BITS,
                                         IDC_32BITS,   IDC_FULLSCREEN, IDC_LAUNCH,   IDC_DESKTOP,
                                         IDC_1280X720, IDC_1920X1080,  IDC_2560X1080};

// The size buttons with their sizes; the desktop's is asked when needed.
struct SizeButton {
    int id;
    int width, height;
};
// The desktop entry comes last, so a fixed size wins when both match. Its 0 x 0 is a marker, which
// the loop in the Launch code skips by testing the width.
const SizeButton kSizes[] = {{IDC_640X480, 640, 480},   {IDC_800X600, 800, 600},     {IDC_1024X768, 1024, 768},
                             {IDC_1280X720, 1280, 720}, {IDC_1920X1080, 1920, 1080}, {IDC_2560X1080, 2560, 1080},
                             {IDC_DESKTOP, 0, 0}};

// The size button of the settings: a fixed size first, then the desktop's;
// 640 x 480 for a size the dialog does not offer.
int sizeButtonOf(const StartupSettings& s) {
    for (const SizeButton& b : kSizes) {
        const bool desktop = b.id == IDC_DESKTOP;
        const int w = desktop ? platform::screenWidth() : b.width, h = desktop ? platform::screenHeight() : b.height;
        // On a 1920 x 1080 desktop, 1920 x 1080 gives IDC_1920X1080; on a 1366 x 768 desktop, 1366
        // x 768 gives IDC_DESKTOP.
        if (s.width == w && s.height == h) return b.id;
    }
    return IDC_640X480;
}
}  // namespace

platform::DialogTemplate settingsDialogTemplate() {
    using platform::ControlKind;
    platform::DialogTemplate t;
    t.title = "Vorthanix";
    t.iconId = 129;
    t.resourceId = 103;  // src/platform/win32/vorthanix.rc.in holds the same template
    t.width = 221;
    t.height = 136;
    // Dialog units to pixels: the 221 x 136 units cover the 497 x 307 background.
    t.pixelsPerUnitX = 497.0 / 221.0;
    t.pixelsPerUnitY = 307.0 / 136.0;
    // Appends in call order, which the group flags depend on: a group runs from one true flag up
    // to the next.
    auto add = [&t](int id, ControlKind kind, const char* text, bool group, int x, int y, int w, int h) {
        platform::DialogControl c;
        c.id = id;
        c.kind = kind;
        c.text = text;
        c.groupStart = group;
        c.x = x;
        c.y = y;
        c.width = w;
        c.height = h;
        t.controls.push_back(c);
    };
    add(IDC_BACKGROUND, ControlKind::Picture, "#103", false, 0, 0, 221, 136);
    // back() is the background just added, so this must directly follow its add.
    t.controls.back().picture = platform::loadBitmapResource(103);
    add(IDC_LAUNCH, ControlKind::PushButton, "OK", false, 27, 124, 53, 11);
    add(IDC_640X480, ControlKind::AutoRadioButton, "640x480", true, 22, 38, 63, 10);
    add(IDC_800X600, ControlKind::AutoRadioButton, "800x600", false, 22, 51, 63, 10);
    add(IDC_1024X768, ControlKind::AutoRadioButton, "1024x768", false, 22, 64, 63, 10);
    add(IDC_DESKTOP, ControlKind::AutoRadioButton, "Desktop", false, 148, 45, 63, 10);
    add(IDC_1280X720, ControlKind::AutoRadioButton, "1280x720", false, 148, 58, 63, 10);
    add(IDC_1920X1080, ControlKind::AutoRadioButton, "1920x1080", false, 148, 71, 63, 10);
    add(IDC_2560X1080, ControlKind::AutoRadioButton, "2560x1080", false, 148, 84, 63, 10);
    // A second group starts here, so choosing a depth does not clear the chosen size.
    add(IDC_16BITS, ControlKind::AutoRadioButton, "16 bits", true, 22, 81, 63, 10);
    add(IDC_FULLSCREEN, ControlKind::AutoCheckBox, "FullScreen", false, 22, 109, 63, 10);
    add(IDC_32BITS, ControlKind::AutoRadioButton, "32 bits", false, 22, 94, 63, 10);
    return t;
}

bool settingsDialogProc(platform::Dialog* dialog, unsigned message, platform::WParam wParam, platform::LParam) {
    switch (message) {
    case platform::MSG_INITDIALOG:
        for (int i = 0; i < DIALOG_FACES; ++i) platform::setDialogItemImage(dialog, kFaceControls[i], dialogFaces[i]);
        for (const SizeButton& b : kSizes)
            platform::checkDlgButton(dialog, b.id, b.id == sizeButtonOf(offeredSettings));
        // A depth other than 32 is shown as 16 bits.
        platform::checkRadioButton(dialog, IDC_16BITS, IDC_32BITS,
                                   offeredSettings.bitsPerPixel == 32 ? IDC_32BITS : IDC_16BITS);
        platform::checkDlgButton(dialog, IDC_FULLSCREEN, offeredSettings.fullScreen);
        return false;
    case platform::MSG_COMMAND:
        // The low 16 bits hold the control's id. Clicks on the other controls store nothing here,
        // as the choices are read together on Launch.
        if ((wParam & 0xFFFF) != IDC_LAUNCH) return false;
        if (platform::isDlgButtonChecked(dialog, IDC_640X480)) {
            startupSettings.width = 640;
            startupSettings.height = 480;
        }
        if (platform::isDlgButtonChecked(dialog, IDC_800X600)) {
            startupSettings.width = 800;
            startupSettings.height = 600;
        }
        if (platform::isDlgButtonChecked(dialog, IDC_1024X768)) {
            startupSettings.width = 1024;
            startupSettings.height = 768;
        }
        for (const SizeButton& b : kSizes)
            if (b.width > 0 && b.id != IDC_640X480 && b.id != IDC_800X600 && b.id != IDC_1024X768 &&
                platform::isDlgButtonChecked(dialog, b.id)) {
                startupSettings.width = b.width;
                startupSettings.height = b.height;
            }
        if (platform::isDlgButtonChecked(dialog, IDC_DESKTOP)) {
            // Asked now rather than taken from kSizes, whose desktop entry holds zeros.
            startupSettings.width = platform::screenWidth();
            startupSettings.height = platform::screenHeight();
        }
        startupSettings.bitsPerPixel = platform::isDlgButtonChecked(dialog, IDC_16BITS) ? 16 : 32;
        startupSettings.fullScreen = platform::isDlgButtonChecked(dialog, IDC_FULLSCREEN);
        // runSettingsDialog compares this result with DIALOG_QUIT and DIALOG_NOT_SHOWN; another
        // value lets the game start.
        platform::endDialog(dialog, static_cast<platform::Result>(wParam));
        return true;
    default:
        return false;
    }
}
