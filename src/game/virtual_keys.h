// SPDX-License-Identifier: GPL-3.0-or-later
// Virtual-key numbers, as the Engine's key hooks receive them (the window
// system's numbering, whichever road the key came by).
#pragma once

enum : unsigned {
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_ADD = 107,       // keypad +
    VK_SUBTRACT = 109,  // keypad -
    VK_F1 = 112,
    VK_F2 = 113,
    VK_F3 = 114,
    VK_F4 = 115,
    VK_F5 = 116,
    VK_F6 = 117,
    VK_F7 = 118,
    VK_F8 = 119,
    VK_F12 = 123,
};
