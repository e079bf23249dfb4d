// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a browser tab, on Emscripten's html5.h: the window is the
// page's canvas (#canvas) with a WebGL context, the browser's keyboard,
// mouse and focus events become window messages, the keyboard snapshot is
// kept from key events by their physical key (KeyboardEvent.code), the
// mouse's relative motion sums the events' movement (unbounded once pointer
// lock holds the pointer, which the first click on the canvas asks for),
// message boxes are an overlay of the page, full screen is the page's
// Fullscreen API (the page asks for it on the player's click; the canvas
// then takes the screen's size), the clock is performance.now() and the
// sound the OpenAL driver over Emscripten's Web Audio OpenAL.
//
// The page (web/index.html) owns everything outside the canvas: it shows
// the start-up form, loads the content, and shows the closing page. The
// backend reaches it through the page's functions on window.vorthanix.
//
// What it does not do: modal dialogs (runDialog is false: the page's form
// takes the dialog's place, since nothing may block the browser's thread),
// change the display's mode, palettes, a window icon or title bar (the
// title goes to the tab), wait in swapBuffers (the browser shows the frame
// when the animation-frame callback returns), the mouse wheel, or game
// controllers (a gamepad device is never made).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace platform {

class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;

    bool startup() override;
    void messageBox(Window* owner, const char* text, const char* caption) override;
    bool createNativeWindow(Window* window, bool fullScreen, int width, int height) override;
    void destroyNativeWindow(Window* window) override;
    void showWindow(Window* window, ShowCommand command) override;
    void setWindowText(Window* window, const char* text) override;
    void showCursor(bool show) override;
    void drawableSize(Window* window, int& width, int& height) override;
    void changeDisplayMode(int width, int height, int bitsPerPixel) override;
    void restoreDisplayMode() override;
    int screenWidth() override;  // the screen's size in CSS pixels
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
    std::string executableFolder() override;  // "/": the content lies in the module's file system

    // Input devices (web_input.cpp).
    std::unique_ptr<AudioDriver> createAudioDriver() override;  // OpenAL over Web Audio
    bool createInputSystem() override;
    void releaseInputSystem() override;
    InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) override;
    bool acquireDevice(InputDevice* device) override;
    void unacquireDevice(InputDevice* device) override;
    bool deviceState(InputDevice* device, void* data, std::size_t size) override;
    void releaseInputDevice(InputDevice* device) override;

    // What the event callbacks gather for the input devices.
    std::uint8_t keys[256] = {};
    std::int32_t motionX = 0, motionY = 0;
    std::uint8_t buttons[4] = {};
    bool focused = true;

private:
    void listen(bool on);
    int contextHandle_ = 0;
};

}  // namespace platform
