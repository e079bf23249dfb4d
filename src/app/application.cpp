// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "app/hi_res_timer.h"

// Runs the main loop: each frame measures the elapsed time, calls the onFrame hook, then empties
// the message queue. startLoop must come before frame, which reads the timer unchecked.
Application::Application(const char* title, bool fullScreen, int width, int height, int bitsPerPixel)
    : Engine(title, fullScreen, width, height, bitsPerPixel) {
    // Only the pointer is kept, so the text must outlive the application.
    this->title = title;
}

Application::~Application() = default;

int Application::run() {
    // The timer goes however the loop ends, also when a frame throws.
    startLoop();
    struct StopLoop {
        Application& app;
        ~StopLoop() { app.stopLoop(); }
    } stop{*this};
    int exitCode = 0;
    while (frame(exitCode)) {
    }
    return exitCode;
}

void Application::startLoop() {
    loopTimer_.reset(new HiResTimer);
    timer = loopTimer_.get();
    timer->init();
}

bool Application::frame(int& exitCode) {
    float seconds = timer->getElapsedSeconds();
    onFrame(seconds);
    platform::setWindowText(window, title);
    platform::Message message;
    while (platform::peekMessage(&message)) {
        // Peeking first keeps this call from waiting on an empty queue; false means the quit
        // message.
        if (!platform::getMessage(&message)) {
            exitCode = static_cast<int>(static_cast<std::intptr_t>(message.wParam));
            // run's guard calls stopLoop again, which does nothing on an empty timer.
            stopLoop();
            return false;
        }
        platform::translateMessage(message);
        platform::dispatchMessage(message);
    }
    return true;
}

void Application::stopLoop() {
    timer = nullptr;
    loopTimer_.reset();
}
