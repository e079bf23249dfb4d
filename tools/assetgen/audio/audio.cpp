#include "audio/audio.h"

namespace gen {

bool generateSounds(const std::string&) { return true; }

}  // namespace gen
