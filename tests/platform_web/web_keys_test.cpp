// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's key events in the game's key numbers: every key the
// controls read, by its place on the keyboard, and codes that are no key.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/web/web_keys.h"

namespace {

// Checks the two translations from browser key events to the game's numbers. One takes the text
// code, which names a physical key, and gives a DirectInput number; the other takes the numeric
// key code and gives a virtual key. Both answer 0 for input they do not accept, so 0 means no key.
TEST(WebKeys, PhysicalKeysBecomeTheirDirectInputNumbers) {
    const struct {
        const char* code;
        unsigned dik;
    } cases[] = {
        {"KeyA", DIK_A},
        {"KeyW", DIK_W},
        {"KeyS", DIK_S},
        {"KeyD", DIK_D},
        {"KeyQ", DIK_Q},
        {"KeyZ", DIK_Z},
        {"KeyM", DIK_M},
        {"Digit1", DIK_1},
        {"Digit9", DIK_9},
        {"Digit0", DIK_0},
        {"F1", DIK_F1},
        {"F10", DIK_F10},
        {"F11", DIK_F11},
        {"F12", DIK_F12},
        {"Escape", DIK_ESCAPE},
        {"Space", DIK_SPACE},
        {"Enter", DIK_RETURN},
        {"Tab", DIK_TAB},
        {"ShiftLeft", DIK_LSHIFT},
        {"ShiftRight", DIK_RSHIFT},
        {"ControlLeft", DIK_LCONTROL},
        {"AltLeft", DIK_LMENU},
        {"ArrowUp", DIK_UP},
        {"ArrowDown", DIK_DOWN},
        {"ArrowLeft", DIK_LEFT},
        {"ArrowRight", DIK_RIGHT},
        {"Numpad7", DIK_NUMPAD7},
        {"Numpad8", DIK_NUMPAD8},
        {"Numpad0", 0x52},
        {"NumpadEnter", 0x9C},
        {"Minus", DIK_MINUS},
        {"Equal", DIK_EQUALS},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::webDirectInputKey(c.code), c.dik) << c.code;
}

TEST(WebKeys, CodesOfNoKnownKeyAreZero) {
    // These are near misses: a bare prefix, an extra character, the wrong case, and function keys
    // just outside F1 to F12. Matching the prefix alone is therefore not enough.
    for (const char* code : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F13", "F99", "Fn", "Unidentified"})
        EXPECT_EQ(platform::webDirectInputKey(code), 0u) << code;
    EXPECT_EQ(platform::webDirectInputKey(nullptr), 0u);
}

TEST(WebKeys, KeyCodesAreTheVirtualKeysWithinRange) {
    EXPECT_EQ(platform::webVirtualKey(27), 0x1Bu);   // Escape
    EXPECT_EQ(platform::webVirtualKey(123), 0x7Bu);  // F12
    EXPECT_EQ(platform::webVirtualKey(65), 0x41u);   // A
    EXPECT_EQ(platform::webVirtualKey(0), 0u);
    // 256 is one past the largest value a byte holds; it gives 0 instead of wrapping or passing
    // through.
    EXPECT_EQ(platform::webVirtualKey(256), 0u);
}

}  // namespace
