# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL backend's input devices, tested under a virtual display that the
# script starts for them.
if(TARGET vx_platform_sdl)
  target_link_libraries(test_input PRIVATE vx_platform_sdl)
  add_test(NAME input.sdl_devices
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/sdl_input.sh $<TARGET_FILE:test_input>)
  set_tests_properties(input.sdl_devices PROPERTIES LABELS input TIMEOUT 120)
endif()
