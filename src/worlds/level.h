// A playable world. For now only what a trigger needs of its level: the
// hook it calls when the wizard touches it.
#pragma once

#include "scene/node.h"

class Trigger;

class Level : public Node {
public:
    ~Level() override {}
    // A trigger whose listener is this level reports the wizard touching
    // it, from inside the collision walk. Must not delete the tree walked.
    virtual void onTrigger(Trigger*) {}
};
