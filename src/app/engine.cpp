// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/engine.h"

#include "input/input_system.h"
#include "math/camera.h"
#include "render/renderer.h"

// Opens the game window with its GL context and turns window messages into hook calls. The
// constructor passes itself to createWindow; while that call runs, windowProc receives MSG_CREATE,
// ties the object to the window and creates the context, so window is set before the constructor
// goes on. Later messages pass through windowProc to handle, which refits the view, switches the
// display mode or calls a hook. Key and mouse hooks are called from there only while
// useDirectInput is false. The window class must be registered and a renderer installed before an
// Engine is built.
bool leftButtonHeld = false;
bool rightButtonHeld = false;

namespace {
const char* const kClassName = "Engine";
const int kColorBits = 16;
const int kDepthBits = 16;
}  // namespace

bool Engine::registerWindowClass(void*, const platform::Image*, const platform::Image* icon) {
    return platform::registerWindowClass(kClassName, &Engine::windowProc, icon);
}

Engine::Engine(const char* title, bool fullScreen, int width, int height, int bitsPerPixel) {
    this->fullScreen = fullScreen;
    this->width = width;
    this->height = height;
    this->bitsPerPixel = bitsPerPixel;
    fitViewToWindow();
    mouseX = mouseY = 0.0f;

    std::uint32_t exStyle, style;
    if (fullScreen) {
        exStyle = platform::EXSTYLE_APPWINDOW;
        style = platform::STYLE_POPUP;
    } else {
        exStyle = platform::EXSTYLE_APPWINDOW | platform::EXSTYLE_WINDOWEDGE;
        style = platform::STYLE_OVERLAPPEDWINDOW;
    }
    int outerWidth = width, outerHeight = height;
    platform::adjustWindowRect(outerWidth, outerHeight, style, exStyle);

    platform::Window* created;
    style |= platform::STYLE_CLIPSIBLINGS | platform::STYLE_CLIPCHILDREN;
    if (fullScreen) {
        // The mode changes first, so the popup is sized from the screen as it is after the switch.
        setDisplayMode();
        created = platform::createWindow(exStyle, kClassName, title, style, 0, 0, platform::screenWidth(),
                                         platform::screenHeight(), this);
    } else {
        created = platform::createWindow(exStyle, kClassName, title, style, 0, 0, outerWidth, outerHeight, this);
    }
    if (!created) {
        // No destructor runs for a constructor that throws: give the desktop back here.
        if (fullScreen) restoreDisplayMode();
        // winMain catches this text and shows it; its game pointer is still null then, so its
        // delete does nothing.
        throw "ERROR: Creating OpenGL Window!";
    }

    platform::showWindow(window, platform::SHOW_SHOW);
    platform::updateWindow(window);
    mouseSensitivity = 2.0f;

    input = new InputSystem;
    useDirectInput = input->init(window, nullptr, INPUT_KEYBOARD | INPUT_MOUSE | INPUT_GAMEPAD);

    platform::setForegroundWindow(window);
    platform::setCapture(window);
    platform::setFocus(window);
    if (useDirectInput) {
        input->acquireAll();
        input->update();
    }
    platform::showCursor(false);
}

// The input system goes before the window it was initialised with is released here. After a close
// message glContext is already null, so releaseWindow is not run a second time.
Engine::~Engine() {
    delete input;
    input = nullptr;
    if (glContext) releaseWindow();
    if (fullScreen) restoreDisplayMode();
    platform::showCursor(true);
}

platform::Result Engine::createGLContext() {
    deviceContext = window;
    setupPixelFormat();
    setupPalette();
    glContext = platform::createGLContext(window, kColorBits, kDepthBits);
    platform::makeCurrent(deviceContext, glContext);
    // Every draw starts from the renderer's baseline state.
    render::Renderer::current().writeBaseline();
    return onCreate() ? 0 : 1;
}

void Engine::setupPixelFormat() {
    // RGBA, double-buffered, 16 colour and 16 depth bits whatever the
    // display depth: a request the system may exceed. The platform layer
    // takes it with the context (createGLContext).
}

void Engine::setupPalette() {
    if (!platform::pixelFormatNeedsPalette(window)) return;
    // No display of this platform needs a palette; nothing more to do.
}

// fitViewToWindow comes first because the projection needs its viewHalfWidth. onProjection follows
// the load, so what an override changes is not overwritten by it.
void Engine::resize() {
    if (!glContext) return;
    fitViewToWindow();
    render::Renderer& r = render::Renderer::current();
    r.setViewport(0, 0, width, height);
    Camera::loadProjection(viewHalfWidth);
    onProjection();
    r.loadIdentity();
}

void Engine::fitViewToWindow() {
    viewHalfWidth = Camera::viewHalfWidth(width, height);
    // At 640 x 480 this gives 640, at 1280 x 720 it gives 960. A height of 0 falls back to the
    // width.
    mouseScale = height > 0 ? static_cast<float>(height / 0.75) : static_cast<float>(width);
}

void Engine::setDisplayMode() { platform::changeDisplayMode(width, height, bitsPerPixel); }

void Engine::restoreDisplayMode() { platform::restoreDisplayMode(); }

