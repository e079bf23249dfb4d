#include "app/application.h"

#include "app/hi_res_timer.h"

Application::Application(const char* title, bool fullScreen, int width, int height, int bitsPerPixel)
    : Engine(title, fullScreen, width, height, bitsPerPixel) {
    this->title = title;
}

int Application::run() {
    timer = new HiResTimer;
    timer->init();
    for (;;) {
        float seconds = timer->getElapsedSeconds();
        onFrame(seconds);
        platform::setWindowText(window, title);
        platform::Message message;
        while (platform::peekMessage(&message)) {
            if (!platform::getMessage(&message)) {
                delete timer;
                timer = nullptr;
                return static_cast<int>(static_cast<std::intptr_t>(message.wParam));
            }
            platform::translateMessage(message);
            platform::dispatchMessage(message);
        }
    }
}
