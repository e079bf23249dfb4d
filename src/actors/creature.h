// SPDX-License-Identifier: GPL-3.0-or-later
// An animated model that walks over the terrain by itself: the monsters and
// the player's wizard. It keeps a small behaviour machine (idle, walking to
// a point, attacking or following another creature, dead), health, a unit
// movement direction with a speed, a facing angle, picks the animation that
// fits its behaviour and plans short paths around steep ground.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/model_object.h"
#include "math/vector3.h"

class Camera;
class Node;
class PathGrid;
class PathGridStore;
class PathNode;
class Terrain;

// Behaviour states (4 is not used).
enum {
    STATE_IDLE = 0,
    STATE_WALK = 1,
    STATE_ATTACK = 2,
    STATE_FOLLOW = 3,
    STATE_DEAD = 5,
};

// Animation numbers; each kind maps them to keyframe ranges. ANIM_HOLD has
// no range of its own: the range that was playing goes on.
enum {
    ANIM_IDLE = 0,
    ANIM_WALK = 1,
    ANIM_ATTACK = 2,
    ANIM_HOLD = 3,
    ANIM_DEATH = 5,
};

class Creature : public ModelObject {
public:
    Creature();
    // Releases the path list root (its children detached first, since they
    // live in the grid) and then the grid.
    ~Creature() override;

    void animate(float deltaTime) override;
    void render(Camera* camera) override;
    void onCollision(SceneObject* other) override;
    void checkCollisions() override;
    void onAnimationEnd() override;
    // Sets reach every frame; monsters also choose target and state here.
    virtual void chooseAction();
    // Sets rangeStart and rangeEnd for the current animation.
    virtual void selectFrames();

    void setTerrain(Terrain* newTerrain) { terrain = newTerrain; }
    void setTarget(Creature* newTarget) { target = newTarget; }
    // A new state calls onAnimationEnd at once; the current one changes nothing.
    void setState(int newState);
    int getState() const { return state; }

    // The per-frame behaviour step, after the collision walk.
    void think();
    // Throttled path plan: sets direction, heading and destination.
    void planPath();
    // The search itself, without the throttle: true when it left a path list
    // under a fresh pathRoot, false when it gave up. The goal node (not part
    // of the grid) is handed to the caller, which reads the list and then
    // lets it go; destroying it takes it out of the list.
    bool searchPath(std::unique_ptr<PathNode>& goal);

    // Plans from now on on the grid of with, a creature of the same radius
    // and search range (the monsters of a world share one grid), made now
    // if with has none yet. Plans come out as on a grid of its own; what
    // changes is that this creature's path list is emptied when another
    // sharer plans (nothing reads a list after its plan's think).
    void sharePathGrid(Creature& with);

    // Turns a horizontal vector of non-zero length into heading (degrees,
    // 0 along +z, positive towards +x).
    void faceAlong(Vector3 d);

    Terrain* terrain;
    Creature* target;
    Node* pathRoot;
    PathNode* pathGrid;  // the grid's nodes, made on the first plan; possibly shared, see sharePathGrid
    float reach;
    float moveSpeed;
    float searchRange;
    std::uint16_t thinkInterval;
    std::uint16_t thinkCounter;
    int damage;
    int state;
    Vector3 destination;
    float deathTimer;
    float heading;
    int maxHealth;
    int maxEnergy;
    int health;
    int energy;
    float animSpeed;

    // What happened to this creature that the level shows and plays: counts
    // that only grow, so the level notices a change by comparing. They
    // change no rule of the fight.
    std::uint32_t plansGivenUp = 0;  // plans that found no way (the order was dropped)
    std::uint32_t blowsLanded = 0;   // blows dealt to the target
    std::uint32_t blowsTaken = 0;    // blows received
    // Seconds left of the flash of a blow just taken (drawn as ModelObject's flash).
    float hitFlash = 0.0f;
    static constexpr float kHitFlashSeconds = 0.2f;
    // The kind's low-detail model, drawn in this creature's pose far away;
    // loaded only for the fast picture (monster_rules.h), null otherwise.
    std::unique_ptr<ModelObject> farModel;

private:
    // Replaces pathRoot by a fresh empty root, detaching the old root's
    // children (grid nodes) before the old root goes.
    void freshPathRoot();
    void releasePathRoot();
    // A grid of n x n nodes of this creature's own, in place of any former one.
    void makePathGrid(int n);
    // Lets go of the grid (and the path list on it).
    void leavePathGrid();
    int pathGridSize;                          // nodes per side of the grid
    std::shared_ptr<PathGridStore> pathStore;  // the nodes and their layout, shared by its creatures
};
