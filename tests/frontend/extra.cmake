# SPDX-License-Identifier: GPL-3.0-or-later
# The front-end tests build the Menu from the generated pictures, sounds and credits.
add_dependencies(test_frontend vx_content)

# Review of the front end: every screen drawn by the game's own Menu.
#   ninja review_frontend   ->   <build>/review/frontend/*.png
add_executable(vx_frontend_review EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/frontend/review/frontend_review.cpp)
# OSMesa first, so every gl* call goes to the offscreen context.
target_link_libraries(vx_frontend_review PRIVATE PkgConfig::OSMESA vx_frontend vx_genkit vx_platform_headless)
add_custom_target(review_frontend
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf
          $<TARGET_FILE:vx_frontend_review> ${CMAKE_BINARY_DIR}/review/frontend
  DEPENDS vx_frontend_review vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Drawing the front-end screens into review/frontend/"
  VERBATIM)
