// SPDX-License-Identifier: GPL-3.0-or-later
// A grid of path nodes that several creatures of one size plan on in turn
// (the monsters of a world share one): the n x n nodes, the layout that
// places them plan by plan, and which creature's path list holds some of
// them now. Each plan starts from a grid in which every node is unreached,
// so sharing changes no plan's outcome.
#pragma once

#include <memory>

#include "actors/path_grid.h"

class Creature;
class PathNode;

class PathGridStore {
public:
    // n x n nodes, linked to their axis neighbours.
    explicit PathGridStore(int n);
    ~PathGridStore();
    PathGridStore(const PathGridStore&) = delete;
    PathGridStore& operator=(const PathGridStore&) = delete;

    PathNode* nodes() { return nodes_.get(); }
    int size() const { return n_; }
    PathGrid& layout() { return layout_; }

    // The creature whose path list holds nodes of this grid, or null: the
    // next planner takes them off that list before it plans.
    Creature* listHolder = nullptr;

private:
    int n_;
    std::unique_ptr<PathNode[]> nodes_;
    PathGrid layout_;
};
