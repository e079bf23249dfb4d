// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: no window system. GL draws into an OSMesa buffer of
// the window's size, messages and input come from the test's script, message
// boxes are recorded, dialogs take the test's clicks, and the clock is a fake
// one that the test advances.
//
// What it does not do: show anything, wait for the display (swaps return at
// once), change a display mode (it records the request), palettes, mouse
// capture beyond the layer's record, or sound (the OpenAL output, with the
// null or wave-file output the test's configuration names).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // ---- what the test sets up ----------------------------------------
    bool failWindowCreation = false;
    bool failGLContext = false;
    bool hasPerformanceCounter = true;
    bool hasInputSystem = true;
    bool hasKeyboard = true;
    bool hasMouse = true;
    bool hasGamepadSupport = true;  // a gamepad device is made (connected or not: gamepad below)
    int desktopWidth = 1024;
    int desktopHeight = 768;
    // Full screen keeps the desktop's mode, as on Linux: a mode change is
    // recorded but the screen keeps the desktop's size. Unset, the screen
    // takes the requested size, as a switch on Windows gives it.
    bool keepsDesktopMode = false;
    // Seconds the fake clock moves on at every buffer swap (0: only by hand).
    double secondsPerSwap = 0.0;

    // Called at every pump of the message queue, before scripted messages are
    // taken; a test posts its messages for the coming frame here.
    std::function<void()> onPump;

    // Dialog clicks, done in order when a dialog runs: a control id,
    // DIALOG_CANCEL (Escape / close request) or DIALOG_QUIT_REQUEST (Ctrl-C,
    // SIGTERM). When they run out without the dialog ending, the dialog
    // "cannot be shown" unless dialogShowable.
    enum { DIALOG_CANCEL = -1, DIALOG_QUIT_REQUEST = -2 };
    std::vector<int> dialogClicks;
    bool dialogShowable = true;
    bool dialogRan = false;

    // The folder the program seems to run from, ending in a separator.
    // Unset: the working directory at the time it is asked; empty: unknown.
    std::optional<std::string> programFolder;
    // The player's settings folder, ending in a separator; empty: none.
    std::string playerSettingsFolder;

    // ---- what the test reads back ---------------------------------------
    struct MessageBoxRecord {
        std::string caption;
        std::string text;
    };
    std::vector<MessageBoxRecord> messageBoxes;
    int swapCount = 0;
    bool cursorVisible = true;
    bool displayModeChanged = false;
    int displayWidth = 0, displayHeight = 0, displayBits = 0;
    std::vector<std::string> windowTitles;  // every title set, in order
    Window* foreground = nullptr;
    Window* focus = nullptr;

    // ---- the fake clock ---------------------------------------------------
    static constexpr std::int64_t kTicksPerSecond = 10000000;
    std::int64_t clockTicks = 1000;
    void advanceClock(double seconds);

    // ---- input device script ----------------------------------------------
    std::array<std::uint8_t, 256> keys{};                // bit 0x80 = down
    std::int32_t mouseDX = 0, mouseDY = 0, mouseDZ = 0;  // motion since the last read
    std::array<std::uint8_t, 4> mouseButtons{};
    GamepadState gamepad;         // set connected = 1 to plug a controller in
    bool devicesLost = false;     // reads fail while set
    bool reacquireFails = false;  // acquire fails while set
    // code: a snapshot key number (DIK_*, platform/keys.h).
    void pressKey(int code, bool down) { keys[static_cast<std::size_t>(code & 0xFF)] = down ? 0x80 : 0; }
    void moveMouse(int dx, int dy) {
        mouseDX += dx;
        mouseDY += dy;
    }

    // ---- GL ---------------------------------------------------------------
    // Reads the window's colour buffer (RGBA, bottom row first) after drawing.
    std::vector<std::uint8_t> readPixels(Window* window, int& width, int& height);
    // Makes a stand-alone OSMesa context of the given size current, without a
    // window: for tests and tools that only draw. Returns false when OSMesa fails.
    bool makeOffscreenContext(int width, int height);
    void releaseOffscreenContext();

    // ---- Backend ------------------------------------------------------------
    void messageBox(Window* owner, const char* text, const char* caption) override;
    bool createNativeWindow(Window* window, bool fullScreen, int width, int height) override;
    void destroyNativeWindow(Window* window) override;
    void showWindow(Window* window, ShowCommand command) override;
    void setWindowText(Window* window, const char* text) override;
    void setForegroundWindow(Window* window) override { foreground = window; }
    void setFocus(Window* window) override { focus = window; }
    void showCursor(bool show) override { cursorVisible = show; }
    void drawableSize(Window* window, int& width, int& height) override;
    void changeDisplayMode(int width, int height, int bitsPerPixel) override;
    void restoreDisplayMode() override;
    int screenWidth() override;
    int screenHeight() override;
    GLContext* createGLContext(Window* window, int colorBits, int depthBits) override;
    bool makeCurrent(Window* window, GLContext* context) override;
    void deleteGLContext(GLContext* context) override;
    void swapBuffers(Window* window) override;
    void* glProcAddress(const char* name) override;
    void pumpEvents() override;
    bool queryPerformanceFrequency(std::int64_t* frequency) override;
    bool queryPerformanceCounter(std::int64_t* count) override;
    bool runDialog(Dialog* dialog) override;
    std::string executableFolder() override;
    std::string settingsFolder() override { return playerSettingsFolder; }
    std::unique_ptr<AudioDriver> createAudioDriver() override;  // OpenAL Soft
    bool createInputSystem() override;
    void releaseInputSystem() override;
    InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) override;
    bool acquireDevice(InputDevice* device) override;
    void unacquireDevice(InputDevice* device) override;
    bool deviceState(InputDevice* device, void* data, std::size_t size) override;
    void releaseInputDevice(InputDevice* device) override;

    // Size a window will get (the drawable), changed by resizeWindow.
    void resizeWindow(Window* window, int width, int height);

    struct Native;   // per window: the colour buffer
    struct Context;  // an OSMesa context

private:
    Context* current_ = nullptr;
    Context* offscreen_ = nullptr;
    bool inputSystem_ = false;
};

}  // namespace platform
