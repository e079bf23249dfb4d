// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up dialog as the system shows it: the template's dialog
// resource, run by DialogBoxParamA. The layer's Dialog record stays the
// game's view of it: the faces and checks the game's procedure set on
// MSG_INITDIALOG are handed to the controls, and before every command the
// controls' checks are read back, so the procedure reads what the player sees.
// The dialog shows its whole picture, with the buttons on their places on it.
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

// Makes the client area exactly the picture's size and places every control
// at its template rectangle in the picture's scale, centred on the screen.
// Dialog units follow the system's dialog font, which differs between
// systems (and under Wine): converted so, they would cut the picture or move
// the buttons off their places on it.
void fitToPicture(HWND hwnd, const DialogTemplate& t) {
    if (t.width <= 0 || t.height <= 0) return;
    BITMAP picture = {};
    for (const DialogControl& c : t.controls) {
        if (c.kind != ControlKind::Picture) continue;
        auto bitmap = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(hwnd, c.id, STM_GETIMAGE, IMAGE_BITMAP, 0));
        if (bitmap && GetObjectA(bitmap, sizeof picture, &picture)) break;
    }
    const int width = picture.bmWidth, height = picture.bmHeight;
    if (width <= 0 || height <= 0) return;
    for (const DialogControl& c : t.controls)
        SetWindowPos(GetDlgItem(hwnd, c.id), nullptr, MulDiv(c.x, width, t.width), MulDiv(c.y, height, t.height),
                     MulDiv(c.width, width, t.width), MulDiv(c.height, height, t.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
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
        fitToPicture(hwnd, *running->dialog->dialogTemplate);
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
