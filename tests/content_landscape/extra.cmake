# SPDX-License-Identifier: GPL-3.0-or-later
# The landscape tests also run the landscape generator itself (twice, to
# compare the bytes); the game's terrain and picture readers check the files
# as the game reads them.
target_link_libraries(test_content_landscape PRIVATE vx_gen_landscape vx_scene)
# The trail tests walk the trails with the game's own path search.
target_link_libraries(test_content_landscape PRIVATE vx_actors)
