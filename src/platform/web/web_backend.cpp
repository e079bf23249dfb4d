// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

#include "platform/openal/openal_driver.h"
#include "platform/web/web_keys.h"

namespace platform {
namespace {

const char* const kCanvas = "#canvas";

// The page-side functions are JavaScript: clang-format would break their operators.
// clang-format off
// The page's overlay for a message box; standard error keeps a copy.
EM_JS(void, showPageMessage, (const char* caption, const char* text), {
    const page = window.vorthanix;
    if (page && page.showMessage) page.showMessage(UTF8ToString(caption), UTF8ToString(text));
});

EM_JS(void, setPageCursor, (int visible), {
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = visible ? 'default' : 'none';
});

EM_JS(int, screenSize, (int height), { return height ? screen.height : screen.width; });

// A page position's offset to the canvas's top left corner, in CSS pixels.
EM_JS(double, canvasLeft, (), { return document.getElementById('canvas').getBoundingClientRect().left; });
EM_JS(double, canvasTop, (), { return document.getElementById('canvas').getBoundingClientRect().top; });
// clang-format on

WebBackend* self(void* user) { return static_cast<WebBackend*>(user); }

// A mouse event's position in the canvas's drawing-buffer pixels.
LParam canvasPosition(const EmscriptenMouseEvent* e) {
    double cssW = 1, cssH = 1;
    int w = 1, h = 1;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    const double cx = e->clientX - canvasLeft(), cy = e->clientY - canvasTop();
    const int x = cssW > 0 ? static_cast<int>(cx * w / cssW) : static_cast<int>(cx);
    const int y = cssH > 0 ? static_cast<int>(cy * h / cssH) : static_cast<int>(cy);
    return makeLParam(x, y);
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    WebBackend* b = self(user);
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const unsigned dik = webDirectInputKey(e->code);
    if (dik) b->keys[dik] = down ? 0x80 : 0;
    const unsigned vk = webVirtualKey(e->keyCode);
    if (Window* w = mainWindow(); w && vk) postMessage(w, down ? MSG_KEYDOWN : MSG_KEYUP, vk, 0);
    // The game's keys are the game's: F12 ends it instead of opening the
    // browser's tools, the arrows do not scroll the page.
    return dik || vk ? EM_TRUE : EM_FALSE;
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void* user) {
    WebBackend* b = self(user);
    if (e->button != 0 && e->button != 2) return EM_FALSE;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    const bool left = e->button == 0;
    b->buttons[left ? 0 : 1] = down ? 0x80 : 0;
    if (down) {
        // The first click holds the pointer, so relative motion has no edge.
        EmscriptenPointerlockChangeEvent lock{};
        if (emscripten_get_pointerlock_status(&lock) == EMSCRIPTEN_RESULT_SUCCESS && !lock.isActive)
            emscripten_request_pointerlock(kCanvas, EM_FALSE);
    }
    if (Window* w = mainWindow()) {
        const unsigned msg = left ? (down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP) : (down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP);
        postMessage(w, msg, 0, canvasPosition(e));
    }
    return EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
    WebBackend* b = self(user);
    b->motionX += e->movementX;
    b->motionY += e->movementY;
    if (Window* w = mainWindow()) postMessage(w, MSG_MOUSEMOVE, 0, canvasPosition(e));
    return EM_FALSE;
}

// The button's release outside the canvas still ends the click.
EM_BOOL onWindowMouseUp(int type, const EmscriptenMouseEvent* e, void* user) {
    WebBackend* b = self(user);
    if (e->button == 0 || e->button == 2) b->buttons[e->button == 0 ? 0 : 1] = 0;
    (void)type;
    return EM_FALSE;
}

EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    WebBackend* b = self(user);
    const bool gained = type == EMSCRIPTEN_EVENT_FOCUS;
    b->focused = gained;
    if (!gained) {
        std::memset(b->keys, 0, sizeof b->keys);  // keys released elsewhere never report here
        std::memset(b->buttons, 0, sizeof b->buttons);
    }
    if (Window* w = mainWindow()) postMessage(w, MSG_ACTIVATEAPP, gained ? 1 : 0, 0);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    // A hidden tab gets no animation frames: the game stands still, as a
    // minimised window does, and hears it as losing the focus.
    EmscriptenFocusEvent none{};
    return onFocus(e->hidden ? EMSCRIPTEN_EVENT_BLUR : EMSCRIPTEN_EVENT_FOCUS, &none, user);
}

EM_BOOL onFullscreen(int, const EmscriptenFullscreenChangeEvent* e, void*) {
    Window* w = mainWindow();
    if (!w) return EM_FALSE;
    // Full screen draws at the screen's size; back in the page, at the window's.
    const int width = e->isFullscreen ? e->screenWidth : w->clientWidth;
    const int height = e->isFullscreen ? e->screenHeight : w->clientHeight;
    if (width > 0 && height > 0) emscripten_set_canvas_element_size(kCanvas, width, height);
    postSizeMessage(w, false);
    return EM_FALSE;
}

}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() { listen(false); }

