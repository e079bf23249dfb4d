// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog.h"

#include <cmath>

#include "platform/backend.h"

namespace platform {

namespace {
// Keeps the state of a modal dialog apart from its display. dialogBox copies the template's
// controls into a local Dialog, lets the procedure set it up, then hands it to the backend, which
// reports input through clickDialogControl, cancelDialog and interruptDialog. The first two send
// MSG_COMMAND to the procedure, which closes the dialog with endDialog; the third ends it without
// asking. Once the ended flag is set, further input of these three kinds is ignored.
const int ID_CANCEL = 2;
}

DialogControlState* Dialog::find(int id) {
    for (auto& c : controls)
        if (c.control.id == id) return &c;
    return nullptr;
}

// Position and size are rounded separately, halves away from zero. At 2.25 pixels per unit, x = 2
// gives 4.5 and so 5, and width = 10 gives 22.5 and so 23; the right edge lands on 28, though 12
// units alone would round to 27.
void Dialog::pixelRect(const DialogControl& c, int& x, int& y, int& w, int& h) const {
    double ux = dialogTemplate->pixelsPerUnitX, uy = dialogTemplate->pixelsPerUnitY;
    x = static_cast<int>(std::lround(c.x * ux));
    y = static_cast<int>(std::lround(c.y * uy));
    w = static_cast<int>(std::lround(c.width * ux));
    h = static_cast<int>(std::lround(c.height * uy));
}

int Dialog::pixelWidth() const {
    return static_cast<int>(std::lround(dialogTemplate->width * dialogTemplate->pixelsPerUnitX));
}

int Dialog::pixelHeight() const {
    return static_cast<int>(std::lround(dialogTemplate->height * dialogTemplate->pixelsPerUnitY));
}

DialogControlState* Dialog::hit(int px, int py) {
    // Later controls lie on top of earlier ones (the background comes first).
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->control.kind == ControlKind::Picture) continue;
        int x, y, w, h;
        pixelRect(it->control, x, y, w, h);
        // The far edges are exclusive: x = 10 with w = 20 takes pixels 10 to 29.
        if (px >= x && px < x + w && py >= y && py < y + h) return &*it;
    }
    return nullptr;
}

Result dialogBox(const DialogTemplate& dialogTemplate, DialogProc proc, LParam param) {
    Dialog dialog;
    dialog.dialogTemplate = &dialogTemplate;
    dialog.proc = proc;
    for (const auto& c : dialogTemplate.controls) {
        DialogControlState s;
        s.control = c;
        s.image = c.picture;
        dialog.controls.push_back(s);
    }
    if (proc) proc(&dialog, MSG_INITDIALOG, 0, param);
    // The procedure may end the dialog during its setup message; the backend is then never asked
    // to show it.
    if (dialog.ended) return dialog.result;
    if (!backend()->runDialog(&dialog)) return DIALOG_NOT_SHOWN;
    return dialog.result;
}

void setDialogItemImage(Dialog* dialog, int id, const Image* image) {
    if (auto* c = dialog ? dialog->find(id) : nullptr) c->image = image;
}

void checkRadioButton(Dialog* dialog, int firstId, int lastId, int checkId) {
    if (!dialog) return;
    // The range goes by id, not by group or kind, and a checkId outside it clears every control in
    // the range.
    for (auto& c : dialog->controls)
        if (c.control.id >= firstId && c.control.id <= lastId) c.checked = c.control.id == checkId;
}

void checkDlgButton(Dialog* dialog, int id, bool checked) {
    if (auto* c = dialog ? dialog->find(id) : nullptr) c->checked = checked;
}

bool isDlgButtonChecked(Dialog* dialog, int id) {
    auto* c = dialog ? dialog->find(id) : nullptr;
    return c && c->checked;
}

void endDialog(Dialog* dialog, Result result) {
    if (!dialog) return;
    dialog->ended = true;
    dialog->result = result;
}

void clickDialogControl(Dialog* dialog, int id) {
    if (!dialog || dialog->ended) return;
    DialogControlState* c = dialog->find(id);
    if (!c || c->control.kind == ControlKind::Picture) return;
    if (c->control.kind == ControlKind::AutoCheckBox) {
        c->checked = !c->checked;
    } else if (c->control.kind == ControlKind::AutoRadioButton) {
        // The group runs from the nearest group start at or before this
        // control to the next group start; only radio buttons take part.
        auto& all = dialog->controls;
        std::size_t index = static_cast<std::size_t>(c - all.data());
        std::size_t begin = index;
        while (begin > 0 && !all[begin].control.groupStart) --begin;
        std::size_t end = index + 1;
        while (end < all.size() && !all[end].control.groupStart) ++end;
        // With group starts at indices 2 and 5, a click on index 3 gives begin = 2 and end = 5, so
        // 2 to 4 are visited and only 3 stays checked.
        for (std::size_t i = begin; i < end; ++i)
            if (all[i].control.kind == ControlKind::AutoRadioButton) all[i].checked = i == index;
    }
    // Sent after the state change, so the procedure reads the new state from isDlgButtonChecked.
    if (dialog->proc) dialog->proc(dialog, MSG_COMMAND, static_cast<WParam>(id & 0xFFFF), 0);
}

void cancelDialog(Dialog* dialog) {
    if (!dialog || dialog->ended) return;
    if (dialog->proc) dialog->proc(dialog, MSG_COMMAND, ID_CANCEL, 0);
}

void interruptDialog(Dialog* dialog) {
    // A dialog that has already ended keeps its result.
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = DIALOG_QUIT;
}

}  // namespace platform
