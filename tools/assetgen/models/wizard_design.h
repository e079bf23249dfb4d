// SPDX-License-Identifier: GPL-3.0-or-later
// The player's wizard: robe, pointed hat, long beard and a staff with a
// glowing crystal; idle, walk, a staff blow and four ways to die.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildWizard();

}  // namespace gen
