// SPDX-License-Identifier: GPL-3.0-or-later
// The worlds' tests: a world rig on an offscreen GL context with the
// generated content, its parts at hand under the Game's names.
#pragma once

#include <memory>

#include "rig/world_rig.h"
#include "support/gl_test.h"

class Node;

namespace worldstest {

// True when a trigger of that id hangs directly below the node.
bool hasChildTrigger(const Node* node, int triggerId);

class WorldFixture : public vxtest::GLTest {
protected:
    explicit WorldFixture(int width = 160, int height = 120) : vxtest::GLTest(width, height) {}
    // Skips the test when the generated content is missing.
    void SetUp() override;
    void TearDown() override;

    // Software GL makes drawing most of a frame's cost: the tests draw one
    // frame in kDrawEvery, which still draws every world in every state.
    static constexpr int kDrawEvery = 20;
    void frame(float seconds = kStep) { rig->frame(seconds, frameCount++ % kDrawEvery == 0); }
    void enterCurrent() { rig->enterCurrent(); }
    float runFlight(float maxSeconds = 20.0f) { return rig->runFlight(maxSeconds, kDrawEvery); }
    Level* current() const { return rig->current(); }
    // Sends the wizard to a world the way the Game's frame would find it.
    void goTo(int world);

    std::unique_ptr<WorldRig> rig;
    Camera* camera = nullptr;
    Wizard* wizard = nullptr;
    std::array<Level*, 5> levels{};
    int frameCount = 0;
};

}  // namespace worldstest
