// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_settings.h"

#include "platform/image.h"

StartupSettings startupSettings;
const platform::Image* dialogFaces[7] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

namespace {
const int kFaceControls[7] = {IDC_640X480, IDC_800X600, IDC_1024X768, IDC_16BITS, IDC_32BITS, IDC_FULLSCREEN, IDC_LAUNCH};
}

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
    t.controls.back().picture = platform::loadBitmapResource(103);
    add(IDC_LAUNCH, ControlKind::PushButton, "OK", false, 27, 124, 53, 11);
    add(IDC_640X480, ControlKind::AutoRadioButton, "640x480", true, 22, 38, 63, 10);
    add(IDC_800X600, ControlKind::AutoRadioButton, "800x600", false, 22, 51, 63, 10);
    add(IDC_1024X768, ControlKind::AutoRadioButton, "1024x768", false, 22, 64, 63, 10);
    add(IDC_16BITS, ControlKind::AutoRadioButton, "16 bits", true, 22, 81, 63, 10);
    add(IDC_FULLSCREEN, ControlKind::AutoCheckBox, "FullScreen", false, 22, 109, 63, 10);
    add(IDC_32BITS, ControlKind::AutoRadioButton, "32 bits", false, 22, 94, 63, 10);
    return t;
}

bool settingsDialogProc(platform::Dialog* dialog, unsigned message, platform::WParam wParam, platform::LParam) {
    switch (message) {
    case platform::MSG_INITDIALOG:
        for (int i = 0; i < 7; ++i) platform::setDialogItemImage(dialog, kFaceControls[i], dialogFaces[i]);
        platform::checkRadioButton(dialog, IDC_640X480, IDC_1024X768, IDC_640X480);
        platform::checkRadioButton(dialog, IDC_16BITS, IDC_32BITS, IDC_16BITS);
        platform::checkDlgButton(dialog, IDC_FULLSCREEN, true);
        return false;
    case platform::MSG_COMMAND:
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
        startupSettings.bitsPerPixel = platform::isDlgButtonChecked(dialog, IDC_16BITS) ? 16 : 32;
        startupSettings.fullScreen = platform::isDlgButtonChecked(dialog, IDC_FULLSCREEN);
        platform::endDialog(dialog, static_cast<platform::Result>(wParam));
        return true;
    default:
        return false;
    }
}
