// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL backend's input devices under a virtual display, driven by
// xdotool. Runs only when sdl_input.sh has started a display of its own for
// it (VX_INPUT_DISPLAY set), so it never types into a real desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "input/input_system.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/sdl/sdl_backend.h"

namespace platform {
unsigned directInputKeyOf(int scancode);  // sdl_input.cpp
}

namespace {

// Runs xdotool, each try bounded and tried up to three times.
void xdo(const std::string& args) {
    std::string cmd = "timeout 10 xdotool " + args + " >/dev/null 2>&1";
    int status = -1;
    for (int attempt = 0; attempt < 3 && status != 0; ++attempt) {
        status = std::system(cmd.c_str());
    }
    ASSERT_EQ(status, 0) << cmd;
}

// Runs xdotool once, bounded, and returns what it printed ("" when it failed).
std::string xdoRead(const std::string& args) {
    std::string cmd = "timeout 10 xdotool " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        if (pclose(pipe) != 0) out.clear();
    }
    return out;
}

// Gives the keyboard focus to the visible window of that name and reads it
// back from X until it holds. Without a window manager nobody else moves the
// focus, but on a loaded machine the window may be mapped late and a focus
// request may be answered late or not at all ("windowfocus --sync" then
// waits for good), so the request is repeated until a generous deadline.
void focusWindow(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream ids(xdoRead("search --onlyvisible --name '" + name + "'"));
        std::string id;
        while (ids >> id) {
            xdoRead("windowfocus " + id);
            for (int look = 0; look < 10; ++look) {
                std::istringstream focused(xdoRead("getwindowfocus"));
                std::string now;
                if (focused >> now && now == id) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FAIL() << "'" << name << "' did not take the focus";
}

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

platform::Result proc(platform::Window* w, unsigned m, platform::WParam wp, platform::LParam lp) {
    return platform::defWindowProc(w, m, wp, lp);
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VX_INPUT_DISPLAY")) GTEST_SKIP() << "needs the display of sdl_input.sh";
        platform::setBackend(&backend);
        ASSERT_TRUE(platform::startup());
        platform::registerWindowClass("Engine", proc, nullptr);
        window = platform::createWindow(0, "Engine", "vx input test", platform::STYLE_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                        nullptr);
        ASSERT_NE(window, nullptr);
        platform::showWindow(window, platform::SHOW_SHOW);
        focusGame();
        ASSERT_TRUE(input.init(window, nullptr, INPUT_KEYBOARD | INPUT_MOUSE));
        ASSERT_NE(input.keyboard, nullptr);
        ASSERT_NE(input.mouse, nullptr);
        input.acquireAll();
        input.update();
    }
    void TearDown() override {
        if (!window) return;
        input.shutdown();
        if (other) SDL_DestroyWindow(other);
        platform::destroyWindow(window);
        platform::shutdown();
        platform::setBackend(nullptr);
    }
    void focusGame() {
        focusWindow("vx input test");
        settle();
    }
    // Updates until the condition holds (events reach SDL a little later).
    template <class F>
    bool updateUntil(F done) {
        for (int i = 0; i < 50; ++i) {
            input.update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    platform::SdlBackend backend;
    platform::Window* window = nullptr;
    SDL_Window* other = nullptr;
    InputSystem input;
};

TEST_F(SdlInputTest, KeysReadAtTheirDirectInputNumbers) {
    const struct {
        const char* keysym;
        unsigned code;
    } keys[] = {
        {"Escape", DIK_ESCAPE},
        {"F1", DIK_F1},
        {"F8", DIK_F8},
        {"F12", DIK_F12},
        {"w", DIK_W},
        {"s", DIK_S},
        {"a", DIK_A},
        {"d", DIK_D},
        {"Return", DIK_RETURN},
        {"KP_Add", DIK_ADD},
        {"KP_Subtract", DIK_SUBTRACT},
        {"space", DIK_SPACE},
        {"Up", DIK_UP},
        {"Left", DIK_LEFT},
        {"Next", DIK_NEXT},
        {"KP_Enter", DIK_NUMPADENTER},
        {"Control_R", DIK_RCONTROL},
        {"Delete", DIK_DELETE},
        {"KP_Divide", DIK_DIVIDE},
        {"Alt_R", DIK_RMENU},
        {"Shift_L", DIK_LSHIFT},
        {"z", DIK_Z},
        {"0", DIK_0},
        {"grave", DIK_GRAVE},
        {"backslash", DIK_BACKSLASH},
        {"KP_Insert", DIK_NUMPAD0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.keysym);
        xdo(std::string("keydown ") + k.keysym);
        EXPECT_TRUE(updateUntil([&] { return input.isKeyDown(k.code); }));
        // Under Xvfb, SDL also reports the left twin of a right-hand modifier
        // (the X modifier bit they share); any other key read as down is ours.
        const unsigned twin = k.code == DIK_RCONTROL ? DIK_LCONTROL : k.code == DIK_RMENU ? DIK_LMENU : k.code;
        std::string others;
        for (unsigned c = 0; c < 256; ++c)
            if (c != k.code && c != twin && input.isKeyDown(c)) others += " " + std::to_string(c);
        EXPECT_EQ(others, "");
        xdo(std::string("keyup ") + k.keysym);
        EXPECT_TRUE(updateUntil([&] { return input.isKeyUp(k.code); }));
    }
}

TEST(SdlKeyTable, EveryScancodeOfAStandardKeyboardHasANumber) {
    // Letters, digits, the function keys, the editing block, the keypad and modifiers.
    int unmapped = 0;
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc)
        if (!platform::directInputKeyOf(sc)) {
            ++unmapped;
            ADD_FAILURE() << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)) << " has no key number";
        }
    for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc)
        EXPECT_NE(platform::directInputKeyOf(sc), 0u) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
    EXPECT_EQ(unmapped, 0);
    // No two keys of that block share a number.
    bool seen[256] = {};
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_KP_PERIOD; ++sc) {
        if (sc == SDL_SCANCODE_NONUSHASH) continue;  // the ISO key by Return reads as backslash
        unsigned dik = platform::directInputKeyOf(sc);
        EXPECT_FALSE(seen[dik]) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        seen[dik] = true;
    }
}

