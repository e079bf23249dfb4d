// SPDX-License-Identifier: GPL-3.0-or-later
// Writes music, effects and ambient loops below data/.
#pragma once

#include <string>

namespace gen {

// Returns false (after saying why on standard error) when a file cannot be written.
bool generateSounds(const std::string& dataDir);

}  // namespace gen
