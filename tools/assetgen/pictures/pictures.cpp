#include "pictures/pictures.h"

namespace gen {

bool generatePictures(const std::string&) { return true; }

}  // namespace gen
