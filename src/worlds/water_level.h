// SPDX-License-Identifier: GPL-3.0-or-later
// World 2: rippers among pools under a layer of water, and an icy noise
// that sounds at random moments. The opening flight pulls in a little from
// high above.
#pragma once

#include "worlds/level.h"

class Texture;

class WaterLevel : public Level {
public:
    WaterLevel();  // boss: monster 8; layer at height 30
    ~WaterLevel() override;

    // The water layer over the whole world.
    void drawExtras() override;
    // On average once every five seconds of play, the icy noise twice in a
    // row; never while paused (frame time 0).
    void onTick() override;
    void onTrigger(Trigger* trigger) override;
    void loadWorld() override;
    void unloadWorld() override;

    float layerHeight;
    Texture* layerTexture;  // owned; made by loadWorld
};
