# SPDX-License-Identifier: GPL-3.0-or-later
# The tests run the pictures group of the content generator themselves, to
# compare a fresh run with what the build wrote; the glyph atlas is also
# checked through the game's own font.
target_link_libraries(test_content_pictures PRIVATE vx_gen_pictures vx_assets)
