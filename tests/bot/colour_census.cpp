// SPDX-License-Identifier: GPL-3.0-or-later
#include "bot/colour_census.h"

// Empties the counts and the total together, since rare() weighs one against the other.
void ColourCensus::clear() {
    cells_.fill(0);
    total_ = 0;
}
