// SPDX-License-Identifier: GPL-3.0-or-later
// The path search's grid spots and the tests it runs on the terrain: a
// square grid of candidate spots around a creature, linked to their four
// axis neighbours; a greedy depth-first search appends spots to a list (the
// children of a plain root node) and backs off from dead ends.
#pragma once

#include <cstdint>

#include "math/vector3.h"
#include "scene/node.h"

class PathGrid;
class SceneObject;
class Terrain;

// Ground steeper than this cannot be walked; exactly this is still walkable.
constexpr double MAX_WALKABLE_SLOPE = 1.1;

// The neighbour slots that hold links (the even slots are always null).
enum {
    NEIGHBOUR_MINUS_Z = 1,
    NEIGHBOUR_PLUS_X = 3,
    NEIGHBOUR_PLUS_Z = 5,
    NEIGHBOUR_MINUS_X = 7,
};

class PathNode : public Node {
public:
    PathNode();
    ~PathNode() override;

    // Evaluates the spot once: steepness, ground height and clearance. A
    // node of a grid is first placed by the grid's layout.
    void prepare();
    // Appends the best next node to the list this node is in, or, when
    // there is none, marks this node blocked and removes it from the list.
    void expand();

    PathNode* neighbours[8];
    // The fields a search reads of every neighbour it weighs, side by side.
    bool visited;
    bool prepared;
    bool blocked;
    float distToGoal;
    Vector3 point;
    float cellSize;
    int walkerKinds;
    std::uint16_t column, row;  // the place in the grid, set with grid
    Terrain* terrain;
    PathGrid* grid;  // the layout that places this node; null for a lone node
};

// Grid size of a creature: cellSize = radius x 0.9, n x n nodes, the
// creature on node (half, half); destinations farther than
// giveUpDistance = (half - 2) x cellSize are not searched for.
struct PathGridGeometry {
    float cellSize;
    int n;
    int half;
    float giveUpDistance;
};
PathGridGeometry pathGridGeometry(float radius, float searchRange);

// False when a creature other than the walker's own kinds stands within
// cellSize (plus its radius) of the point, anywhere in the tree walked from
// `object` (the visiting order of the scene walks).
bool isSpotClear(SceneObject* object, const Vector3& point, int walkerKinds, float cellSize);

// True when every sample one unit apart along the line from a towards b
// stands on walkable, clear ground. The end b (a prepared node) and the
// last cell's worth before it are not sampled, nor is a itself: the line
// starts at a node of the path list, which is walkable or the walker's own
// spot.
bool isLineWalkable(Vector3 a, Vector3 b, Terrain* terrain, int walkerKinds, float cellSize);

// Drops nodes after `first` while the line from it to the node after them
// stays walkable; the last node of the list is never dropped.
void smoothStart(PathNode* first, Terrain* terrain);
