// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the keys as the platform layer hands them up, in two sets:
// - DIK_*: the key numbers of the keyboard snapshot, one byte each in the 256
//   bytes deviceState reads: DirectInput's key codes (the keyboard's set-1
//   scan codes, an extended key with 0x80 added), so a key keeps its place
//   whatever the keyboard's layout;
// - VK_*: the virtual-key numbers of MSG_KEYDOWN and MSG_KEYUP, the window
//   system's numbering of the key's meaning. A letter or digit key has no
//   name: its number is the code of the capital letter or digit ('A', '7').
// Every backend produces these numbers: SDL's scancodes and key codes are
// mapped onto them (sdl/), the win32 backend passes the system's own through
// and checks at compile time that they are these (win32/win32_keys.cpp), the
// headless one takes them from the test's script. The input devices and the
// controls read them by these names.
//
// They are the Windows headers' own names and numbers, outside any namespace
// as there. A file that includes those headers includes this one first, if
// at all: their macros then stand for the same numbers.
#pragma once

// X(name, number) for each key of the snapshot.
#define VX_SNAPSHOT_KEYS(X)                                                    \
    X(DIK_ESCAPE, 0x01)                                                        \
    X(DIK_1, 0x02)                                                             \
    X(DIK_2, 0x03)                                                             \
    X(DIK_3, 0x04)                                                             \
    X(DIK_4, 0x05)                                                             \
    X(DIK_5, 0x06)                                                             \
    X(DIK_6, 0x07)                                                             \
    X(DIK_7, 0x08)                                                             \
    X(DIK_8, 0x09)                                                             \
    X(DIK_9, 0x0A)                                                             \
    X(DIK_0, 0x0B)                                                             \
    X(DIK_MINUS, 0x0C)                                                         \
    X(DIK_EQUALS, 0x0D)                                                        \
    X(DIK_BACK, 0x0E)                                                          \
    X(DIK_TAB, 0x0F)                                                           \
    X(DIK_Q, 0x10)                                                             \
    X(DIK_W, 0x11)                                                             \
    X(DIK_E, 0x12)                                                             \
    X(DIK_R, 0x13)                                                             \
    X(DIK_T, 0x14)                                                             \
    X(DIK_Y, 0x15)                                                             \
    X(DIK_U, 0x16)                                                             \
    X(DIK_I, 0x17)                                                             \
    X(DIK_O, 0x18)                                                             \
    X(DIK_P, 0x19)                                                             \
    X(DIK_LBRACKET, 0x1A)                                                      \
    X(DIK_RBRACKET, 0x1B)                                                      \
    X(DIK_RETURN, 0x1C)                                                        \
    X(DIK_LCONTROL, 0x1D)                                                      \
    X(DIK_A, 0x1E)                                                             \
    X(DIK_S, 0x1F)                                                             \
    X(DIK_D, 0x20)                                                             \
    X(DIK_F, 0x21)                                                             \
    X(DIK_G, 0x22)                                                             \
    X(DIK_H, 0x23)                                                             \
    X(DIK_J, 0x24)                                                             \
    X(DIK_K, 0x25)                                                             \
    X(DIK_L, 0x26)                                                             \
    X(DIK_SEMICOLON, 0x27)                                                     \
    X(DIK_APOSTROPHE, 0x28)                                                    \
    X(DIK_GRAVE, 0x29)                                                         \
    X(DIK_LSHIFT, 0x2A)                                                        \
    X(DIK_BACKSLASH, 0x2B)                                                     \
    X(DIK_Z, 0x2C)                                                             \
    X(DIK_X, 0x2D)                                                             \
    X(DIK_C, 0x2E)                                                             \
    X(DIK_V, 0x2F)                                                             \
    X(DIK_B, 0x30)                                                             \
    X(DIK_N, 0x31)                                                             \
    X(DIK_M, 0x32)                                                             \
    X(DIK_COMMA, 0x33)                                                         \
    X(DIK_PERIOD, 0x34)                                                        \
    X(DIK_SLASH, 0x35)                                                         \
    X(DIK_RSHIFT, 0x36)                                                        \
    X(DIK_MULTIPLY, 0x37) /* // keypad * */                                    \
    X(DIK_LMENU, 0x38)    /* // left Alt */                                    \
    X(DIK_SPACE, 0x39)                                                         \
    X(DIK_CAPITAL, 0x3A) /* // Caps Lock */                                    \
    X(DIK_F1, 0x3B)                                                            \
    X(DIK_F2, 0x3C)                                                            \
    X(DIK_F3, 0x3D)                                                            \
    X(DIK_F4, 0x3E)                                                            \
    X(DIK_F5, 0x3F)                                                            \
    X(DIK_F6, 0x40)                                                            \
    X(DIK_F7, 0x41)                                                            \
    X(DIK_F8, 0x42)                                                            \
    X(DIK_F9, 0x43)                                                            \
    X(DIK_F10, 0x44)                                                           \
    X(DIK_NUMLOCK, 0x45)                                                       \
    X(DIK_SCROLL, 0x46) /* // Scroll Lock */                                   \
    X(DIK_NUMPAD7, 0x47)                                                       \
    X(DIK_NUMPAD8, 0x48)                                                       \
    X(DIK_NUMPAD9, 0x49)                                                       \
    X(DIK_SUBTRACT, 0x4A) /* // keypad - */                                    \
    X(DIK_NUMPAD4, 0x4B)                                                       \
    X(DIK_NUMPAD5, 0x4C)                                                       \
    X(DIK_NUMPAD6, 0x4D)                                                       \
    X(DIK_ADD, 0x4E) /* // keypad + */                                         \
    X(DIK_NUMPAD1, 0x4F)                                                       \
    X(DIK_NUMPAD2, 0x50)                                                       \
    X(DIK_NUMPAD3, 0x51)                                                       \
    X(DIK_NUMPAD0, 0x52)                                                       \
    X(DIK_DECIMAL, 0x53) /* // keypad . */                                     \
    X(DIK_OEM_102, 0x56) /* // the extra key left of Z on 102-key keyboards */ \
    X(DIK_F11, 0x57)                                                           \
    X(DIK_F12, 0x58)                                                           \
    X(DIK_F13, 0x64)                                                           \
    X(DIK_F14, 0x65)                                                           \
    X(DIK_F15, 0x66)                                                           \
    X(DIK_KANA, 0x70)                                                          \
    X(DIK_ABNT_C1, 0x73)                                                       \
    X(DIK_CONVERT, 0x79)                                                       \
    X(DIK_NOCONVERT, 0x7B)                                                     \
    X(DIK_YEN, 0x7D)                                                           \
    X(DIK_ABNT_C2, 0x7E)                                                       \
    X(DIK_NUMPADEQUALS, 0x8D)                                                  \
    X(DIK_PREVTRACK, 0x90)                                                     \
    X(DIK_AT, 0x91)                                                            \
    X(DIK_COLON, 0x92)                                                         \
    X(DIK_UNDERLINE, 0x93)                                                     \
    X(DIK_KANJI, 0x94)                                                         \
    X(DIK_STOP, 0x95)                                                          \
    X(DIK_AX, 0x96)                                                            \
    X(DIK_UNLABELED, 0x97)                                                     \
    X(DIK_NEXTTRACK, 0x99)                                                     \
    X(DIK_NUMPADENTER, 0x9C)                                                   \
    X(DIK_RCONTROL, 0x9D)                                                      \
    X(DIK_MUTE, 0xA0)                                                          \
    X(DIK_CALCULATOR, 0xA1)                                                    \
    X(DIK_PLAYPAUSE, 0xA2)                                                     \
    X(DIK_MEDIASTOP, 0xA4)                                                     \
    X(DIK_VOLUMEDOWN, 0xAE)                                                    \
    X(DIK_VOLUMEUP, 0xB0)                                                      \
    X(DIK_WEBHOME, 0xB2)                                                       \
    X(DIK_NUMPADCOMMA, 0xB3)                                                   \
    X(DIK_DIVIDE, 0xB5) /* // keypad / */                                      \
    X(DIK_SYSRQ, 0xB7)  /* // Print Screen */                                  \
    X(DIK_RMENU, 0xB8)  /* // right Alt */                                     \
    X(DIK_PAUSE, 0xC5)                                                         \
    X(DIK_HOME, 0xC7)                                                          \
    X(DIK_UP, 0xC8)                                                            \
    X(DIK_PRIOR, 0xC9) /* // Page Up */                                        \
    X(DIK_LEFT, 0xCB)                                                          \
    X(DIK_RIGHT, 0xCD)                                                         \
    X(DIK_END, 0xCF)                                                           \
    X(DIK_DOWN, 0xD0)                                                          \
    X(DIK_NEXT, 0xD1) /* // Page Down */                                       \
    X(DIK_INSERT, 0xD2)                                                        \
    X(DIK_DELETE, 0xD3)                                                        \
    X(DIK_LWIN, 0xDB)                                                          \
    X(DIK_RWIN, 0xDC)                                                          \
    X(DIK_APPS, 0xDD) /* // context menu key */                                \
    X(DIK_POWER, 0xDE)                                                         \
    X(DIK_SLEEP, 0xDF)                                                         \
    X(DIK_WAKE, 0xE3)                                                          \
    X(DIK_WEBSEARCH, 0xE5)                                                     \
    X(DIK_WEBFAVORITES, 0xE6)                                                  \
    X(DIK_WEBREFRESH, 0xE7)                                                    \
    X(DIK_WEBSTOP, 0xE8)                                                       \
    X(DIK_WEBFORWARD, 0xE9)                                                    \
    X(DIK_WEBBACK, 0xEA)                                                       \
    X(DIK_MYCOMPUTER, 0xEB)                                                    \
    X(DIK_MAIL, 0xEC)                                                          \
    X(DIK_MEDIASELECT, 0xED)

