// SPDX-License-Identifier: GPL-3.0-or-later
// The water world's ripper: a finned, toothed predator fish that swims with
// its whole body, lunges with open jaws and rolls onto its side when it dies.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildRipper();

}  // namespace gen
