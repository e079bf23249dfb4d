// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_keys.h"

#include <cstring>

namespace platform {

unsigned webVirtualKey(unsigned long keyCode) {
    // The browsers' keyCode numbers are the Windows virtual keys for every
    // key the game knows (letters, digits, F keys, arrows, the keypad,
    // Escape, Enter, Space, Shift, Ctrl, Alt, Tab, Backspace).
    return keyCode > 0 && keyCode < 256 ? static_cast<unsigned>(keyCode) : 0u;
}

unsigned webDirectInputKey(const char* code) {
    if (!code) return 0;
    const std::size_t n = std::strlen(code);
    // KeyA .. KeyZ, by their set-1 scan codes.
    static const unsigned char letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (n == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z') return letters[code[3] - 'A'];
    if (n == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? 0x0B : 0x02u + static_cast<unsigned>(code[5] - '1');
    static const unsigned char keypad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (n == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9') return keypad[code[6] - '0'];
    if (code[0] == 'F' && n >= 2 && n <= 3) {
        const int f = n == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        if (f >= 1 && f <= 10) return 0x3Bu + static_cast<unsigned>(f - 1);
        if (f == 11) return 0x57;
        if (f == 12) return 0x58;
        return 0;
    }
    static const struct {
        const char* code;
        unsigned char dik;
    } rest[] = {
        {"Escape", 0x01},      {"Minus", 0x0C},        {"Equal", 0x0D},       {"Backspace", 0x0E},
        {"Tab", 0x0F},         {"BracketLeft", 0x1A},  {"BracketRight", 0x1B}, {"Enter", 0x1C},
        {"ControlLeft", 0x1D}, {"Semicolon", 0x27},    {"Quote", 0x28},       {"Backquote", 0x29},
        {"ShiftLeft", 0x2A},   {"Backslash", 0x2B},    {"Comma", 0x33},       {"Period", 0x34},
        {"Slash", 0x35},       {"ShiftRight", 0x36},   {"NumpadMultiply", 0x37}, {"AltLeft", 0x38},
        {"Space", 0x39},       {"CapsLock", 0x3A},     {"NumLock", 0x45},     {"ScrollLock", 0x46},
        {"NumpadSubtract", 0x4A}, {"NumpadAdd", 0x4E}, {"NumpadDecimal", 0x53}, {"IntlBackslash", 0x56},
        {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D}, {"NumpadDivide", 0xB5}, {"AltRight", 0xB8},
        {"Pause", 0xC5},       {"Home", 0xC7},         {"ArrowUp", 0xC8},     {"PageUp", 0xC9},
        {"ArrowLeft", 0xCB},   {"ArrowRight", 0xCD},   {"End", 0xCF},         {"ArrowDown", 0xD0},
        {"PageDown", 0xD1},    {"Insert", 0xD2},       {"Delete", 0xD3},      {"MetaLeft", 0xDB},
        {"MetaRight", 0xDC},   {"ContextMenu", 0xDD},
    };
    for (const auto& r : rest)
        if (std::strcmp(code, r.code) == 0) return r.dik;
    return 0;
}

}  // namespace platform
