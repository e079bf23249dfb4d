// SPDX-License-Identifier: GPL-3.0-or-later
// World 3: sand storms on dunes. The opening flight carries the camera's
// target in from the far corner to the wizard, and swings the camera half
// around and down for its last two seconds.
#pragma once

#include "worlds/level.h"

class WindLevel : public Level {
public:
    WindLevel();  // boss: monster 7
    ~WindLevel() override;

    void onTrigger(Trigger* trigger) override;
    void loadWorld() override;
    void unloadWorld() override;
};
