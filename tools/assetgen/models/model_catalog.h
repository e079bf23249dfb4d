// SPDX-License-Identifier: GPL-3.0-or-later
// The five animated models of the game, built in memory.
#pragma once

#include <vector>

#include "models/model_design.h"

namespace gen {

// Wizard, rock monster, ripper, sand storm, phoenix.
std::vector<ModelDesign> buildAllModels();

}  // namespace gen
