// SPDX-License-Identifier: GPL-3.0-or-later
// World 4: phoenixes over a land of lava under a glowing layer. The opening
// flight comes in fast from far away through the haze.
#pragma once

#include "worlds/level.h"

class Texture;

class FireLevel : public Level {
public:
    FireLevel();  // boss: monster 9; layer at height 30
    ~FireLevel() override;

    // The lava layer over the whole world.
    void drawExtras() override;
    void onTrigger(Trigger* trigger) override;
    void loadWorld() override;
    void unloadWorld() override;

    float layerHeight;
    Texture* layerTexture;  // owned; made by loadWorld
};
