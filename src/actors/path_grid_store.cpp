// SPDX-License-Identifier: GPL-3.0-or-later
#include "actors/path_grid_store.h"

#include "actors/path_node.h"

// Allocates the nodes, then links them, each pointing back at this store's layout_.
PathGridStore::PathGridStore(int n) : n_(n), nodes_(new PathNode[static_cast<long>(n) * n]) {
    layout_.adopt(nodes_.get(), n);
}

PathGridStore::~PathGridStore() = default;
