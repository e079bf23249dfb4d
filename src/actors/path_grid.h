// SPDX-License-Identifier: GPL-3.0-or-later
// One plan's layout over a creature's grid of path nodes: the grid's corner,
// its cell size, the goal, the terrain and the walker's kinds. A node takes
// its spot and its distance to the goal from the layout only when the search
// first reaches it, and the layout remembers the nodes it placed, so that
// the next plan clears those rather than every node of the grid.
#pragma once

#include <vector>

#include "math/vector3.h"

class PathNode;
class Terrain;

class PathGrid {
public:
    // Links the n x n nodes (row by row, +x along a row, +z from row to
    // row; n at most 65536) to their axis neighbours and makes them nodes
    // of this layout, forgetting any earlier grid's. Done once per grid:
    // the links never change.
    void adopt(PathNode* nodes, int n);
    // Starts a plan with node (0, 0) at (x0, z0): clears the search state
    // of the nodes the last plan reached; every node is then unreached.
    void begin(float x0, float z0, float cellSize, const Vector3& destination, Terrain* terrain, int walkerKinds);
    // Gives an unreached node its spot at height 0, its distance to the
    // goal at height 0, the plan's terrain, walker kinds and cell size.
    void place(PathNode& node);

private:
    float x0_ = 0.0f;
    float z0_ = 0.0f;
    float cellSize_ = 0.0f;
    float goalX_ = 0.0f;
    float goalZ_ = 0.0f;
    Terrain* terrain_ = nullptr;
    int walkerKinds_ = 0;
    std::vector<PathNode*> reached_;
};
