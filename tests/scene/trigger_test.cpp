// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "probe.h"
#include "worlds/level.h"

namespace {

using scenetest::Log;
using scenetest::Probe;

// Records each trigger that reports to it; may take the trigger out of the
// tree the way a level ends its opening flight.
class RecordingLevel : public Level {
public:
    void onTrigger(Trigger* trigger) override {
        calls.push_back(trigger->getTriggerId());
        if (detachOnContact) {
            trigger->detach();
        }
    }
    void loadWorld() override {}
    void unloadWorld() override {}
    std::vector<int> calls;
    bool detachOnContact = false;
};

Probe* kindProbe(const char* name, int kind, Vector3 at, float r) {
    auto* p = new Probe(name, nullptr, at, r);
    p->kindFlags = kind;
    return p;
}

TEST(Trigger, StartsInactiveAndActivateSetsItUp) {
    Trigger t;
    EXPECT_EQ(t.kindFlags, KIND_TRIGGER);
    EXPECT_EQ(t.getTriggerId(), -1);
    EXPECT_FALSE(t.isActive);
    EXPECT_EQ(t.listener, nullptr);
    EXPECT_EQ(t.radius, 0.0f);

    RecordingLevel level;
    t.activate(Vector3(1, 2, 3), 4.5f, 7);
    t.setListener(&level);
    EXPECT_TRUE(t.isActive);
    EXPECT_EQ(t.getTriggerId(), 7);
    EXPECT_EQ(t.radius, 4.5f);
    EXPECT_EQ(t.position.x, 1.0f);
    EXPECT_EQ(t.position.y, 2.0f);
    EXPECT_EQ(t.position.z, 3.0f);
    EXPECT_EQ(t.listener, &level);
}

TEST(Trigger, NotifiesOnlyForTheWizardWhenActiveWithAListener) {
    struct Case {
        const char* name;
        bool activated;
        bool hasListener;
        int otherKind;
        bool notifies;
    };
    const Case cases[] = {
        {"wizard", true, true, KIND_CREATURE + KIND_WIZARD, true},
        {"anything with the wizard bit", true, true, KIND_WIZARD, true},
        {"rock monster", true, true, KIND_CREATURE + KIND_ENEMY + KIND_ROCK_MONSTER, false},
        {"phoenix", true, true, KIND_CREATURE + KIND_ENEMY + KIND_PHOENIX, false},
        {"terrain", true, true, KIND_TERRAIN, false},
        {"another trigger", true, true, KIND_TRIGGER, false},
        {"never activated", false, true, KIND_CREATURE + KIND_WIZARD, false},
        {"no listener", true, false, KIND_CREATURE + KIND_WIZARD, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingLevel level;
        Trigger t;
        if (c.activated) {
            t.activate(Vector3(0, 0, 0), 5.0f, 3);
        }
        if (c.hasListener) {
            t.setListener(&level);
        }
        SceneObject other;
        other.kindFlags = c.otherKind;
        t.onCollision(&other);
        t.onCollision(&other);  // each contact reports again
        EXPECT_EQ(level.calls, c.notifies ? (std::vector<int>{3, 3}) : std::vector<int>{});
        EXPECT_TRUE(c.activated ? t.isActive : !t.isActive);  // a contact never changes the trigger
    }
}

// Stands in for the terrain: a root sphere over the whole map that never
// looks for contacts itself.
class Ground : public Probe {
public:
    Ground() : Probe("terrain", nullptr, Vector3(0, 0, 0), 1000.0f) { kindFlags = KIND_TERRAIN; }
    void checkCollisions() override {}
};

// A world as a level builds it: a terrain-like root holding everything, the
// opening trigger covering the world as first child, a monster, a small
// symbol trigger, and the wizard attached last.
class TriggerWorld : public ::testing::Test {
protected:
    TriggerWorld() {
        root = std::make_unique<Ground>();
        intro = new Trigger();
        intro->activate(Vector3(0, 0, 0), 1000.0f, 1);
        intro->setListener(&level);
        intro->attachTo(root.get());
        monster = kindProbe("monster", KIND_CREATURE + KIND_ENEMY + KIND_ROCK_MONSTER, Vector3(50, 0, 0), 1.0f);
        monster->attachTo(root.get());
        symbol = new Trigger();
        symbol->activate(Vector3(50, 0, 0), 2.0f, 2);
        symbol->setListener(&level);
        symbol->attachTo(root.get());
        wizard = kindProbe("wizard", KIND_CREATURE + KIND_WIZARD, Vector3(-50, 0, 0), 1.0f);
        wizard->attachTo(root.get());
    }
    int callsFor(int id) const {
        int n = 0;
        for (int c : level.calls) n += (c == id);
        return n;
    }
    RecordingLevel level;
    std::unique_ptr<Probe> root;
    Trigger* intro;
    Trigger* symbol;
    Probe* monster;
    Probe* wizard;
};

TEST_F(TriggerWorld, OpeningTriggerReportsOncePerWalkAndSymbolOnlyWhenReached) {
    // The monster stands on the symbol, the wizard far from it.
    root->checkCollisionsTree();
    EXPECT_EQ(callsFor(1), 1);
    EXPECT_EQ(callsFor(2), 0);
    root->checkCollisionsTree();
    EXPECT_EQ(callsFor(1), 2);
    EXPECT_EQ(callsFor(2), 0);

    // The wizard walks onto the symbol, just touching its sphere.
    level.calls.clear();
    wizard->position.set(47, 0, 0);
    root->checkCollisionsTree();
    EXPECT_EQ(callsFor(1), 1);
    EXPECT_GE(callsFor(2), 1);  // reported, possibly more than once in the walk
}

TEST_F(TriggerWorld, ALevelMayDetachTheTriggerFromItsHandler) {
    level.detachOnContact = true;
    root->checkCollisionsTree();
    EXPECT_EQ(level.calls, std::vector<int>{1});
    EXPECT_FALSE(intro->hasParent());
    std::unique_ptr<Trigger> detached(intro);  // no longer owned by the tree

    level.calls.clear();
    root->checkCollisionsTree();
    root->checkCollisionsTree();
    EXPECT_TRUE(level.calls.empty());
    EXPECT_EQ(root->firstChild, monster);
}

}  // namespace
