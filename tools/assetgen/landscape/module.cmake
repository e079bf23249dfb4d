# Review sheet of the landscapes: every heightmap beside its colour map with
# the start, monster and symbol points marked, a low view over each world
# from its start, and the same place drawn by the game's own terrain.
# Reads what vx_content wrote below data/.
file(GLOB landscape_review_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(vx_landscape_review ${CMAKE_CURRENT_LIST_DIR}/review/landscape_review.cpp ${landscape_review_sources})
# OSMesa first, so the game's terrain draws into the offscreen context.
target_link_libraries(vx_landscape_review PRIVATE PkgConfig::OSMESA vx_scene vx_platform_headless vx_genkit)
add_custom_target(review_landscape
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/review
  COMMAND vx_landscape_review data ${CMAKE_BINARY_DIR}/review/landscape.png
  DEPENDS vx_landscape_review vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Drawing the landscape review sheet")
