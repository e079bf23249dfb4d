// The start-up dialog as the system shows it: the template's dialog
// resource, run by DialogBoxParamA. The layer's Dialog record stays the
// game's view of it: the faces and checks the game's procedure set on
// MSG_INITDIALOG are handed to the controls, and before every command the
// controls' checks are read back, so the procedure reads what the player sees.
#include <vector>

#include "platform/dialog.h"
#include "platform/image.h"
#include "platform/win32/native_window.h"
#include "platform/win32/win32_backend.h"

namespace platform {

namespace {

struct RunningDialog {
    Dialog* dialog = nullptr;
    std::vector<HBITMAP> faces;  // loaded for the buttons, deleted when the dialog ends
};

bool isButton(const DialogControlState& c) { return c.control.kind != ControlKind::Picture; }

void initControls(HWND hwnd, RunningDialog& running) {
    Dialog* dialog = running.dialog;
    const DialogTemplate& t = *dialog->dialogTemplate;
    SetWindowTextA(hwnd, t.title.c_str());
    if (t.iconId) {
        HANDLE icon = LoadImageA(programInstance(), MAKEINTRESOURCEA(t.iconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
        if (icon) SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
    for (const DialogControlState& c : dialog->controls) {
        if (!isButton(c)) continue;
        if (c.image && c.image->resourceId) {
            HBITMAP face = LoadBitmapA(programInstance(), MAKEINTRESOURCEA(c.image->resourceId));
            if (face) {
                running.faces.push_back(face);
                SendDlgItemMessageA(hwnd, c.control.id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(face));
            }
        }
        CheckDlgButton(hwnd, c.control.id, c.checked ? BST_CHECKED : BST_UNCHECKED);
    }
}

void readChecks(HWND hwnd, Dialog* dialog) {
    for (DialogControlState& c : dialog->controls)
        if (isButton(c)) c.checked = IsDlgButtonChecked(hwnd, c.control.id) == BST_CHECKED;
}

INT_PTR CALLBACK nativeDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* running = reinterpret_cast<RunningDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        running = reinterpret_cast<RunningDialog*>(lParam);
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        initControls(hwnd, *running);
        return FALSE;  // the game sets no focus of its own
    case WM_COMMAND: {
        if (!running) return FALSE;
        Dialog* dialog = running->dialog;
        readChecks(hwnd, dialog);
        // Escape and the close request arrive as the cancel command: the
        // game's procedure ignores it and the dialog stays.
        bool handled = dialog->proc && dialog->proc(dialog, MSG_COMMAND, LOWORD(wParam), 0);
        if (dialog->ended) EndDialog(hwnd, dialog->result);
        return handled ? TRUE : FALSE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

bool Win32Backend::runDialog(Dialog* dialog) {
    const int id = dialog->dialogTemplate->resourceId;
    if (!id) return false;
    RunningDialog running;
    running.dialog = dialog;
    INT_PTR result = DialogBoxParamA(programInstance(), MAKEINTRESOURCEA(id), nullptr, nativeDialogProc,
                                     reinterpret_cast<LPARAM>(&running));
    for (HBITMAP face : running.faces) DeleteObject(face);
    return result != -1 && dialog->ended;
}

}  // namespace platform
