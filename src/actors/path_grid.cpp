// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/path_grid.h"

#include <cmath>
#include <cstdint>

#include "actors/path_node.h"

// Lays a fixed mesh of nodes over a new patch of ground for each plan. adopt links the nodes once,
// begin stores the plan's values, and place fills in a node when the search reaches it. Border
// nodes keep the null links they were constructed with, which the search skips.
void PathGrid::adopt(PathNode* nodes, int n) {
    reached_.clear();
    for (int i = 0; i < n; ++i) {
        PathNode* row = &nodes[i * n];
        for (int j = 0; j < n; ++j) {
            PathNode& node = row[j];
            node.grid = this;
            node.column = static_cast<std::uint16_t>(j);
            node.row = static_cast<std::uint16_t>(i);
            if (i > 0) node.neighbours[NEIGHBOUR_MINUS_Z] = &row[j - n];
            if (j < n - 1) node.neighbours[NEIGHBOUR_PLUS_X] = &row[j + 1];
            if (i < n - 1) node.neighbours[NEIGHBOUR_PLUS_Z] = &row[j + n];
            if (j > 0) node.neighbours[NEIGHBOUR_MINUS_X] = &row[j - 1];
        }
    }
}

void PathGrid::begin(float x0, float z0, float cellSize, const Vector3& destination, Terrain* terrain,
                     int walkerKinds) {
    // Only the flags need clearing: place rewrites the spot and distance before they are read
    // again.
    for (PathNode* node : reached_) {
        node->prepared = false;
        node->visited = false;
        node->blocked = false;
    }
    reached_.clear();
    x0_ = x0;
    z0_ = z0;
    cellSize_ = cellSize;
    goalX_ = destination.x;
    goalZ_ = destination.z;
    terrain_ = terrain;
    walkerKinds_ = walkerKinds;
}

void PathGrid::place(PathNode& node) {
    const int i = node.row;
    const int j = node.column;
    // With the corner 11 cells below the creature on each axis, row 11, column 11 lands on the
    // creature's own spot.
    const float px = x0_ + static_cast<float>(j) * cellSize_;
    const float pz = z0_ + static_cast<float>(i) * cellSize_;
    const float dx = goalX_ - px;
    const float dz = goalZ_ - pz;
    node.cellSize = cellSize_;
    node.point.x = px;
    node.point.y = 0.0f;
    node.point.z = pz;
    // The distance at height 0, as (destination - point).length().
    node.distToGoal = std::sqrt(dx * dx + dz * dz);
    node.terrain = terrain_;
    node.walkerKinds = walkerKinds_;
    // A node missing from this list would keep its flags into the next plan.
    reached_.push_back(&node);
}
