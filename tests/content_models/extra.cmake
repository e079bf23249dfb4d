# SPDX-License-Identifier: GPL-3.0-or-later
# The determinism check runs the models group of the generator itself, and
# every model is loaded through the game's own loader.
target_link_libraries(test_content_models PRIVATE vx_gen_models vx_models)
