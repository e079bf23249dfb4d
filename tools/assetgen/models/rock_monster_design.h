// SPDX-License-Identifier: GPL-3.0-or-later
// The earth world's rock monster: a hunched golem of boulders with glowing
// eyes and cracks; it stomps, slams both fists down, and falls apart.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildRockMonster();

}  // namespace gen
