# SPDX-License-Identifier: GPL-3.0-or-later
# Review of the models: a sheet of every model in every animation range, drawn
# by the game's own model loader and animation from the generated data/, and
# close-ups from the generator's meshes.
#   ninja review_models   ->   <build>/review/models_sheet.png, models_sheet_game_view.png,
#                              models_sheet_closeups.png, models_sheet_far.png
file(GLOB vx_models_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/review/*.cpp)
add_executable(vx_models_review ${vx_models_sources})
# OSMesa first, so every gl* call goes to the offscreen context.
target_link_libraries(vx_models_review PRIVATE PkgConfig::OSMESA vx_gen_models vx_models vx_platform_headless PkgConfig::GLU)
add_custom_target(review_models
  COMMAND vx_models_review ${CMAKE_BINARY_DIR}/review/models_sheet.png
  DEPENDS vx_models_review vx_content
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Rendering the model sheet")