// X(name, number) for each named key of the key messages.
#define VX_MESSAGE_KEYS(X)                            \
    X(VK_BACK, 0x08) /* Backspace */                  \
    X(VK_TAB, 0x09)                                   \
    X(VK_RETURN, 0x0D)  /* Return and keypad Enter */ \
    X(VK_SHIFT, 0x10)   /* either Shift */            \
    X(VK_CONTROL, 0x11) /* either Ctrl */             \
    X(VK_MENU, 0x12)    /* either Alt */              \
    X(VK_PAUSE, 0x13)                                 \
    X(VK_CAPITAL, 0x14) /* Caps Lock */               \
    X(VK_ESCAPE, 0x1B)                                \
    X(VK_SPACE, 0x20)                                 \
    X(VK_PRIOR, 0x21) /* Page Up */                   \
    X(VK_NEXT, 0x22)  /* Page Down */                 \
    X(VK_END, 0x23)                                   \
    X(VK_HOME, 0x24)                                  \
    X(VK_LEFT, 0x25)                                  \
    X(VK_UP, 0x26)                                    \
    X(VK_RIGHT, 0x27)                                 \
    X(VK_DOWN, 0x28)                                  \
    X(VK_INSERT, 0x2D)                                \
    X(VK_DELETE, 0x2E)                                \
    X(VK_NUMPAD0, 0x60)                               \
    X(VK_NUMPAD1, 0x61)                               \
    X(VK_NUMPAD2, 0x62)                               \
    X(VK_NUMPAD3, 0x63)                               \
    X(VK_NUMPAD4, 0x64)                               \
    X(VK_NUMPAD5, 0x65)                               \
    X(VK_NUMPAD6, 0x66)                               \
    X(VK_NUMPAD7, 0x67)                               \
    X(VK_NUMPAD8, 0x68)                               \
    X(VK_NUMPAD9, 0x69)                               \
    X(VK_MULTIPLY, 0x6A) /* keypad * */               \
    X(VK_ADD, 0x6B)      /* keypad + */               \
    X(VK_SUBTRACT, 0x6D) /* keypad - */               \
    X(VK_DECIMAL, 0x6E)  /* keypad . */               \
    X(VK_DIVIDE, 0x6F)   /* keypad / */               \
    X(VK_F1, 0x70)                                    \
    X(VK_F2, 0x71)                                    \
    X(VK_F3, 0x72)                                    \
    X(VK_F4, 0x73)                                    \
    X(VK_F5, 0x74)                                    \
    X(VK_F6, 0x75)                                    \
    X(VK_F7, 0x76)                                    \
    X(VK_F8, 0x77)                                    \
    X(VK_F9, 0x78)                                    \
    X(VK_F10, 0x79)                                   \
    X(VK_F11, 0x7A)                                   \
    X(VK_F12, 0x7B)                                   \
    X(VK_NUMLOCK, 0x90)                               \
    X(VK_SCROLL, 0x91)     /* Scroll Lock */          \
    X(VK_OEM_1, 0xBA)      /* ; */                    \
    X(VK_OEM_PLUS, 0xBB)   /* = */                    \
    X(VK_OEM_COMMA, 0xBC)  /* , */                    \
    X(VK_OEM_MINUS, 0xBD)  /* - */                    \
    X(VK_OEM_PERIOD, 0xBE) /* . */                    \
    X(VK_OEM_2, 0xBF)      /* / */                    \
    X(VK_OEM_3, 0xC0)      /* ` */                    \
    X(VK_OEM_4, 0xDB)      /* [ */                    \
    X(VK_OEM_5, 0xDC)      /* backslash */            \
    X(VK_OEM_6, 0xDD)      /* ] */                    \
    X(VK_OEM_7, 0xDE)      /* ' */

