// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's path plan on the generated earth world with its ten rock
// monsters: a plan across open ground, and the worst case, a goal that
// cannot be reached (a walled-in pocket or the inside of a rock), so the
// search backs off through most of its grid before it gives up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "actors/earth_scene.h"
#include "actors/path_node.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

using actorstest::EarthScene;

namespace {

EarthScene* scene = nullptr;
Vector3 openGoal;
Vector3 pocketGoal;

int visitedNodes(const Creature& c) {
    const PathGridGeometry g = pathGridGeometry(c.radius, c.searchRange);
    int visited = 0;
    for (int i = 0; i < g.n * g.n; ++i) visited += c.pathGrid[i].visited ? 1 : 0;
    return visited;
}

// One plan from the wizard's start to the goal; true when a path was found.
bool plan(const Vector3& goal) {
    Wizard& w = *scene->wizard;
    w.destination = Vector3(goal.x, w.position.y, goal.z);
    std::unique_ptr<PathNode> last;
    return w.searchPath(last);
}

void chooseGoals() {
    Wizard& w = *scene->wizard;
    Terrain& t = *scene->terrain;
    const PathGridGeometry g = pathGridGeometry(w.radius, w.searchRange);
    w.reach = 1.0f;
    // Open ground: 150 units away along the first direction whose straight
    // line is walkable.
    for (int deg = 0; deg < 360; deg += 5) {
        const float a = static_cast<float>(deg) * static_cast<float>(DEG_TO_RAD);
        const Vector3 p(w.position.x + 150.0f * std::sin(a), 0.0f, w.position.z + 150.0f * std::cos(a));
        if (isLineWalkable(w.position, p, &t, w.kindFlags, g.cellSize) && t.slopeAt(p.x, p.z) <= MAX_WALKABLE_SLOPE) {
            openGoal = p;
            break;
        }
    }
    // The worst case: of the goals on a lattice within reach of a plan, the
    // one whose search visits the most nodes.
    int most = -1;
    for (float dz = -185.0f; dz <= 185.0f; dz += 15.0f) {
        for (float dx = -185.0f; dx <= 185.0f; dx += 15.0f) {
            if (std::hypot(dx, dz) > g.giveUpDistance - 1.0f) continue;
            const Vector3 p(w.position.x + dx, 0.0f, w.position.z + dz);
            plan(p);
            const int visited = visitedNodes(w);
            if (visited > most) {
                most = visited;
                pocketGoal = p;
            }
        }
    }
}

void BM_WizardPlanOpenGround(benchmark::State& state) {
    bool found = false;
    for (auto _ : state) {
        found = plan(openGoal);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["visited"] = visitedNodes(*scene->wizard);
}

void BM_WizardPlanWalledInGoal(benchmark::State& state) {
    bool found = false;
    for (auto _ : state) {
        found = plan(pocketGoal);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found ? 1 : 0;
    state.counters["visited"] = visitedNodes(*scene->wizard);
}

}  // namespace

int main(int argc, char** argv) {
    platform::HeadlessBackend backend;
    platform::setBackend(&backend);
    if (!backend.makeOffscreenContext(64, 64)) {
        std::fprintf(stderr, "no offscreen GL context\n");
        return 1;
    }
    if (!actorstest::earthContentReady()) {
        std::fprintf(stderr,
                     "the generated earth content is missing: build vx_content and run from the build folder\n");
        return 1;
    }
    scene = new EarthScene(true);
    chooseGoals();
    std::printf("wizard at (%.1f, %.1f); open goal (%.1f, %.1f); walled-in goal (%.1f, %.1f)\n",
                scene->wizard->position.x, scene->wizard->position.z, openGoal.x, openGoal.z, pocketGoal.x,
                pocketGoal.z);
    benchmark::RegisterBenchmark("WizardPlan/OpenGround", BM_WizardPlanOpenGround)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WizardPlan/WalledInGoal", BM_WizardPlanWalledInGoal)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete scene;
    backend.releaseOffscreenContext();
    platform::setBackend(nullptr);
    return 0;
}
