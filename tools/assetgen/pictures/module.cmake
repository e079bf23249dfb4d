# SPDX-License-Identifier: GPL-3.0-or-later
# Review of the generated pictures: a labelled contact sheet of every picture
# and heightmap, the glyph atlas enlarged, and the front-end screens put
# together from the generated files, all in <build>/review/.
add_executable(vx_screen_preview EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/review/screen_preview.cpp)
target_link_libraries(vx_screen_preview PRIVATE vx_genkit)
add_custom_target(review_contact_sheet
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/review
  COMMAND vx_screen_preview ${VX_DATA_ROOT}/data ${CMAKE_BINARY_DIR}/review
  COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${VX_DATA_ROOT}/data -DRESOURCE_DIR=${CMAKE_BINARY_DIR}/generated/resources
          -DREVIEW_DIR=${CMAKE_BINARY_DIR}/review -DLABEL_FONT=${VX_FONT_DIR}/DejaVuSans.ttf -P ${CMAKE_CURRENT_LIST_DIR}/contact_sheet.cmake
  DEPENDS vx_content vx_resources_gen vx_screen_preview
  COMMENT "Writing the contact sheet and screen previews into review/"
  VERBATIM)
