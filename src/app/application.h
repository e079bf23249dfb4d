// SPDX-License-Identifier: GPL-3.0-or-later
// The layer between the window and the Game: the title, the main loop and
// the frame timer, and the per-frame hooks the Game implements.
#pragma once

#include <memory>

#include "app/engine.h"

class Camera;
class HiResTimer;
class Level;

class Application : public Engine {
public:
    Application(const char* title, bool fullScreen, int width, int height, int bitsPerPixel);
    ~Application() override;

    // The main loop: one frame, then every queued message, until the quit
    // message arrives; returns its code. The timer exists while the loop
    // runs; an exception from a frame leaves the loop with the timer gone.
    int run();

    // The loop in steps, for a host that calls each frame itself (the
    // browser's animation frame): startLoop makes the timer, frame runs one
    // frame and its messages and returns false once the quit message has
    // come (its code in exitCode, the timer gone), stopLoop ends it early.
    void startLoop();
    bool frame(int& exitCode);
    void stopLoop();

    virtual void onFrame(float) {}
    virtual void prepareView() {}
    virtual Camera* getCamera() { return nullptr; }
    virtual Level* getCurrentLevel() { return nullptr; }
    virtual void processInput(float) {}

    const char* title = nullptr;
    HiResTimer* timer = nullptr;  // owned by the loop, null outside it

private:
    std::unique_ptr<HiResTimer> loopTimer_;
};
