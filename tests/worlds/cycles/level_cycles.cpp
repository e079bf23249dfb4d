// SPDX-License-Identifier: GPL-3.0-or-later
// Enters and leaves every world of the whole Game again and again along the
// roads the game takes, and prints the resident memory after each cycle.
// One cycle, for each element world in turn: from the town through the
// world's symbol into the world; a death there (once the death screen is
// over, the Game leaves the world and enters it anew); the boss killed, which sends the wizard back to a newly built
// town; the won world's symbol touched again, which makes the won world
// send the wizard straight back while the wizard still hangs below the
// town's former terrain; and the world left, as the Game leaves it at its
// end, so that the next cycle builds it again.
// Usage: vx_level_cycles [CYCLES]   (run from the folder that holds data/)
// Prints, after each cycle, the resident memory and the heap in use.
#include <GL/gl.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "scene/terrain.h"
#include "support/game_run.h"
#include "support/process_memory.h"
#include "worlds/level.h"

namespace {

using vxtest::GameRun;
using vxtest::kStep;

// Bytes the C library's heap has handed out and not had back, in kilobytes
// (0 under the sanitizers, whose allocator the C library does not see).
long heapKilobytes() { return static_cast<long>(mallinfo2().uordblks / 1024); }

long residentKilobytes() { return static_cast<long>(testsupport::residentBytes() / 1024); }

// Symbol index of each element world (0 earth, 1 wind, 2 water, 3 fire).
int symbolOf(int world) {
    const int symbols[] = {-1, 0, 2, 1, 3};
    return symbols[world];
}

class Cycles {
public:
    explicit Cycles(GameRun& run) : run(run), wizard(*run.wizard) {}

    // Some frames of play, the level drawn in one of ten.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) run.frame(kStep, i % 10 == 0);
    }

    bool check(bool condition, const char* what) {
        if (!condition) std::fprintf(stderr, "cycle %d world %d: %s\n", cycle, world, what);
        ok = ok && condition;
        return condition;
    }

    void visit(int w) {
        world = w;
        run.standOnSymbol(symbolOf(w));
        play(2);  // the town's tick leaves it; the world is built
        if (!check(run.current() == run.levels[w] && run.levels[w]->isLoaded(), "entered through the symbol")) return;
        play(30);

        // The wizard has died and the death screen is over (its timer run
        // out, play resumed): the Game leaves the world, restores the wizard
        // and enters the world again.
        wizard.deathTimer = -0.01f;
        play(1);
        check(!run.levels[w]->isLoaded() && wizard.deathTimer > 0.0f && wizard.health == wizard.maxHealth,
              "left and restored after a death");
        play(31);
        if (!check(run.levels[w]->isLoaded(), "entered again after a death")) return;

        // The boss's timer runs out: back to a new town.
        Level* level = run.levels[w];
        Creature* boss = level->monsters[level->bossIndex];
        boss->setState(STATE_DEAD);
        boss->deathTimer = -0.01f;
        play(2);
        check(wizard.world == 0 && run.levels[0]->isLoaded(), "home after the boss");
        play(10);

        // The won world's symbol: one tick there, then a new town again.
        run.standOnSymbol(symbolOf(w));
        play(3);
        check(wizard.world == 0 && run.levels[0]->isLoaded(), "a won world sends the wizard back");
        check(wizard.parent == run.levels[0]->terrain, "the wizard is in the new town");
        play(10);

        run.levels[w]->leave();
    }

    int cycle = 0;
    int world = 0;
    bool ok = true;

private:
    GameRun& run;
    Wizard& wizard;
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100;
    const int status = vxtest::withHeadlessBackend([&](platform::HeadlessBackend&) {
        GameRun run(160, 120);
        run.startIn(0);
        run.enterCurrent();
        run.frame(kStep, true);
        Cycles cycles(run);
        std::printf("cycle 0: %ld kB resident, %ld kB heap in use\n", residentKilobytes(), heapKilobytes());
        for (int c = 1; c <= count; ++c) {
            cycles.cycle = c;
            for (int w = 1; w <= 4; ++w) cycles.visit(w);
            // The software GL frees deleted textures only once the frames
            // that used them are done: finish them before measuring.
            glFinish();
            std::printf("cycle %d: %ld kB resident, %ld kB heap in use\n", c, residentKilobytes(), heapKilobytes());
            std::fflush(stdout);
        }
        return cycles.ok ? 0 : 1;
    });
    std::printf("%s\n", status == 0 ? "all cycles as expected" : "FAILED");
    return status;
}
