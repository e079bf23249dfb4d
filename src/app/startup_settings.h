// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up dialog: the screen settings the player picks before the game
// window opens.
#pragma once

#include "platform/dialog.h"

struct StartupSettings {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool fullScreen = false;
};

// The program's settings; all zero until the dialog closes.
extern StartupSettings startupSettings;
// What the dialog checks when it opens: the last run's choices, or 640 x 480,
// 16 bits, full screen.
extern StartupSettings offeredSettings;

// Control ids of dialog 103.
enum {
    IDC_BACKGROUND = 1008,
    IDC_LAUNCH = 1,
    IDC_640X480 = 1001,
    IDC_800X600 = 1002,
    IDC_1024X768 = 1003,
    IDC_16BITS = 1004,
    IDC_32BITS = 1005,
    IDC_FULLSCREEN = 1007,
    // The wide screens' column, in the size group after 1024 x 768.
    IDC_DESKTOP = 1009,
    IDC_1280X720 = 1010,
    IDC_1920X1080 = 1011,
    IDC_2560X1080 = 1012,
};

// The button faces, loaded before the dialog (bitmaps 106, 107, 108, 104,
// 105, 109, 110 for the controls 1001, 1002, 1003, 1004, 1005, 1007, 1;
// then 111 to 114 for 1009 to 1012).
enum { DIALOG_FACES = 11 };
extern const int dialogFaceIds[DIALOG_FACES];
extern const platform::Image* dialogFaces[DIALOG_FACES];

// Dialog 103 with its background picture and controls in template order.
// "Desktop size" takes the desktop's size (platform::screenWidth and
// screenHeight) when the dialog is launched.
platform::DialogTemplate settingsDialogTemplate();

bool settingsDialogProc(platform::Dialog* dialog, unsigned message, platform::WParam wParam, platform::LParam lParam);
