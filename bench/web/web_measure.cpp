// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build with measuring hooks (target vorthanix_measure): the
// page's script stages a fight as the game benchmark does, then times the
// frames the browser draws. Not part of the site players get.
#include <emscripten/emscripten.h>

#include "platform/web/web_main.h"
#include "support/fight_staging.h"

// Brings the running game into the world mid-fight; false when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE int vx_stage_fight(int world) {
    Game* game = runningWebGame();
    if (!game || !enterWorld(*game, world)) return 0;
    gatherFight(*game);
    for (int i = 0; i < 120; ++i) {
        keepEveryoneAlive(*game);
        stepFrames(*game, 1);
    }
    return 1;
}

// Called after every frame while a fight is measured.
extern "C" EMSCRIPTEN_KEEPALIVE void vx_keep_everyone_alive() {
    if (Game* game = runningWebGame()) keepEveryoneAlive(*game);
}
