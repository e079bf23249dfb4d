// SPDX-License-Identifier: GPL-3.0-or-later
// World 1: rock monsters on rocky ground. The opening flight pulls in from
// the view distance, turning slowly, and fast for its last part while it
// rises.
#pragma once

#include "worlds/level.h"

class EarthLevel : public Level {
public:
    EarthLevel();  // boss: monster 9
    ~EarthLevel() override;

    void onTrigger(Trigger* trigger) override;
    void loadWorld() override;
    void unloadWorld() override;
};
