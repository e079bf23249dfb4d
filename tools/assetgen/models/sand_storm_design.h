// SPDX-License-Identifier: GPL-3.0-or-later
// The wind world's sand storm: open bands of dark dust twisting round a
// bent axis that widens upwards, carrying rocks and planks round with it; it
// spins faster as it moves, lashes out with its top and collapses into a low
// heap of dust when it dies.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildSandStorm();

}  // namespace gen
