// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend provides under the platform layer. The common code in
// platform.cpp keeps the window classes, user data, the message queue and
// dispatch; a backend does the native part. Each backend's header lists what
// it does and does not serve; all of it runs on the main thread (platform.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio_driver.h"

#include "platform/dialog.h"
#include "platform/platform.h"

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool startup() { return true; }
    virtual void shutdown() {}
    virtual void messageBox(Window* owner, const char* text, const char* caption) = 0;

    // For a system whose windows need a class of their own: registers it
    // (the icon shows on its windows); false when the system refuses.
    virtual bool registerWindowClass(const char*, const Image*) { return true; }

    // Native window creation; false when it fails. The common code sends
    // MSG_CREATE and MSG_SIZE around it.
    virtual bool createNativeWindow(Window* window, bool fullScreen, int width, int height) = 0;
    virtual void destroyNativeWindow(Window* window) = 0;
    virtual void showWindow(Window* window, ShowCommand command) = 0;
    virtual void setWindowText(Window* window, const char* text) = 0;
    virtual void setWindowIcon(Window*, const Image*) {}
    virtual void setForegroundWindow(Window*) {}
    virtual void setFocus(Window*) {}
    virtual void setCapture(Window*) {}
    virtual void releaseCapture() {}
    virtual void showCursor(bool show) = 0;
    // Size of the drawable in pixels.
    virtual void drawableSize(Window* window, int& width, int& height) = 0;

    virtual void changeDisplayMode(int width, int height, int bitsPerPixel) = 0;
    virtual void restoreDisplayMode() = 0;
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;

    virtual GLContext* createGLContext(Window* window, int colorBits, int depthBits) = 0;
    virtual bool makeCurrent(Window* window, GLContext* context) = 0;
    virtual void deleteGLContext(GLContext* context) = 0;
    virtual void swapBuffers(Window* window) = 0;
    virtual void* glProcAddress(const char* name) = 0;

    // Turns pending native events into posted messages, and returns at once
    // when there are none: it never waits for an event.
    virtual void pumpEvents() = 0;

    virtual bool queryPerformanceFrequency(std::int64_t* frequency) = 0;
    virtual bool queryPerformanceCounter(std::int64_t* count) = 0;

    // Shows a running dialog until it has ended; false when none can be shown.
    virtual bool runDialog(Dialog* dialog) = 0;

    // The folder of the running program, ending in a separator; empty when unknown.
    virtual std::string executableFolder() = 0;
    // The folder for the player's settings (platform::settingsFolder); empty: none.
    virtual std::string settingsFolder() { return {}; }

    // The sound output of this system, made for each audio device opened;
    // null when it has none.
    virtual std::unique_ptr<AudioDriver> createAudioDriver() { return nullptr; }

    virtual bool createInputSystem() = 0;
    virtual void releaseInputSystem() = 0;
    virtual InputDevice* createInputDevice(DeviceKind kind, Window* window, bool exclusive) = 0;
    virtual bool acquireDevice(InputDevice* device) = 0;
    virtual void unacquireDevice(InputDevice* device) = 0;
    virtual bool deviceState(InputDevice* device, void* data, std::size_t size) = 0;
    virtual void releaseInputDevice(InputDevice* device) = 0;
};

// The backend in use; not owned. Must be set before any other platform call:
// one that reaches the backend without it stops the program with a message.
void setBackend(Backend* backend);
Backend* backend();

// The common window record; backends keep their native handle in `native`.
struct Window {
    std::string className;
    WindowProc proc = nullptr;
    void* userData = nullptr;
    std::string title;
    bool fullScreen = false;
    bool visible = false;
    bool minimized = false;
    bool destroying = false;
    int clientWidth = 0;
    int clientHeight = 0;
    void* native = nullptr;
};

// For backends: posts the size message of the window's current drawable.
void postSizeMessage(Window* window, bool minimized);
// The one window that exists (the game opens one), or null.
Window* mainWindow();

}  // namespace platform
