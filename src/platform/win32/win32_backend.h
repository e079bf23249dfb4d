// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend: the platform layer served by Win32 itself.
//
// What it does: native window classes (the layer's icon, arrow cursor, own
// device context) and the window, windowed (overlapped, sized by its client
// area) or full screen (pop-up over a changed display mode); a WGL pixel
// format (the 16/16 request; the system may give more) and context, the
// buffer swap waiting for the display's refresh where WGL_EXT_swap_control
// offers it, extension entry points through wglGetProcAddress; native
// messages turned into the layer's posted messages (close, size, paint,
// activation, keys with their virtual-key numbers, mouse in client pixels);
// message boxes (the layer's UTF-8 text shown as UTF-16); ChangeDisplaySettingsA; the performance counter; SetCapture
// and the system cursor; DirectInput 8 keyboard and mouse (win32_input.cpp);
// the start-up dialog as the program's dialog resource (win32_dialog.cpp),
// its client area fitted to its picture.
// COM is initialised between startup and shutdown. A message box gives the
// player the pointer: the devices are unacquired while it shows (the game's
// next read acquires them again).
//
// What it does not do: read game controllers (neither XInput nor DirectInput
// joysticks: createInputDevice gives no gamepad device, so the Windows game
// plays with the keyboard and mouse only); draw a dialog of its own (a template without a
// resource number cannot be shown), palettes (no palette display is served),
// more than one game window, or sound (it hands the sound layer the
// DirectSound driver, dsound_driver.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

// UTF-8 text (the layer's) as the UTF-16 of the system's wide calls; empty
// for null or empty text.
std::wstring utf16(const char* utf8);

class Win32Backend : public Backend {
public:
    Win32Backend();
    ~Win32Backend() override;

    bool startup() override;
    void shutdown() override;
    void messageBox(Window* owner, const char* text, const char* caption) override;
    // The native class, with the icon's resource and the arrow cursor.
    bool registerWindowClass(const char* className, const Image* icon) override;
    bool createNativeWindow(Window* window, bool fullScreen, int width, int height) override;
    void destroyNativeWindow(Window* window) override;
    void showWindow(Window* window, ShowCommand command) override;
    void setWindowText(Window* window, const char* text) override;
    void setWindowIcon(Window* window, const Image* icon) override;
    void setForegroundWindow(Window* window) override;
    void setFocus(Window* window) override;
    void setCapture(Window* window) override;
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
    // The dialog resource named by the template (win32_dialog.cpp).
    bool runDialog(Dialog* dialog) override;
    std::string executableFolder() override;  // GetModuleFileNameW, in UTF-8
    std::string settingsFolder() override;    // %APPDATA%\Vorthanix\, in UTF-8

    // DirectInput 8 devices (win32_input.cpp).
    std::unique_ptr<AudioDriver> createAudioDriver() override;  // DirectSound
    bool createInputSystem() override;
    void releaseInputSystem() override;
    InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) override;
    bool acquireDevice(InputDevice* device) override;
    void unacquireDevice(InputDevice* device) override;
    bool deviceState(InputDevice* device, void* data, std::size_t size) override;
    void releaseInputDevice(InputDevice* device) override;

private:
    std::vector<std::string> classes_;  // registered, unregistered at shutdown
    bool comStarted_ = false;
    bool cursorShown_ = true;
    void* directInput_ = nullptr;        // IDirectInput8A
    std::vector<InputDevice*> devices_;  // created and not yet released
};

}  // namespace platform
