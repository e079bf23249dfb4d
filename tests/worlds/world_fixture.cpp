// SPDX-License-Identifier: GPL-3.0-or-later
#include "world_fixture.h"

#include <cstdio>

#include "actors/wizard.h"
#include "scene/trigger.h"

namespace worldstest {

namespace {

bool contentReady() {
    std::FILE* f = std::fopen("data/.generated", "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

}  // namespace

bool hasChildTrigger(const Node* node, int triggerId) {
    const Node* first = node->firstChild;
    // The children form a ring: the last one's nextSibling is the first again, which ends the
    // walk. A node without children gives false.
    for (const Node* n = first; n != nullptr; n = n->nextSibling == first ? nullptr : n->nextSibling) {
        const auto* o = static_cast<const SceneObject*>(n);
        // The flag is tested first because only a trigger may be cast to Trigger.
        if ((o->kindFlags & KIND_TRIGGER) != 0 && static_cast<const Trigger*>(o)->triggerId == triggerId) return true;
    }
    return false;
}

void WorldFixture::SetUp() {
    HeadlessTest::SetUp();
    // The skip returns from SetUp with run still null, which the reset in TearDown accepts.
    if (!contentReady()) GTEST_SKIP() << "generated content missing";
    run = std::make_unique<vxtest::GameRun>(width_, height_);
    run->startIn(0);
    camera = run->camera;
    wizard = run->wizard;
    levels = run->levels;
}

void WorldFixture::TearDown() {
    // The game was made after the base's set-up, so it goes before the base's teardown.
    run.reset();
    HeadlessTest::TearDown();
}

}  // namespace worldstest
