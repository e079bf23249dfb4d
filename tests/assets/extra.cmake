# SPDX-License-Identifier: GPL-3.0-or-later
# The generated-models test reads data/models: build the content first.
if(TARGET vx_content)
  add_dependencies(test_assets vx_content)
endif()
