# SPDX-License-Identifier: GPL-3.0-or-later
# The town's goal checks write their frames as pictures for a look.
target_link_libraries(test_game PRIVATE vx_genkit)
