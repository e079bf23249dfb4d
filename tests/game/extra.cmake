# SPDX-License-Identifier: GPL-3.0-or-later
# The town's goal checks write their frames as pictures for a look.
target_link_libraries(test_game PRIVATE vx_genkit)

# Review of the window's shape: the whole Game drawn at one window size.
#   vx_screens_review OUT_DIR WIDTH HEIGHT [--fullscreen] [--resize RW RH]
add_executable(vx_screens_review EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/game/review/screens_review.cpp)
# OSMesa first, so every gl* call goes to the offscreen context.
target_link_libraries(vx_screens_review PRIVATE PkgConfig::OSMESA vx_entry vx_genkit vx_platform_headless)
