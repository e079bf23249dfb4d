// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <GL/osmesa.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

// Serves the platform layer from memory: each window owns a colour buffer that OSMesa draws into
// directly, and time is a tick counter moved on by advanceClock. createNativeWindow allocates the
// buffer, makeCurrent binds it to a context from createGLContext, and readPixels copies it out.
// OSMesa holds a bare pointer to the buffer, so current_ remembers the bound window context,
// letting a resize rebind it and a destroy unbind it. The offscreen context brings its own buffer
// and is tracked in offscreen_ instead.
struct HeadlessBackend::Native {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> buffer;  // RGBA colour buffer
};

struct HeadlessBackend::Context {
    OSMesaContext context = nullptr;
    Window* window = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint8_t> ownBuffer;  // offscreen contexts only
};

namespace {
HeadlessBackend::Native* nativeOf(Window* w) { return static_cast<HeadlessBackend::Native*>(w->native); }
}  // namespace

HeadlessBackend::HeadlessBackend() = default;

// Only the offscreen context is released here; windows and their contexts are freed through
// destroyNativeWindow and deleteGLContext.
HeadlessBackend::~HeadlessBackend() { releaseOffscreenContext(); }

std::string HeadlessBackend::executableFolder() {
    if (programFolder) return *programFolder;
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    // Joining with an empty name appends the separator that callers expect at the end.
    return ec ? std::string() : (here / "").u8string();
}

void HeadlessBackend::advanceClock(double seconds) {
    // Adding a half before the cast rounds a non-negative step to the nearest tick: 1/60 s is
    // 166666.67 ticks and counts as 166667.
    clockTicks += static_cast<std::int64_t>(seconds * kTicksPerSecond + 0.5);
}

void HeadlessBackend::messageBox(Window*, const char* text, const char* caption) {
    messageBoxes.push_back({caption, text});
}

bool HeadlessBackend::createNativeWindow(Window* window, bool fullScreen, int width, int height) {
    if (failWindowCreation) return false;
    auto* n = new Native;
    // Full screen ignores the requested size and takes the screen's, so a display mode change
    // affects the window only if it was made before this.
    n->width = fullScreen ? screenWidth() : width;
    n->height = fullScreen ? screenHeight() : height;
    // At least one pixel each way, so that the buffer is never empty and OSMesa has something to
    // bind.
    if (n->width <= 0) n->width = 1;
    if (n->height <= 0) n->height = 1;
    n->buffer.assign(static_cast<std::size_t>(n->width) * n->height * 4, 0);
    window->native = n;
    windowTitles.push_back(window->title);
    return true;
}

void HeadlessBackend::destroyNativeWindow(Window* window) {
    // The context draws straight into this window's buffer, so it is unbound before the buffer is
    // freed. The context itself lives on until deleteGLContext.
    if (current_ && current_->window == window) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        current_ = nullptr;
    }
    delete nativeOf(window);
    window->native = nullptr;
    if (foreground == window) foreground = nullptr;
    if (focus == window) focus = nullptr;
}

void HeadlessBackend::showWindow(Window*, ShowCommand) {}

void HeadlessBackend::setWindowText(Window*, const char* text) { windowTitles.push_back(text); }

void HeadlessBackend::drawableSize(Window* window, int& width, int& height) {
    Native* n = nativeOf(window);
    width = n ? n->width : 0;
    height = n ? n->height : 0;
}

void HeadlessBackend::resizeWindow(Window* window, int width, int height) {
    Native* n = nativeOf(window);
    if (!n) return;
    n->width = width;
    n->height = height;
    n->buffer.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // The assign above may have moved the buffer, and the size is new, so a bound context must be
    // given both again. A context that is not bound picks them up at its next makeCurrent.
    if (current_ && current_->window == window)
        OSMesaMakeCurrent(current_->context, n->buffer.data(), GL_UNSIGNED_BYTE, width, height);
    postSizeMessage(window, false);
}

void HeadlessBackend::changeDisplayMode(int width, int height, int bitsPerPixel) {
    displayModeChanged = true;
    displayWidth = width;
    displayHeight = height;
    displayBits = bitsPerPixel;
}

void HeadlessBackend::restoreDisplayMode() {
    displayModeChanged = false;
    displayWidth = displayHeight = displayBits = 0;
}

int HeadlessBackend::screenWidth() {
    // With a 1024 wide desktop and a recorded request for 640, this gives 640, or 1024 when
    // keepsDesktopMode is set.
    return displayModeChanged && displayWidth > 0 && !keepsDesktopMode ? displayWidth : desktopWidth;
}
int HeadlessBackend::screenHeight() {
    return displayModeChanged && displayHeight > 0 && !keepsDesktopMode ? displayHeight : desktopHeight;
}

