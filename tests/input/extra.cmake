# SPDX-License-Identifier: GPL-3.0-or-later
# The SDL backend's input devices, tested under a virtual display that the
# script starts for them.
if(TARGET vx_platform_sdl)
  target_link_libraries(test_input PRIVATE vx_platform_sdl)
  add_test(NAME input.sdl_devices
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/sdl_input.sh $<TARGET_FILE:test_input>)
  set_tests_properties(input.sdl_devices PROPERTIES LABELS input TIMEOUT 120)

  # The whole game played with a virtual controller through SDL's game
  # controller API, on a real window and GL context (no OSMesa).
  add_executable(test_gamepad_game ${CMAKE_CURRENT_SOURCE_DIR}/input/gamepad/gamepad_game_test.cpp)
  target_link_libraries(test_gamepad_game PRIVATE vx_entry vx_platform_sdl GTest::gtest_main)
  add_dependencies(test_gamepad_game vx_content)
  add_test(NAME input.gamepad_game
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/input/sdl_input.sh $<TARGET_FILE:test_gamepad_game> "GamepadGameTest.*"
           WORKING_DIRECTORY ${VX_DATA_ROOT})
  set_tests_properties(input.gamepad_game PROPERTIES LABELS input TIMEOUT 180
                       ENVIRONMENT "ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf")
endif()
