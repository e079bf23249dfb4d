// SPDX-License-Identifier: GPL-3.0-or-later
// Enters and leaves every world again and again along the roads the game
// takes, and prints the resident memory after each cycle. One cycle, for
// each element world in turn: from the town through the world's symbol
// into the world; a death there (the Game leaves the world and enters it
// anew); the boss killed, which sends the wizard back to a newly built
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
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "rig/world_rig.h"
#include "scene/terrain.h"
#include "support/process_memory.h"
#include "worlds/level.h"

namespace {

using worldstest::kStep;
using worldstest::WorldRig;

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
    explicit Cycles(WorldRig& rig) : rig(rig), wizard(*rig.wizard) {}

    // Some frames of play, one drawn in ten.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) rig.frame(kStep, i % 10 == 0);
    }

    bool check(bool condition, const char* what) {
        if (!condition) std::fprintf(stderr, "cycle %d world %d: %s\n", cycle, world, what);
        ok = ok && condition;
        return condition;
    }

    void visit(int w) {
        world = w;
        rig.standOnSymbol(symbolOf(w));
        play(2);  // the town's tick leaves it; the world is built
        if (!check(rig.current() == rig.levels[w] && rig.levels[w]->isLoaded(), "entered through the symbol")) return;
        play(30);

        // The wizard dies: the Game leaves the world, restores the wizard and enters it again.
        rig.levels[w]->leave();
        wizard.health = wizard.maxHealth;
        wizard.deathTimer = 5.0f;
        play(31);
        if (!check(rig.levels[w]->isLoaded(), "entered again after a death")) return;

        // The boss's timer runs out: back to a new town.
        Level* level = rig.levels[w];
        Creature* boss = level->monsters[level->bossIndex];
        boss->setState(STATE_DEAD);
        boss->deathTimer = -0.01f;
        play(2);
        check(wizard.world == 0 && rig.levels[0]->isLoaded(), "home after the boss");
        play(10);

        // The won world's symbol: one tick there, then a new town again.
        rig.standOnSymbol(symbolOf(w));
        play(3);
        check(wizard.world == 0 && rig.levels[0]->isLoaded(), "a won world sends the wizard back");
        check(wizard.parent == rig.levels[0]->terrain, "the wizard is in the new town");
        play(10);

        rig.levels[w]->leave();
    }

    int cycle = 0;
    int world = 0;
    bool ok = true;

private:
    WorldRig& rig;
    Wizard& wizard;
};

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 100;
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(160, 120)) return 1;
    bool ok = true;
    {
        WorldRig rig(160, 120);
        if (!rig.ready()) return 1;
        rig.enterCurrent();
        rig.frame(kStep, true);
        Cycles run(rig);
        std::printf("cycle 0: %ld kB resident, %ld kB heap in use\n", residentKilobytes(), heapKilobytes());
        for (int c = 1; c <= cycles; ++c) {
            run.cycle = c;
            for (int w = 1; w <= 4; ++w) run.visit(w);
            // The software GL frees deleted textures only once the frames
            // that used them are done: finish them before measuring.
            glFinish();
            std::printf("cycle %d: %ld kB resident, %ld kB heap in use\n", c, residentKilobytes(), heapKilobytes());
            std::fflush(stdout);
        }
        ok = run.ok;
    }
    backend.releaseOffscreenContext();
    platform::shutdown();
    platform::setBackend(nullptr);
    std::printf("%s\n", ok ? "all cycles as expected" : "FAILED");
    return ok ? 0 : 1;
}
