#include "models/models.h"

namespace gen {

bool generateModels(const std::string&) { return true; }

}  // namespace gen
