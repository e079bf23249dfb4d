// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_keys.h"

#include <cstring>

#include "platform/keys.h"

namespace platform {

// Two independent, stateless translations turn a browser key event into key numbers. One passes
// the numeric keyCode through after a range check; the other matches the text code against name
// patterns and then a table. Both answer 0 for a key they don't know, and every other result is
// below 256.
unsigned webVirtualKey(unsigned long keyCode) {
    // The browsers' keyCode numbers are the Windows virtual keys for every
    // key the game knows (letters, digits, F keys, arrows, the keypad,
    // Escape, Enter, Space, Shift, Ctrl, Alt, Tab, Backspace).
    return keyCode > 0 && keyCode < 256 ? static_cast<unsigned>(keyCode) : 0u;
}

// Regular names are recognised by length and prefix, and their last characters index a small
// array; the remaining names go through a linear search. Matching is case-sensitive.
unsigned webDirectInputKey(const char* code) {
    // Must come before strlen, which may not be given null.
    if (!code) return 0;
    const std::size_t n = std::strlen(code);
    // DirectInput numbers letters by keyboard row, not alphabetically, so the offset from 'A'
    // needs this table: "KeyC" gives index 2, DIK_C.
    static const unsigned char letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                              DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                              DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
    if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z') return letters[code[3] - 'A'];
    // Ordered by digit, because DirectInput places DIK_0 after DIK_9.
    static const unsigned char digits[10] = {DIK_0, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9};
    if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9') return digits[code[5] - '0'];
    static const unsigned char keypad[10] = {DIK_NUMPAD0, DIK_NUMPAD1, DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD4,
                                             DIK_NUMPAD5, DIK_NUMPAD6, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};
    // The exact length keeps names such as "NumpadAdd" (9 characters) out of here; they are found
    // in the table below.
    if (n == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9')
        return keypad[code[6] - '0'];
    if (code[0] == 'F' && n >= 2 && n <= 3) {
        static const unsigned char functionKeys[12] = {DIK_F1, DIK_F2, DIK_F3, DIK_F4,  DIK_F5,  DIK_F6,
                                                       DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_F11, DIK_F12};
        // "F5" gives 5; "F12" gives 1 * 10 + 2 = 12.
        const int f = n == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        // The range check guards the array: "F12" reads index 11, while "F13" and "Fn" (62) give
        // 0.
        return f >= 1 && f <= 12 ? functionKeys[f - 1] : 0u;
    }
    static const struct {
        const char* code;
        unsigned char dik;
    } rest[] = {
        {"Escape", DIK_ESCAPE},
        {"Minus", DIK_MINUS},
        {"Equal", DIK_EQUALS},
        {"Backspace", DIK_BACK},
        {"Tab", DIK_TAB},
        {"BracketLeft", DIK_LBRACKET},
        {"BracketRight", DIK_RBRACKET},
        {"Enter", DIK_RETURN},
        {"ControlLeft", DIK_LCONTROL},
        {"Semicolon", DIK_SEMICOLON},
        {"Quote", DIK_APOSTROPHE},
        {"Backquote", DIK_GRAVE},
        {"ShiftLeft", DIK_LSHIFT},
        {"Backslash", DIK_BACKSLASH},
        {"Comma", DIK_COMMA},
        {"Period", DIK_PERIOD},
        {"Slash", DIK_SLASH},
        {"ShiftRight", DIK_RSHIFT},
        {"NumpadMultiply", DIK_MULTIPLY},
        {"AltLeft", DIK_LMENU},
        {"Space", DIK_SPACE},
        {"CapsLock", DIK_CAPITAL},
        {"NumLock", DIK_NUMLOCK},
        {"ScrollLock", DIK_SCROLL},
        {"NumpadSubtract", DIK_SUBTRACT},
        {"NumpadAdd", DIK_ADD},
        {"NumpadDecimal", DIK_DECIMAL},
        {"IntlBackslash", DIK_OEM_102},
        {"NumpadEnter", DIK_NUMPADENTER},
        {"ControlRight", DIK_RCONTROL},
        {"NumpadDivide", DIK_DIVIDE},
        {"AltRight", DIK_RMENU},
        {"Pause", DIK_PAUSE},
        {"Home", DIK_HOME},
        {"ArrowUp", DIK_UP},
        {"PageUp", DIK_PRIOR},
        {"ArrowLeft", DIK_LEFT},
        {"ArrowRight", DIK_RIGHT},
        {"End", DIK_END},
        {"ArrowDown", DIK_DOWN},
        {"PageDown", DIK_NEXT},
        {"Insert", DIK_INSERT},
        {"Delete", DIK_DELETE},
        {"MetaLeft", DIK_LWIN},
        {"MetaRight", DIK_RWIN},
        {"ContextMenu", DIK_APPS},
    };
    // Whole names are compared, so the order of the entries does not matter while each name
    // appears once.
    for (const auto& r : rest)
        if (std::strcmp(code, r.code) == 0) return r.dik;
    return 0;
}

}  // namespace platform
