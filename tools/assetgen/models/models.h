// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the animated MS3D models and their skins below data/.
#pragma once

#include <string>

namespace gen {

// Returns false (after saying why on standard error) when a file cannot be written.
bool generateModels(const std::string& dataDir);

}  // namespace gen
