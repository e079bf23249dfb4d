// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs made of picture controls, in place of the system's dialog
// boxes. The control logic (radio groups, check boxes, commands) lives here;
// a backend only shows the dialog and turns the player's clicks into
// clickDialogControl calls.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct Dialog;

enum class ControlKind { Picture, PushButton, AutoRadioButton, AutoCheckBox };

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::Picture;
    std::string text;  // never shown: buttons show their face picture
    bool groupStart = false;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    const Image* picture = nullptr;           // for a Picture control
};

struct DialogTemplate {
    std::string title;             // the dialog window's text (it shows no caption)
    int iconId = 0;                // icon resource of the dialog window, 0 for none
    int resourceId = 0;            // the same dialog as a resource of the program, 0 for none:
                                   // a backend with real dialog resources shows that one
    int width = 0, height = 0;     // dialog units
    double pixelsPerUnitX = 2.25;  // dialog units to pixels
    double pixelsPerUnitY = 2.25;
    std::vector<DialogControl> controls;
};

// Returns true when it handled the message.
using DialogProc = bool (*)(Dialog* dialog, unsigned message, WParam wParam, LParam lParam);

// Results of dialogBox besides the one given to endDialog.
enum : Result {
    DIALOG_NOT_SHOWN = -1,  // no dialog can be shown (no display)
    DIALOG_QUIT = -2,       // a quit request from outside (Ctrl-C, SIGTERM) ended it
};

// Shows the dialog modally: MSG_INITDIALOG first, then MSG_COMMAND (low word
// = control id) for every click, until the procedure calls endDialog.
// Returns the result given to endDialog, DIALOG_NOT_SHOWN or DIALOG_QUIT.
Result dialogBox(const DialogTemplate& dialogTemplate, DialogProc proc, LParam param);

void setDialogItemImage(Dialog* dialog, int id, const Image* image);
void checkRadioButton(Dialog* dialog, int firstId, int lastId, int checkId);
void checkDlgButton(Dialog* dialog, int id, bool checked);
bool isDlgButtonChecked(Dialog* dialog, int id);
void endDialog(Dialog* dialog, Result result);

// For backends: the state of a running dialog.
struct DialogControlState {
    DialogControl control;
    const Image* image = nullptr;  // face set with setDialogItemImage
    bool checked = false;
    bool pressed = false;  // held down by the pointer right now
};

struct Dialog {
    const DialogTemplate* dialogTemplate = nullptr;
    DialogProc proc = nullptr;
    std::vector<DialogControlState> controls;
    bool ended = false;
    Result result = 0;

    DialogControlState* find(int id);
    // Pixel rectangle of a control.
    void pixelRect(const DialogControl& control, int& x, int& y, int& w, int& h) const;
    int pixelWidth() const;
    int pixelHeight() const;
    // The control under a pixel position, or null.
    DialogControlState* hit(int px, int py);
};

// A click on a control: automatic buttons change their state, then the
// procedure gets MSG_COMMAND. Picture controls take no clicks.
void clickDialogControl(Dialog* dialog, int id);
// Escape or the window's close request: the cancel command (id 2).
void cancelDialog(Dialog* dialog);
// A quit request from outside the program: the dialog ends at once with
// DIALOG_QUIT, without a command to its procedure.
void interruptDialog(Dialog* dialog);

}  // namespace platform