TEST_F(SdlInputTest, MouseReportsRelativeMotionAndButtons) {
    EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "the exclusive mouse holds the pointer";
    int sumX = 0, sumY = 0;
    xdo("mousemove_relative -- 30 -20");
    EXPECT_TRUE(updateUntil([&] {
        int dx, dy;
        input.getMouseMovement(dx, dy);
        sumX += dx;
        sumY += dy;
        return sumX >= 30 && sumY <= -20;
    })) << sumX
        << ", " << sumY;
    EXPECT_EQ(sumX, 30);
    EXPECT_EQ(sumY, -20);
    settle();
    input.update();
    input.update();
    int dx = 1, dy = 1;
    input.getMouseMovement(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);

    const struct {
        int xButton;
        unsigned button;
    } buttons[] = {{1, 0}, {3, 1}, {2, 2}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.xButton);
        xdo("mousedown " + std::to_string(b.xButton));
        EXPECT_TRUE(updateUntil([&] { return input.isButtonDown(b.button); }));
        for (unsigned other = 0; other < 4; ++other) {
            if (other != b.button) {
                EXPECT_TRUE(input.isButtonUp(other));
            }
        }
        xdo("mouseup " + std::to_string(b.xButton));
        EXPECT_TRUE(updateUntil([&] { return input.isButtonUp(b.button); }));
    }
}

TEST_F(SdlInputTest, DevicesAreLostWithTheFocusAndComeBackWithIt) {
    xdo("keydown w");
    ASSERT_TRUE(updateUntil([&] { return input.isKeyDown(DIK_W); }));

    other = SDL_CreateWindow("vx other window", 400, 0, 200, 200, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr);
    focusWindow("vx other window");
    settle();
    xdo("keyup w");
    settle();
    for (int frame = 0; frame < 5; ++frame) {
        input.update();
        EXPECT_TRUE(input.isKeyDown(DIK_W)) << "the last snapshot stays while the device is lost";
        std::uint8_t scratch[256];
        EXPECT_FALSE(platform::deviceState(input.keyboard->device, scratch, sizeof scratch));
    }
    EXPECT_FALSE(platform::acquireDevice(input.keyboard->device));
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer is free while the game is in the background";

    focusGame();
    EXPECT_TRUE(updateUntil([&] { return input.isKeyUp(DIK_W); }));
    EXPECT_TRUE(updateUntil([&] { return SDL_GetRelativeMouseMode() == SDL_TRUE; }));
}

}  // namespace
