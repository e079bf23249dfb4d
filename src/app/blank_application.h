// Until the Game exists, the program runs this: a window whose every frame
// is cleared and presented, closed like the game.
#pragma once

#include "app/application.h"

class BlankApplication : public Application {
public:
    using Application::Application;
    void onFrame(float seconds) override;
};
