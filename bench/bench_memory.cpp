// SPDX-License-Identifier: GPL-3.0-or-later
// The process's memory with the real Game on the headless backend: the
// worlds named on the command line are entered one after the other in this
// one process, each played for two seconds with its monsters gathered round
// the wizard, and the resident memory and the heap in use are printed after
// each. Run one world per fresh process for the per-world figures, and all
// of them in one for the figure of a long session
// (scripts/memory-table.sh does both). Run from the folder that holds data/.
// Usage: bench_memory [--size W H] WORLD...   (0 town, 1 earth, 2 water,
// 3 wind, 4 fire; default 1 earth; size default 1024 x 768)
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "actors/creature.h"
#include "actors/wizard.h"
#include "app/engine.h"
#include "game/game.h"
#include "math/camera.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "support/process_memory.h"
#include "worlds/level.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const char* const kNames[] = {"town", "earth", "water", "wind", "fire"};

double megabytes(double bytes) { return bytes / (1024.0 * 1024.0); }

// What the C library's heap has handed out and not had back (Mesa's share
// included), both its small blocks and its mapped ones.
double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void frames(Game& game, int count) {
    for (int i = 0; i < count; ++i) game.onFrame(kStep);
}

// Enters a world, cuts its opening flight short and plays two seconds with
// every monster close to the wizard, so that each has planned a path and
// drawn its model.
bool playWorld(Game& game, int world) {
    game.wizard->world = world;
    game.wizard->mode = MODE_PLAY;
    Level* level = game.getCurrentLevel();
    for (int i = 0; i < 3 && !level->isLoaded(); ++i) frames(game, 1);
    if (!level->isLoaded()) return false;
    game.camera->distance = 30.0f;
    const Vector3 centre = game.wizard->position;
    for (int i = 0; i < level->monsterCount; ++i) {
        Creature* m = level->monsters[i];
        const float a = static_cast<float>(i) * 0.7f;
        m->position = centre + Vector3(std::cos(a) * 25.0f, 0.0f, std::sin(a) * 25.0f);
        m->destination = m->position;
    }
    for (int i = 0; i < 120; ++i) {
        for (int m = 0; m < level->monsterCount; ++m) level->monsters[m]->health = 100;
        game.wizard->health = game.wizard->maxHealth;
        frames(game, 1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1024, height = 768;
    std::vector<int> worlds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            width = std::atoi(argv[++i]);
            height = std::atoi(argv[++i]);
        } else {
            worlds.push_back(std::atoi(argv[i]));
        }
    }
    if (worlds.empty()) worlds.push_back(1);

    setenv("ALSOFT_CONF", VX_BENCH_ALSOFT_CONF, 1);
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    Engine::registerWindowClass(nullptr, nullptr, nullptr);
    std::printf("start: %.1f MB resident, %.1f MB heap\n", megabytes(testsupport::residentBytes()),
                megabytes(heapBytes()));
    int status = 0;
    {
        std::unique_ptr<Game> game(new Game("Vorthanix", false, width, height, 16));
        frames(*game, 2);
        std::printf("title: %.1f MB resident, %.1f MB heap\n", megabytes(testsupport::residentBytes()),
                    megabytes(heapBytes()));
        for (int world : worlds) {
            if (world < 0 || world > 4 || !playWorld(*game, world)) {
                std::fprintf(stderr, "world %d could not be entered\n", world);
                status = 1;
                break;
            }
            std::printf("%s: %.1f MB resident, %.1f MB heap\n", kNames[world], megabytes(testsupport::residentBytes()),
                        megabytes(heapBytes()));
        }
    }
    platform::shutdown();
    platform::setBackend(nullptr);
    return status;
}
