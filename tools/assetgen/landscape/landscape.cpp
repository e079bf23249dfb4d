#include "landscape/landscape.h"

namespace gen {

bool generateLandscapes(const std::string&) { return true; }

}  // namespace gen
