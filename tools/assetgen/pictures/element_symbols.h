// SPDX-License-Identifier: GPL-3.0-or-later
// The four element symbols that float over the town's ground.
#pragma once

#include "kit/image_writer.h"

namespace gen {

enum class Element { Earth, Wind, Water, Fire };

constexpr int kSymbolSize = 256;

// A round medallion with the element's sign, on black (transparent). The
// picture is turned and mirrored so that it reads upright from the camera's
// starting view in the town: the game lays the texture's s axis along +x and
// t along +z, and the camera first looks from the -x, -z side downwards.
RgbImage elementSymbol(Element element);

}  // namespace gen
