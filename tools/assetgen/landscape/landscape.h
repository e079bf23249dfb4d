// SPDX-License-Identifier: GPL-3.0-or-later
// Writes heightmaps, terrain colour and detail maps, layers below data/.
#pragma once

#include <string>

namespace gen {

// Returns false (after saying why on standard error) when a file cannot be written.
bool generateLandscapes(const std::string& dataDir);

}  // namespace gen
