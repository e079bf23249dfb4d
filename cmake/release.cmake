# SPDX-License-Identifier: GPL-3.0-or-later
# The release this tree builds: the version from VERSION, its date and its
# notes from the first entry of NEWS, which must name the same version.
#   NEWS entry:  "Vorthanix VERSION (YYYY-MM-DD)", a blank line, then lines
#                indented by two spaces, up to the next entry.
# Sets VX_RELEASE_DATE (YYYY-MM-DD), VX_RELEASE_EPOCH (that day, 00:00 UTC)
# and VX_RELEASE_NOTES (the entry's indented lines, one list item per line).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/NEWS)
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS vx_news)
list(GET vx_news 0 vx_heading)
if(NOT vx_heading MATCHES "^Vorthanix ([0-9.]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  message(FATAL_ERROR "NEWS must start with \"Vorthanix VERSION (YYYY-MM-DD)\", not \"${vx_heading}\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "NEWS starts with version ${CMAKE_MATCH_1}, VERSION says ${PROJECT_VERSION}")
endif()
set(VX_RELEASE_DATE ${CMAKE_MATCH_2})

set(VX_RELEASE_NOTES "")
list(REMOVE_AT vx_news 0)
foreach(line IN LISTS vx_news)
  if(line MATCHES "^Vorthanix ")
    break()  # the previous release
  endif()
  if(line MATCHES "^  ")
    list(APPEND VX_RELEASE_NOTES "${line}")
  endif()
endforeach()

find_program(VX_DATE date REQUIRED)
execute_process(COMMAND ${VX_DATE} -u -d "${VX_RELEASE_DATE} 00:00:00" +%s
                OUTPUT_VARIABLE VX_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
