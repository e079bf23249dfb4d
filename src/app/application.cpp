// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <memory>

#include "app/hi_res_timer.h"

Application::Application(const char* title, bool fullScreen, int width, int height, int bitsPerPixel)
    : Engine(title, fullScreen, width, height, bitsPerPixel) {
    this->title = title;
}

int Application::run() {
    // The loop owns the timer; the field shows it to the hooks while the
    // loop runs. It goes however the loop ends, also when a frame throws.
    std::unique_ptr<HiResTimer> owned(new HiResTimer);
    struct ForgetTimer {
        HiResTimer*& field;
        ~ForgetTimer() { field = nullptr; }
    } forget{timer};
    timer = owned.get();
    timer->init();
    for (;;) {
        float seconds = timer->getElapsedSeconds();
        onFrame(seconds);
        platform::setWindowText(window, title);
        platform::Message message;
        while (platform::peekMessage(&message)) {
            if (!platform::getMessage(&message)) return static_cast<int>(static_cast<std::intptr_t>(message.wParam));
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
    }
}