// Turns one list entry into one enumerator: X(DIK_UP, 0xC8) becomes DIK_UP = 0xC8, and the comma
// left after the last entry is allowed in an enum. A new key therefore needs only a line in its
// list. The compiler rejects a repeated name but accepts a repeated number, so check a new number
// against the list by eye. The helper is undefined again after both enums, while the two list
// macros stay defined, so an including file can pass its own X and walk the same keys, for example
// to compare or map them.
#define VX_KEY_ENUMERATOR(name, number) name = number,
// Unsigned, so an extended key such as DIK_UP (0xC8) never reads as negative.
enum : unsigned { VX_SNAPSHOT_KEYS(VX_KEY_ENUMERATOR) };
// The two sets overlap in number but not in meaning: 0x26 is VK_UP here and DIK_L in the snapshot,
// and 0x0D is VK_RETURN here and DIK_EQUALS there. Both enums are unscoped and convert to plain
// integers unasked, so the compiler does not notice a DIK_ name compared with a message key, or a
// VK_ name used to index the snapshot. Letters and digits need no entry because their codes, 0x41
// to 0x5A and 0x30 to 0x39, fall in the gap between VK_DELETE (0x2E) and VK_NUMPAD0 (0x60).
enum : unsigned { VX_MESSAGE_KEYS(VX_KEY_ENUMERATOR) };
#undef VX_KEY_ENUMERATOR
