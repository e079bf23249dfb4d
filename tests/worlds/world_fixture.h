// SPDX-License-Identifier: GPL-3.0-or-later
// The worlds' tests: the whole Game on the headless backend with the
// generated content, its title left for the town, its parts at hand under
// the Game's names.
#pragma once

#include <array>
#include <memory>

#include "support/game_run.h"
#include "support/gl_test.h"

class Camera;
class Level;
class Node;
class Wizard;

namespace worldstest {

using vxtest::kStep;

// True when a trigger of that id hangs directly below the node.
bool hasChildTrigger(const Node* node, int triggerId);

class WorldFixture : public vxtest::HeadlessTest {
protected:
    explicit WorldFixture(int width = 160, int height = 120) : width_(width), height_(height) {}
    // Skips the test when the generated content is missing.
    void SetUp() override;
    void TearDown() override;

    // Software GL makes drawing most of a frame's cost: the tests draw the
    // level in one frame of kDrawEvery, which still draws every world in
    // every state.
    static constexpr int kDrawEvery = 20;
    void frame(float seconds = kStep) { run->frame(seconds, frameCount++ % kDrawEvery == 0); }
    void enterCurrent() { run->enterCurrent(); }
    float runFlight(float maxSeconds = 20.0f) { return run->runFlight(maxSeconds, kDrawEvery); }
    Level* current() const { return run->current(); }
    // Sends the wizard to a world the way the Game's frame would find it.
    void goTo(int world) { run->startIn(world); }

    std::unique_ptr<vxtest::GameRun> run;
    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    std::array<Level*, 5> levels{};
    int frameCount = 0;
    int width_, height_;
};

}  // namespace worldstest
