// SPDX-License-Identifier: GPL-3.0-or-later
// Paints a world's colour map from its relief: height bands, rock where the
// ground is steep, the town's paving, water and lava below the layer, and
// soft light from the north-west baked in. Pixel (px, py) covers the same
// ground as heightmap sample (px, py) scaled by size / 128.
#pragma once

#include "kit/image_writer.h"
#include "landscape/relief.h"
#include "landscape/world_plan.h"

namespace gen {

RgbImage paintColourMap(const WorldPlan& plan, const Relief& relief, int size);

}  // namespace gen