GLContext* HeadlessBackend::createGLContext(Window* window, int, int depthBits) {
    if (failGLContext) return nullptr;
    auto* c = new Context;
    // A 32-bit depth buffer, as the software renderer gives for a 16-bit request.
    (void)depthBits;
    c->context = OSMesaCreateContextExt(OSMESA_RGBA, 32, 0, 0, nullptr);
    if (!c->context) {
        delete c;
        return nullptr;
    }
    c->window = window;
    return reinterpret_cast<GLContext*>(c);
}

bool HeadlessBackend::makeCurrent(Window* window, GLContext* context) {
    auto* c = reinterpret_cast<Context*>(context);
    // A null context means unbind, which succeeds whatever the window is.
    if (!c) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        current_ = nullptr;
        return true;
    }
    Native* n = window ? nativeOf(window) : nullptr;
    if (!n) return false;
    c->window = window;
    if (!OSMesaMakeCurrent(c->context, n->buffer.data(), GL_UNSIGNED_BYTE, n->width, n->height)) return false;
    // Puts the bottom row first in memory, the order readPixels promises. The setting belongs to
    // the current context, so it has to follow the bind.
    OSMesaPixelStore(OSMESA_Y_UP, 1);
    current_ = c;
    return true;
}

void HeadlessBackend::deleteGLContext(GLContext* context) {
    auto* c = reinterpret_cast<Context*>(context);
    if (!c) return;
    if (current_ == c) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        current_ = nullptr;
    }
    OSMesaDestroyContext(c->context);
    delete c;
}

void HeadlessBackend::swapBuffers(Window*) {
    // Finishes the drawing so that the buffer holds the whole frame; skipped when no window
    // context is bound.
    if (current_) glFinish();
    ++swapCount;
    if (secondsPerSwap > 0.0) advanceClock(secondsPerSwap);
}

void* HeadlessBackend::glProcAddress(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

void HeadlessBackend::pumpEvents() {
    if (onPump) onPump();
}

bool HeadlessBackend::queryPerformanceFrequency(std::int64_t* frequency) {
    if (!hasPerformanceCounter) return false;
    *frequency = kTicksPerSecond;
    return true;
}

bool HeadlessBackend::queryPerformanceCounter(std::int64_t* count) {
    if (!hasPerformanceCounter) return false;
    *count = clockTicks;
    return true;
}

bool HeadlessBackend::runDialog(Dialog* dialog) {
    dialogRan = true;
    if (!dialogShowable) return false;
    // The list is not used up: a second dialog gets the same clicks from the start.
    for (int id : dialogClicks) {
        if (dialog->ended) break;
        if (id == DIALOG_CANCEL)
            cancelDialog(dialog);
        else if (id == DIALOG_QUIT_REQUEST)
            interruptDialog(dialog);
        else
            clickDialogControl(dialog, id);
    }
    // If the clicks run out first, this is false and dialogBox returns DIALOG_NOT_SHOWN.
    return dialog->ended;
}

std::vector<std::uint8_t> HeadlessBackend::readPixels(Window* window, int& width, int& height) {
    Native* n = window ? nativeOf(window) : nullptr;
    std::vector<std::uint8_t> out;
    // Pending drawing has to reach the buffer before it is copied. A window that has a buffer
    // takes precedence over the offscreen context.
    if (current_ && current_->window == window) glFinish();
    if (n) {
        width = n->width;
        height = n->height;
        out = n->buffer;
    } else if (offscreen_) {
        glFinish();
        width = offscreen_->width;
        height = offscreen_->height;
        out = offscreen_->ownBuffer;
    } else {
        width = height = 0;
    }
    return out;
}

bool HeadlessBackend::makeOffscreenContext(int width, int height) {
    releaseOffscreenContext();
    auto* c = new Context;
    c->context = OSMesaCreateContextExt(OSMESA_RGBA, 32, 0, 0, nullptr);
    if (!c->context) {
        delete c;
        return false;
    }
    c->width = width;
    c->height = height;
    c->ownBuffer.assign(static_cast<std::size_t>(width) * height * 4, 0);
    if (!OSMesaMakeCurrent(c->context, c->ownBuffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        OSMesaDestroyContext(c->context);
        delete c;
        return false;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 1);
    offscreen_ = c;
    // The bind above displaced any window context. Left set, current_ would make a later
    // resizeWindow bind that window again over the offscreen buffer.
    current_ = nullptr;
    return true;
}

void HeadlessBackend::releaseOffscreenContext() {
    if (!offscreen_) return;
    // The buffer is a member of the struct, so the context is unbound and destroyed before the
    // delete frees it.
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(offscreen_->context);
    delete offscreen_;
    offscreen_ = nullptr;
}

}  // namespace platform
