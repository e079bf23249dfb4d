// SPDX-License-Identifier: GPL-3.0-or-later
// The real game's backend on Linux: an SDL2 window with a GL context
// (resizable, its drawable's size in pixels on high-density screens), SDL's
// events turned into window messages, SDL's keyboard state and relative
// mouse as the input devices, SDL message boxes (standard error without a
// display), full screen over the desktop in the desktop's own mode, and the
// dialog drawn in a borderless window of its own from the template's
// pictures, title and icon.
//
// Game controllers: SDL's game controller API, the first one plugged in
// (sdl_input.cpp).
//
// It needs a window system (X11 or Wayland): SDL's drivers that draw into
// memory are refused, so that without a display the game ends at once.
//
// What it does not do: switch the display's mode (a full-screen game covers
// the desktop in its mode and draws the chosen size's shape, scaled to the
// largest that fits, with black bars outside: app/picture_rect.h); palettes;
// an explicit mouse capture (SDL captures
// while a button is held); the template's dialog resource (there are none);
// sound (it hands the sound layer the OpenAL driver, openal/).
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend.h"

namespace platform {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;

    bool startup() override;
    void shutdown() override;
    void messageBox(Window* owner, const char* text, const char* caption) override;
    bool createNativeWindow(Window* window, bool fullScreen, int width, int height) override;
    void destroyNativeWindow(Window* window) override;
    void showWindow(Window* window, ShowCommand command) override;
    void setWindowText(Window* window, const char* text) override;
    void setWindowIcon(Window* window, const Image* icon) override;
    void setForegroundWindow(Window* window) override;
    void setFocus(Window* window) override;
    void setCapture(Window* window) override;  // SDL captures while a button is held
    void releaseCapture() override;
    void showCursor(bool show) override;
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
    std::string executableFolder() override;  // SDL_GetBasePath
    std::string settingsFolder() override;    // $XDG_CONFIG_HOME/vorthanix/, else ~/.config/vorthanix/

    // Input devices (sdl_input.cpp).
    std::unique_ptr<AudioDriver> createAudioDriver() override;  // OpenAL Soft
    bool createInputSystem() override;
    void releaseInputSystem() override;
    InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) override;
    bool acquireDevice(InputDevice* device) override;
    void unacquireDevice(InputDevice* device) override;
    bool deviceState(InputDevice* device, void* data, std::size_t size) override;
    void releaseInputDevice(InputDevice* device) override;

private:
    bool videoReady();
    bool video_ = false;
    bool noDisplay_ = false;  // said once; not tried again
    bool modeSet_ = false;
    bool padSupport_ = false;  // the game controller subsystem started
    int modeWidth_ = 0, modeHeight_ = 0, modeBits_ = 0;
};

// The key messages' virtual-key number (VK_*, platform/keys.h) of an SDL
// key code; 0 when it has none.
unsigned virtualKeyOf(int sdlKeycode);
// The snapshot's key number (DIK_*, platform/keys.h) of an SDL scancode; 0
// when it has none.
unsigned directInputKeyOf(int scancode);

}  // namespace platform
