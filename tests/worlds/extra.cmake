# SPDX-License-Identifier: GPL-3.0-or-later
# The worlds' tests build the generated worlds and play them in the whole
# Game (vx_test_game); the review pictures and the long enter-and-leave run
# play them the same way. The trail tests walk the generator's own trail
# line.
target_link_libraries(test_worlds PRIVATE vx_gen_landscape)
add_dependencies(test_worlds vx_content)

# Review pictures of every world: build/review/worlds/*.png.
add_executable(vx_worlds_review ${CMAKE_CURRENT_SOURCE_DIR}/worlds/review/worlds_review.cpp)
target_link_libraries(vx_worlds_review PRIVATE PkgConfig::OSMESA vx_test_game vx_platform_headless vx_genkit)
add_custom_target(review_worlds
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf
          $<TARGET_FILE:vx_worlds_review> ${CMAKE_BINARY_DIR}/review/worlds
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  DEPENDS vx_worlds_review vx_content
  COMMENT "Drawing the worlds' review pictures")

# Every world entered and left again and again (scripts/level-cycles.sh).
add_executable(vx_level_cycles ${CMAKE_CURRENT_SOURCE_DIR}/worlds/cycles/level_cycles.cpp)
target_link_libraries(vx_level_cycles PRIVATE PkgConfig::OSMESA vx_test_game vx_platform_headless vx_test_memory)
add_dependencies(vx_level_cycles vx_content)

# Review pictures of the click markers, blows, boss marks and the frozen
# world's line: build/review/feedback/*.png.
add_executable(vx_feedback_review ${CMAKE_CURRENT_SOURCE_DIR}/worlds/review/feedback_review.cpp)
target_link_libraries(vx_feedback_review PRIVATE PkgConfig::OSMESA vx_test_game vx_platform_headless vx_genkit)
add_custom_target(review_feedback
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf
          $<TARGET_FILE:vx_feedback_review> ${CMAKE_BINARY_DIR}/review/feedback
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  DEPENDS vx_feedback_review vx_content
  COMMENT "Drawing the feedback review pictures")

# Review pictures of the water and fire trails: build/review/water_fire/*.png.
add_executable(vx_water_fire_review ${CMAKE_CURRENT_SOURCE_DIR}/worlds/review/water_fire_review.cpp)
target_link_libraries(vx_water_fire_review PRIVATE PkgConfig::OSMESA vx_test_game vx_platform_headless vx_gen_landscape)
add_custom_target(review_water_fire
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf
          $<TARGET_FILE:vx_water_fire_review> ${CMAKE_BINARY_DIR}/review/water_fire
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  DEPENDS vx_water_fire_review vx_content
  COMMENT "Drawing the water and fire trails' review pictures")
