# SPDX-License-Identifier: GPL-3.0-or-later
# Review sheet of the landscapes: every heightmap beside its colour map with
# the start, monster and symbol points marked, a low view over each world
# from its start, and the same place drawn by the game's own terrain.
# Reads what vx_content wrote below data/.
# A world drawn as its level draws it, shared by the review programs below.
add_library(vx_landscape_view STATIC ${CMAKE_CURRENT_LIST_DIR}/review/world_view.cpp)
target_link_libraries(vx_landscape_view PUBLIC vx_worlds vx_scene vx_gen_landscape)
add_executable(vx_landscape_review ${CMAKE_CURRENT_LIST_DIR}/review/landscape_review.cpp)
# OSMesa first, so the game's terrain draws into the offscreen context.
target_link_libraries(vx_landscape_review PRIVATE PkgConfig::OSMESA vx_landscape_view vx_platform_headless)
add_custom_target(review_landscape
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/review
  COMMAND vx_landscape_review data ${CMAKE_BINARY_DIR}/review/landscape.png
  DEPENDS vx_landscape_review vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Drawing the landscape review sheet")
# Review of the monsters in their worlds: each kind drawn by its game class
# on the game's terrain with fog and layer, at 15, 35 and 60 units, with the
# pixels it changes and its contrast printed per monster point.
#   ninja review_monsters   ->   <build>/review/monsters.png
add_executable(vx_monster_review ${CMAKE_CURRENT_LIST_DIR}/review/monster_review.cpp)
target_link_libraries(vx_monster_review PRIVATE PkgConfig::OSMESA vx_landscape_view vx_actors vx_platform_headless)
add_custom_target(review_monsters
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/review
  # data/ relative to the working folder, as the game names it: an absolute
  # path below a dotted folder would have no picture extension.
  COMMAND vx_monster_review data ${CMAKE_BINARY_DIR}/review/monsters.png
  DEPENDS vx_monster_review vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Drawing the monsters in their worlds")
# Review of the marked trails through the play camera:
#   ninja review_trails   ->   <build>/review/trails/*.png
add_executable(vx_trail_review ${CMAKE_CURRENT_LIST_DIR}/review/trail_review.cpp)
target_link_libraries(vx_trail_review PRIVATE PkgConfig::OSMESA vx_landscape_view vx_platform_headless)
add_custom_target(review_trails
  COMMAND vx_trail_review data ${CMAKE_BINARY_DIR}/review/trails
  DEPENDS vx_trail_review vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Drawing the trails through the play camera")
