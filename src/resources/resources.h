// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the program: the start-up dialog's background
// and button faces (bitmaps 103 to 110) and the icon (129). The bytes are
// BMP and ICO files written by the content generator at build time.
#pragma once

#include <cstddef>

namespace resources {

enum Kind { KIND_BITMAP = 2, KIND_ICON = 14 };

struct Resource {
    int kind;
    int id;
    const unsigned char* data;
    std::size_t size;
};

// Null when the program has no such resource.
const Resource* find(int kind, int id);

}  // namespace resources
