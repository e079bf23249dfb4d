// SPDX-License-Identifier: GPL-3.0-or-later
// Writes symbols, front-end pictures, glyph atlas, credits below data/.
#pragma once

#include <string>

namespace gen {

// Returns false (after saying why on standard error) when a file cannot be written.
bool generatePictures(const std::string& dataDir);

}  // namespace gen
