// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/creature.h"

#include <algorithm>
#include <cmath>

#include "actors/path_grid.h"
#include "actors/path_grid_store.h"
#include "actors/path_node.h"
#include "scene/node.h"
#include "scene/terrain.h"

Creature::Creature()
    : terrain(nullptr),
      target(nullptr),
      pathRoot(nullptr),
      pathGrid(nullptr),
      reach(0.0f),
      moveSpeed(1.0f),
      searchRange(10.0f),
      thinkInterval(10),
      thinkCounter(0),
      damage(0),
      state(STATE_IDLE),
      destination(position),
      deathTimer(5.0f),
      heading(0.0f),
      maxHealth(100),
      maxEnergy(100),
      health(100),
      energy(100),
      animSpeed(1.0f),
      pathGridSize(0) {
    kindFlags += KIND_CREATURE;
}

Creature::~Creature() {
    releasePathRoot();
    leavePathGrid();
}

void Creature::leavePathGrid() {
    // A list on the grid goes with it; an empty root (a plan just begun) stays.
    if (pathRoot != nullptr && pathRoot->firstChild != nullptr) releasePathRoot();
    if (pathStore && pathStore->listHolder == this) pathStore->listHolder = nullptr;
    pathStore.reset();
    pathGrid = nullptr;
    pathGridSize = 0;
}

void Creature::sharePathGrid(Creature& with) {
    const int n = pathGridGeometry(with.radius, with.searchRange).n;
    if (!with.pathStore || with.pathGridSize != n) with.makePathGrid(n);
    if (&with == this) return;
    leavePathGrid();
    pathStore = with.pathStore;
    pathGrid = pathStore->nodes();
    pathGridSize = n;
}

void Creature::makePathGrid(int n) {
    leavePathGrid();
    pathStore = std::make_shared<PathGridStore>(n);
    pathGrid = pathStore->nodes();
    pathGridSize = n;
}

void Creature::releasePathRoot() {
    if (pathRoot == nullptr) {
        return;
    }
    // The list nodes live in the grid: take them off before the root goes,
    // so that destroying the root never destroys a grid node.
    while (pathRoot->firstChild != nullptr) {
        pathRoot->firstChild->detach();
    }
    delete pathRoot;
    pathRoot = nullptr;
}

void Creature::freshPathRoot() {
    releasePathRoot();
    pathRoot = new Node();
}

// The arc cosine gives only 0 to 180 degrees from +z, so the sign of x picks the side: (1, 0, 0)
// gives 90 and (-1, 0, 0) gives -90.
void Creature::faceAlong(Vector3 d) {
    d.normalize();
    // Rounding can leave the cosine a hair outside [-1, 1], where the arc
    // cosine has no value.
    float cosine = d.dot(Vector3(0.0f, 0.0f, 1.0f));
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    heading = static_cast<float>(std::acos(cosine) * RAD_TO_DEG);
    if (d.x < 0.0f) {
        heading = -heading;
    }
}

void Creature::setState(int newState) {
    if (newState == state) {
        return;
    }
    state = newState;
    onAnimationEnd();
}

void Creature::think() {
    if (health <= 0) {
        setState(STATE_DEAD);
        setTarget(nullptr);
        return;
    }
    chooseAction();
    if (target != nullptr && (state == STATE_ATTACK || state == STATE_FOLLOW)) {
        destination = target->position;
        if (target->getState() == STATE_DEAD) {
            setState(STATE_IDLE);
            setTarget(nullptr);
        }
    }
    if (state == STATE_IDLE || state == STATE_DEAD) {
        destination = position;
    }
    destination.y = position.y;

    if (!((destination - position).length() < reach)) {
        planPath();
        return;
    }

    // Arrived.
    direction.set(0.0f, 0.0f, 0.0f);
    if (target != nullptr &&
        (position.x != target->position.x || position.y != target->position.y || position.z != target->position.z)) {
        Vector3 d = destination - position;
        d.y = 0.0f;
        if (d.length() != 0.0f) {
            faceAlong(d);
        }
    }
    if (state == STATE_WALK) {
        setState(STATE_IDLE);
    }
}

