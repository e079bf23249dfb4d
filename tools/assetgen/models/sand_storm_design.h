// The wind world's sand storm: a swirling funnel of sand that carries rocks
// and splinters round with it; it spins faster as it moves, lashes out with
// its top, and collapses into a heap when it dies.
#pragma once

#include "models/model_design.h"

namespace gen {

ModelDesign buildSandStorm();

}  // namespace gen
