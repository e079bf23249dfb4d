# SPDX-License-Identifier: GPL-3.0-or-later
# The worlds' sounds of play come from the build's data/.
add_dependencies(test_worlds_audio vx_content)