bool WebBackend::startup() { return true; }

void WebBackend::listen(bool on) {
    const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    const char* doc = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    void* user = on ? this : nullptr;
    emscripten_set_keydown_callback(win, user, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_keyup_callback(win, user, EM_TRUE, on ? onKey : nullptr);
    emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, on ? onMouseButton : nullptr);
    emscripten_set_mouseup_callback(kCanvas, user, EM_TRUE, on ? onMouseButton : nullptr);
    emscripten_set_mouseup_callback(win, user, EM_FALSE, on ? onWindowMouseUp : nullptr);
    // Motion counts wherever the pointer is (the cursor is the game's own).
    emscripten_set_mousemove_callback(doc, user, EM_TRUE, on ? onMouseMove : nullptr);
    emscripten_set_focus_callback(win, user, EM_TRUE, on ? onFocus : nullptr);
    emscripten_set_blur_callback(win, user, EM_TRUE, on ? onFocus : nullptr);
    emscripten_set_visibilitychange_callback(user, EM_TRUE, on ? onVisibility : nullptr);
    emscripten_set_fullscreenchange_callback(doc, user, EM_TRUE, on ? onFullscreen : nullptr);
}

void WebBackend::messageBox(Window*, const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (Window* w = mainWindow(); w && w->native) emscripten_exit_pointerlock();  // the player needs the pointer
    showPageMessage(caption, text);
}

bool WebBackend::createNativeWindow(Window* window, bool fullScreen, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (emscripten_set_canvas_element_size(kCanvas, width, height) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    window->fullScreen = fullScreen;
    window->native = this;  // the one canvas
    listen(true);
    return true;
}

void WebBackend::destroyNativeWindow(Window* window) {
    listen(false);
    emscripten_exit_pointerlock();
    window->native = nullptr;
}

void WebBackend::showWindow(Window*, ShowCommand) {}

void WebBackend::setWindowText(Window*, const char* text) { emscripten_set_window_title(text); }

void WebBackend::showCursor(bool show) { setPageCursor(show ? 1 : 0); }

void WebBackend::drawableSize(Window* window, int& width, int& height) {
    width = height = 0;
    if (window && window->native) emscripten_get_canvas_element_size(kCanvas, &width, &height);
}

void WebBackend::changeDisplayMode(int, int, int) {}
void WebBackend::restoreDisplayMode() {}
int WebBackend::screenWidth() { return screenSize(0); }
int WebBackend::screenHeight() { return screenSize(1); }

GLContext* WebBackend::createGLContext(Window*, int, int) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return nullptr;
    contextHandle_ = static_cast<int>(context);
    return reinterpret_cast<GLContext*>(static_cast<std::intptr_t>(context));
}

bool WebBackend::makeCurrent(Window*, GLContext* context) {
    const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
    return emscripten_webgl_make_context_current(handle) == EMSCRIPTEN_RESULT_SUCCESS;
}

void WebBackend::deleteGLContext(GLContext* context) {
    const auto handle = static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
    if (handle > 0) emscripten_webgl_destroy_context(handle);
    if (static_cast<int>(handle) == contextHandle_) contextHandle_ = 0;
}

void WebBackend::swapBuffers(Window*) {}

void* WebBackend::glProcAddress(const char* name) { return emscripten_webgl_get_proc_address(name); }

// The browser hands events to the callbacks between frames; they post
// their messages there, so nothing is left to pump.
void WebBackend::pumpEvents() {}

bool WebBackend::queryPerformanceFrequency(std::int64_t* frequency) {
    *frequency = 1000000;  // microseconds
    return true;
}

bool WebBackend::queryPerformanceCounter(std::int64_t* count) {
    *count = static_cast<std::int64_t>(emscripten_get_now() * 1000.0);
    return true;
}

bool WebBackend::runDialog(Dialog*) { return false; }

std::string WebBackend::executableFolder() { return "/"; }

std::unique_ptr<AudioDriver> WebBackend::createAudioDriver() { return std::make_unique<OpenAlDriver>(); }

}  // namespace platform
