// SPDX-License-Identifier: GPL-3.0-or-later
// The hub, world 0: the town where every game starts and where the wizard
// comes back after winning a world. No monsters; four element symbols
// float above the ground, each a translucent bobbing square, and walking
// onto one leaves the town for that symbol's world.
#pragma once

#include "worlds/level.h"

class Texture;

class TownLevel : public Level {
public:
    // Four empty symbol textures, no boss.
    TownLevel();
    // Deletes the symbol textures and what the last load of the town made
    // (kept after leave, see unloadWorld). The wizard is gone by then or
    // hangs elsewhere: the town's tree must not hold it.
    ~TownLevel() override;

    // The four symbols, bobbing by one step of symbolAngle per drawn frame.
    void drawExtras() override;
    // Opening flight, and the symbols: leave the town, send the wizard to
    // the symbol's world, detach the symbol's trigger.
    void onTrigger(Trigger* trigger) override;
    // Releases what the previous load left, then terrain, triggers, wizard
    // start, camera, symbol images and music.
    void loadWorld() override;
    // Releases the symbol images only: the town is left from inside its own
    // trigger, in the collision walk of its tick, and is still updated and
    // drawn in that frame, so its terrain, triggers and music stay until the
    // next load (or the destructor) releases them.
    void unloadWorld() override;

    // Symbol images in the order earth, wind, water, fire; owned.
    Texture* symbolTextures[4];

    // Degrees of the symbols' bob, 0 to 358 in steps of 2; shared by every
    // drawing of the town and kept across loads.
    static int symbolAngle;

private:
    // Deletes the terrain (with the triggers still attached), the triggers
    // that were detached and the music of the previous load.
    void releasePreviousWorld();
    void addSymbolTriggers();
    void uploadSymbols();

    Trigger* triggers[5];  // the opening trigger and the four symbols of the current load
};
