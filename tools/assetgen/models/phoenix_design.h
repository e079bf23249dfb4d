// SPDX-License-Identifier: GPL-3.0-or-later
// The fire world's phoenix: a bird of flame hovering on beating wings, with
// a crest and a long burning tail; it dives with its talons and falls in a
// heap of feathers.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildPhoenix();

}  // namespace gen
