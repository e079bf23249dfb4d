// SPDX-License-Identifier: GPL-3.0-or-later
// The credits roll's text: one entry a line, rolled upwards by the game.
#pragma once

#include <string>
#include <vector>

namespace gen {

// The game reads at most 39 characters an entry and treats a line of exactly
// 39 as two entries (the second empty), so every line stays within 38.
constexpr std::size_t kCreditsLineLimit = 38;

std::vector<std::string> creditLines();
// The lines joined with line feeds, the last one ended too.
std::string creditsText();

}  // namespace gen
