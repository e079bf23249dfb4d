// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/path_node.h"

#include <cmath>

#include "actors/path_grid.h"
#include "scene/scene_object.h"
#include "scene/terrain.h"

namespace {

// The length of b - a, worked out in place: the tests below run for every
// sample of every line of a plan.
inline float distance(const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

PathNode::PathNode()
    : neighbours{},
      visited(false),
      prepared(false),
      blocked(false),
      distToGoal(0.0f),
      point(0.0f, 0.0f, 0.0f),
      cellSize(0.0f),
      walkerKinds(0),
      column(0),
      row(0),
      terrain(nullptr),
      grid(nullptr) {}

PathNode::~PathNode() = default;

void PathNode::prepare() {
    if (prepared) {
        return;
    }
    if (grid != nullptr) {
        grid->place(*this);
    }
    prepared = true;
    if (terrain == nullptr) {
        blocked = true;
        return;
    }
    if (terrain->slopeAt(point.x, point.z) > MAX_WALKABLE_SLOPE) {
        blocked = true;
        return;
    }
    point.y = terrain->heightAt(point.x, point.z);
    if (!isSpotClear(terrain, point, walkerKinds, cellSize)) {
        blocked = true;
    }
}

void PathNode::expand() {
    if (parent == nullptr) {
        return;
    }
    visited = true;
    PathNode* best = nullptr;
    for (PathNode* candidate : neighbours) {
        if (candidate == nullptr) {
            continue;
        }
        candidate->prepare();
        if (candidate->visited || candidate->blocked) {
            continue;
        }
        // Neighbours of one grid stand a cell apart, and a line that short is
        // walkable without a sample judged (see isLineWalkable): only lone
        // nodes, set up by hand, have their step tested.
        const bool gridStep = grid != nullptr && candidate->grid == grid && cellSize >= 1.0f;
        if (!gridStep && !isLineWalkable(point, candidate->point, terrain, walkerKinds, cellSize)) {
            continue;
        }
        // Strictly nearer only: ties keep the earlier slot.
        if (best == nullptr || candidate->distToGoal < best->distToGoal) {
            best = candidate;
        }
    }
    if (best != nullptr) {
        best->attachTo(parent);
    } else {
        blocked = true;
        detach();
    }
}

PathGridGeometry pathGridGeometry(float radius, float searchRange) {
    PathGridGeometry g;
    g.cellSize = radius * 0.9f;
    // A creature without size would make an endless grid; one spot is all
    // such a grid can hold.
    const float cells = g.cellSize > 0.0f ? searchRange / g.cellSize : 0.0f;
    const int whole = cells > 0.0f && cells < 4096.0f ? static_cast<int>(cells) : 0;
    g.n = 2 * (whole + 1);
    g.half = (g.n - 1) / 2;
    g.giveUpDistance = static_cast<float>(g.half - 2) * g.cellSize;
    return g;
}

bool isSpotClear(SceneObject* object, const Vector3& point, int walkerKinds, float cellSize) {
    // Only creatures that share no kind with the walker stand in its way:
    // a walker that is itself a creature shares that kind with all of them,
    // so the walk below could find nothing.
    if ((walkerKinds & KIND_CREATURE) != 0) {
        return true;
    }
    SceneObject* o = object;
    while (o != nullptr) {
        // The kind tests first: they are cheap, and with this game's kind
        // bits every creature shares one with every walker.
        if ((o->kindFlags & KIND_CREATURE) != 0 && (o->kindFlags & walkerKinds) == 0 &&
            distance(o->position, point) <= cellSize + o->radius) {
            return false;
        }
        if (o->hasChild() && !isSpotClear(static_cast<SceneObject*>(o->firstChild), point, walkerKinds, cellSize)) {
            return false;
        }
        if (!o->hasParent() || o->isLastChild()) {
            break;
        }
        o = static_cast<SceneObject*>(o->nextSibling);
    }
    return true;
}

bool isLineWalkable(Vector3 a, Vector3 b, Terrain* terrain, int walkerKinds, float cellSize) {
    a.y = 0.0f;
    b.y = 0.0f;
    const float length = distance(a, b);
    if (length <= 0.1f) {
        return true;
    }
    if (terrain == nullptr) {
        return false;
    }
    // The loop below never judges its first sample, and on a line no longer
    // than a cell and a half the second lies within a cell of b (with half a
    // unit to spare, far beyond rounding), so it stops before judging any.
    // Every step between grid neighbours is such a line.
    if (cellSize >= 1.0f && length <= cellSize + 0.5f) {
        return true;
    }
    const Vector3 u = (b - a).unit();
    // The line always starts at a node of the path list: the creature's own
    // spot, or a spot already found walkable and clear. Its own spot is not
    // judged (the search never blocks it either): a creature that has come
    // to stand on a steep corner must still be able to walk off it, rather
    // than fail every line from there and be stuck for good.
    // The sample's height matters only to the clearance test, which a
    // creature walker never fails.
    const bool clearance = (walkerKinds & KIND_CREATURE) == 0;
    bool first = true;
    do {
        if (!first) {
            if (clearance) {
                a.y = terrain->heightAt(a.x, a.z);
                if (!isSpotClear(terrain, a, walkerKinds, cellSize)) {
                    return false;
                }
            }
            if (terrain->slopeAt(a.x, a.z) > MAX_WALKABLE_SLOPE) {
                return false;
            }
        }
        first = false;
        a.y = 0.0f;
        a.x += u.x;
        a.y += u.y;
        a.z += u.z;
        // A cell smaller than half a unit could step past b and never come
        // within a cell of it again: stop once the samples have passed b.
    } while (distance(a, b) > cellSize && (b.x - a.x) * u.x + (b.y - a.y) * u.y + (b.z - a.z) * u.z > 0.0f);
    return true;
}

void smoothStart(PathNode* first, Terrain* terrain) {
    if (first == nullptr || first->parent == nullptr) {
        return;
    }
    while (true) {
        PathNode* second = static_cast<PathNode*>(first->nextSibling);
        if (second == first || second->isLastChild()) {
            return;
        }
        PathNode* third = static_cast<PathNode*>(second->nextSibling);
        if (!isLineWalkable(first->point, third->point, terrain, first->walkerKinds, first->cellSize)) {
            return;
        }
        second->detach();
    }
}