void Creature::planPath() {
    if (thinkCounter < thinkInterval) {
        ++thinkCounter;
        return;
    }
    thinkCounter = 0;
    if (terrain == nullptr) {
        return;
    }
    direction.set(0.0f, 0.0f, 0.0f);
    std::unique_ptr<PathNode> goal;
    if (!searchPath(goal)) {
        ++plansGivenUp;
        setTarget(nullptr);
        setState(STATE_IDLE);
        return;
    }
    PathNode* first = static_cast<PathNode*>(pathRoot->firstChild);
    PathNode* second = static_cast<PathNode*>(first->nextSibling);
    PathNode* last = static_cast<PathNode*>(first->prevSibling);

    Vector3 d(second->point.x - position.x, 0.0f, second->point.z - position.z);
    if (d.length() != 0.0f) {
        d.normalize();
        direction = d;
        faceAlong(d);
    }
    destination = last->point;
    destination.y = terrain->heightAt(destination.x, destination.z);
    // The goal node leaves the list as it goes; the grid nodes stay
    // attached to the root until the next plan.
}

bool Creature::searchPath(std::unique_ptr<PathNode>& goal) {
    goal.reset();
    freshPathRoot();
    if (terrain == nullptr) {
        return false;
    }
    const PathGridGeometry g = pathGridGeometry(radius, searchRange);
    const float cellSize = g.cellSize;
    const int n = g.n;
    const int half = g.half;
    if ((destination - position).length() > g.giveUpDistance) {
        return false;
    }
    destination.y = 0.0f;

    // The grid's size depends only on radius and searchRange; should either
    // have changed since the grid was made, make it anew.
    if (!pathStore || pathGridSize != n) makePathGrid(n);
    // A grid shared with other creatures: the nodes the last planner's list
    // still holds come off that list first (it has read them already).
    if (pathStore->listHolder != nullptr && pathStore->listHolder != this) pathStore->listHolder->releasePathRoot();
    pathStore->listHolder = this;
    // The nodes take their spots as the search reaches them: a short plan
    // touches a few hundred of the grid's thousands.
    const float x0 = position.x - static_cast<float>(half) * cellSize;
    const float z0 = position.z - static_cast<float>(half) * cellSize;
    pathStore->layout().begin(x0, z0, cellSize, destination, terrain, kindFlags);

    PathNode* start = &pathGrid[half * n + half];
    pathStore->layout().place(*start);
    start->prepared = true;
    start->attachTo(pathRoot);

    while (true) {
        PathNode* last = static_cast<PathNode*>(pathRoot->firstChild->prevSibling);
        if (last->distToGoal <= reach || last->distToGoal <= radius) {
            break;
        }
        last->expand();
        if (pathRoot->firstChild == nullptr) {
            return false;
        }
    }

    goal.reset(new PathNode());
    goal->cellSize = cellSize;
    goal->point = destination;
    goal->walkerKinds = kindFlags;
    goal->terrain = terrain;
    goal->prepare();
    if (!goal->blocked) {
        goal->attachTo(pathRoot);
    }

    smoothStart(static_cast<PathNode*>(pathRoot->firstChild), terrain);
    return true;
}

void Creature::animate(float deltaTime) {
    advanceAnimation(deltaTime * animSpeed);
    const Vector3 step = direction * moveSpeed * deltaTime;
    position += step;
    if ((destination - position).length() <= step.length()) {
        position = destination;
    }
    if (state == STATE_DEAD) {
        deathTimer -= deltaTime;
    }
    hitFlash = std::max(0.0f, hitFlash - deltaTime);
    flash = hitFlash / kHitFlashSeconds;
}

void Creature::render(Camera*) {}

void Creature::onCollision(SceneObject* other) {
    if (animation != ANIM_DEATH && other != nullptr && (other->kindFlags & KIND_TERRAIN) != 0 && terrain != nullptr) {
        position.y = terrain->heightAt(position.x, position.z) + radius;
    }
}

void Creature::checkCollisions() {}

void Creature::onAnimationEnd() {
    switch (state) {
    case STATE_IDLE:
        animation = ANIM_IDLE;
        break;
    case STATE_WALK:
        animation = ANIM_WALK;
        break;
    case STATE_ATTACK:
        if ((destination - position).length() <= reach) {
            // A completed attack cycle in reach lands one blow.
            if (animation == ANIM_ATTACK && target != nullptr) {
                target->health -= damage;
                ++blowsLanded;
                ++target->blowsTaken;
                target->hitFlash = kHitFlashSeconds;
                target->flash = 1.0f;
            }
            animation = ANIM_ATTACK;
        } else {
            animation = ANIM_WALK;
        }
        break;
    case STATE_FOLLOW:
        animation = (destination - position).length() <= reach ? ANIM_HOLD : ANIM_WALK;
        break;
    case STATE_DEAD:
        animation = ANIM_DEATH;
        break;
    default:
        break;
    }
    selectFrames();
}

void Creature::chooseAction() {}

void Creature::selectFrames() {
    rangeStart = 0;
    rangeEnd = 0;
}
