// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/resources.h"

namespace resources {

// Written by the content generator into the build tree.
extern const Resource kTable[];
extern const std::size_t kTableSize;

const Resource* find(int kind, int id) {
    for (std::size_t i = 0; i < kTableSize; ++i)
        if (kTable[i].kind == kind && kTable[i].id == id) return &kTable[i];
    return nullptr;
}

}  // namespace resources
