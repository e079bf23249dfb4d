// SPDX-License-Identifier: GPL-3.0-or-later
// Seamless tiles: the detail maps that the terrain repeats over its colour
// map (rock.tga, sand.tga; they multiply it, so they stay bright, about 0.85
// on average, varying by about 0.055 in features of a few texels: soil,
// stones and cracks, or ripples at two scales over grains), and the
// translucent layers of water and lava.
#pragma once

#include "kit/image_writer.h"

namespace gen {

RgbImage paintRockDetail(int size);
RgbImage paintSandDetail(int size);
RgbImage paintWaterLayer(int size);
RgbImage paintFireLayer(int size);

// Mean of all channels, 0..1.
float meanBrightness(const RgbImage& image);
// Standard deviation of the texels' brightness (mean of their channels), 0..1.
float brightnessDeviation(const RgbImage& image);

}  // namespace gen
