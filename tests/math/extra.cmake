# SPDX-License-Identifier: GPL-3.0-or-later
# The 4 x 4 matrix lives with the assets that use it; test it here with the
# vector it works on.
target_link_libraries(test_math PRIVATE vx_assets)