// Runs for a close message or from the destructor. The context is detached before it is deleted,
// and glContext is cleared so that the destructor can tell the work is done.
void Engine::releaseWindow() {
    if (glContext) {
        platform::makeCurrent(deviceContext, nullptr);
        platform::deleteGLContext(glContext);
        glContext = nullptr;
    }
    palette = nullptr;
    // From here on the window's messages no longer reach this object.
    platform::setWindowUserData(window, nullptr);
    platform::destroyWindow(window);
    restoreDisplayMode();
}

// Measures from the window's centre, with y upwards. At 1280 x 720, sensitivity 2 and scale 960,
// pixel (1280, 0) gives x = 640 * 2 / 960 = 1.33 and y = 360 * 2 / 960 = 0.75. The words are read
// as signed because a captured mouse can report positions left of or above the window.
void Engine::cursorPosition(platform::LParam lParam, float& x, float& y) const {
    int px = platform::signedLoWord(lParam), py = platform::signedHiWord(lParam);
    x = static_cast<float>(px - width / 2) * mouseSensitivity / mouseScale;
    y = static_cast<float>(height / 2 - py) * mouseSensitivity / mouseScale;
}

platform::Result Engine::windowProc(platform::Window* window, unsigned message, platform::WParam wParam,
                                    platform::LParam lParam) {
    auto* engine = static_cast<Engine*>(platform::windowUserData(window));
    if (message == platform::MSG_CREATE) {
        auto* cs = reinterpret_cast<platform::CreateStruct*>(lParam);
        // createParam is the this pointer the constructor handed to createWindow; storing it lets
        // later messages find the object.
        engine = static_cast<Engine*>(cs->createParam);
        platform::setWindowUserData(window, engine);
        engine->window = window;
        return engine->createGLContext();
    }
    // No object is tied to the window before MSG_CREATE or after releaseWindow, so messages caused
    // by destroyWindow itself end here.
    if (!engine) return platform::defWindowProc(window, message, wParam, lParam);
    return engine->handle(window, message, wParam, lParam);
}

platform::Result Engine::handle(platform::Window* w, unsigned message, platform::WParam wParam,
                                platform::LParam lParam) {
    using namespace platform;
    float x, y;
    switch (message) {
    case MSG_DESTROY:
    case MSG_CLOSE:
    case MSG_QUIT:
        releaseWindow();
        postQuitMessage(0);
        return 0;
    case MSG_SIZE:
        // A minimised window keeps its last size, so the view is not fitted to an empty area.
        if (wParam != SIZE_MINIMIZED) {
            width = static_cast<int>(loWord(lParam));
            height = static_cast<int>(hiWord(lParam));
            resize();
        }
        return 0;
    case MSG_PAINT:
        return 0;  // the frame loop draws
    case MSG_ACTIVATEAPP:
        // wParam is nonzero when the program becomes active. Full screen sets the game's mode
        // before the window is restored, and gives the desktop's mode back after it is minimised.
        if (wParam) {
            if (fullScreen) setDisplayMode();
            showWindow(window, SHOW_RESTORE);
            updateWindow(window);
        } else {
            showWindow(window, SHOW_MINIMIZE);
            updateWindow(window);
            if (fullScreen) restoreDisplayMode();
        }
        return 0;
    case MSG_KEYDOWN:
        if (!useDirectInput) onKeyDown(static_cast<unsigned>(wParam));
        return 0;
    case MSG_KEYUP:
        if (!useDirectInput) onKeyUp(static_cast<unsigned>(wParam));
        return 0;
    case MSG_MOUSEMOVE:
        if (!useDirectInput) {
            cursorPosition(lParam, mouseX, mouseY);
            onMouseMove(mouseX, mouseY);
        }
        return defWindowProc(w, message, wParam, lParam);
    case MSG_LBUTTONDOWN:
        if (!useDirectInput) {
            setCapture(window);
            leftButtonHeld = true;
            cursorPosition(lParam, x, y);
            onLeftButtonDown(x, y);
        }
        return defWindowProc(w, message, wParam, lParam);
    case MSG_RBUTTONDOWN:
        if (!useDirectInput) {
            setCapture(window);
            rightButtonHeld = true;
            cursorPosition(lParam, x, y);
            onRightButtonDown(x, y);
        }
        return defWindowProc(w, message, wParam, lParam);
    case MSG_LBUTTONUP:
        if (!useDirectInput) {
            // Capture lets a release outside the window be seen. With both buttons down, letting
            // go of the left one keeps it, as rightButtonHeld is still true; the right button's
            // release then frees it.
            if (capture() == window && !rightButtonHeld) releaseCapture();
            leftButtonHeld = false;
            cursorPosition(lParam, x, y);
            onLeftButtonUp(x, y);
        }
        return defWindowProc(w, message, wParam, lParam);
    case MSG_RBUTTONUP:
        if (!useDirectInput) {
            if (capture() == window && !leftButtonHeld) releaseCapture();
            rightButtonHeld = false;
            cursorPosition(lParam, x, y);
            onRightButtonUp(x, y);
        }
        return defWindowProc(w, message, wParam, lParam);
    case MSG_QUERYNEWPALETTE:
        if (glContext && palette) {
            makeCurrent(deviceContext, glContext);
            return 1;
        }
        return 0;
    case MSG_PALETTECHANGED:
        if (glContext && palette && reinterpret_cast<Window*>(wParam) != window) makeCurrent(deviceContext, glContext);
        return 0;
    default:
        return defWindowProc(w, message, wParam, lParam);
    }
}
