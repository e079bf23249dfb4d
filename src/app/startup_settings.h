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
};

// The seven button faces, loaded before the dialog (bitmaps 106, 107, 108,
// 104, 105, 109, 110 for the controls 1001, 1002, 1003, 1004, 1005, 1007, 1).
extern const platform::Image* dialogFaces[7];

// Dialog 103 with its background picture and controls in template order.
platform::DialogTemplate settingsDialogTemplate();

bool settingsDialogProc(platform::Dialog* dialog, unsigned message, platform::WParam wParam, platform::LParam lParam);
