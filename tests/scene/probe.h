// SPDX-License-Identifier: GPL-3.0-or-later
// A scene object that writes what happens to it into a shared log.
#pragma once

#include <string>
#include <vector>

#include "scene/scene_object.h"

namespace scenetest {

using Log = std::vector<std::string>;

class Probe : public SceneObject {
public:
    Probe(std::string name, Log* log, Vector3 at = Vector3(0, 0, 0), float r = 0.0f) : name(std::move(name)), log(log) {
        position = at;
        radius = r;
    }
    ~Probe() override { note("destroy"); }

    void animate(float) override { note("animate"); }
    void onCollision(SceneObject* other) override {
        if (log != nullptr) {
            log->push_back(name + ">" + nameOf(other));
        }
    }

    static std::string nameOf(const Node* n) {
        const auto* p = dynamic_cast<const Probe*>(static_cast<const SceneObject*>(n));
        return p != nullptr ? p->name : "?";
    }

    void note(const char* what) {
        if (log != nullptr) {
            log->push_back(std::string(what) + " " + name);
        }
    }

    std::string name;
    Log* log;
};

// A probe whose own collision check only notes that it ran.
class CheckProbe : public Probe {
public:
    using Probe::Probe;
    void checkCollisions() override { note("check"); }
};

}  // namespace scenetest
