# The worlds' tests build the generated worlds.
add_dependencies(test_worlds vx_content)

# Review pictures of every world: build/review/worlds/*.png.
add_executable(vx_worlds_review ${CMAKE_CURRENT_SOURCE_DIR}/worlds/review/worlds_review.cpp)
target_link_libraries(vx_worlds_review PRIVATE PkgConfig::OSMESA vx_worlds vx_platform_headless vx_genkit)
add_custom_target(review_worlds
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf
          $<TARGET_FILE:vx_worlds_review> ${CMAKE_BINARY_DIR}/review/worlds
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  DEPENDS vx_worlds_review vx_content
  COMMENT "Drawing the worlds' review pictures")
