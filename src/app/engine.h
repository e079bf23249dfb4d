// SPDX-License-Identifier: GPL-3.0-or-later
// The application window: creates the window with its GL context and the
// fixed projection, starts the input devices, and turns window messages into
// calls of the virtual event hooks that the Game overrides.
#pragma once

#include "app/picture_rect.h"
#include "platform/platform.h"

class InputSystem;

// Which mouse buttons were pressed through window messages; they decide
// when the mouse capture is released.
extern bool leftButtonHeld;
extern bool rightButtonHeld;

class Engine {
public:
    Engine(const char* title, bool fullScreen, int width, int height, int bitsPerPixel);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Registers the window class "Engine"; once, before any Engine exists.
    static bool registerWindowClass(void* instance, const platform::Image* cursor, const platform::Image* icon);
    static platform::Result windowProc(platform::Window* window, unsigned message, platform::WParam wParam,
                                       platform::LParam lParam);

    // Event hooks; the defaults do nothing.
    virtual bool onCreate() { return true; }
    virtual void onProjection() {}
    virtual void onLeftButtonDown(float, float) {}
    virtual void onRightButtonDown(float, float) {}
    virtual void onLeftButtonUp(float, float) {}
    virtual void onRightButtonUp(float, float) {}
    virtual void onMouseMove(float, float) {}
    virtual void onKeyUp(unsigned) {}
    virtual void onKeyDown(unsigned) {}

    // Paints the bars outside the picture black, once a frame before it is
    // drawn; nothing when the picture covers the window. The frame's own
    // clear (and every drawing) stays inside the picture.
    void clearBars();

    platform::Window* window = nullptr;
    platform::Window* deviceContext = nullptr;  // the drawing surface of the window
    void* palette = nullptr;                    // never made: no palette displays exist
    platform::GLContext* glContext = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    // The size chosen at start-up: in full screen the picture keeps its shape.
    int chosenWidth = 0;
    int chosenHeight = 0;
    // Where in the client area the game draws: the whole window, or in full
    // screen over a desktop that kept its mode, the centred rectangle of the
    // chosen shape with black bars outside (picture_rect.h). The viewport,
    // the view's width and the cursor's scale and origin all follow it.
    PictureRect picture;
    // Picture pixels per two view units: the width on a 4:3 picture, and
    // always its height / 0.75, so the cursor's y spans -0.75..0.75 and its
    // x -viewHalfWidth..viewHalfWidth on a picture of any shape.
    float mouseScale = 0.0f;
    // Half the view's width at depth 1 (Camera::viewHalfWidth): 1 on a 4:3
    // picture, wider on a wider one; set with the projection.
    float viewHalfWidth = 1.0f;
    float mouseX = 0.0f;
    float mouseY = 0.0f;
    bool fullScreen = false;
    float mouseSensitivity = 0.0f;
    bool useDirectInput = false;
    InputSystem* input = nullptr;

protected:
    platform::Result createGLContext();
    void setupPixelFormat();
    void setupPalette();
    void resize();
    void setDisplayMode();
    void restoreDisplayMode();
    void releaseWindow();
    // The picture's rectangle, the view's width and the cursor's scale for
    // the window's size.
    void fitViewToWindow();
    bool letterboxed() const { return picture.leavesBars(width, height); }

private:
    // Cursor position of a mouse message in view units.
    void cursorPosition(platform::LParam lParam, float& x, float& y) const;
    platform::Result handle(platform::Window* window, unsigned message, platform::WParam wParam,
                            platform::LParam lParam);
};
