# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the Debian changelog of the packages from NEWS: each entry
# "Vorthanix VERSION (YYYY-MM-DD)" with its indented lines becomes an entry
# of the changelog, signed by the maintainer at 00:00 UTC of its day.
# Writes OUT and OUT.gz (compressed without name or time stamp).
# Usage: cmake -DNEWS=file -DCONTACT="Name <address>" -DOUT=file -P debian_changelog.cmake
file(STRINGS ${NEWS} lines)
set(text "")
set(open FALSE)
macro(close_entry)
  if(open)
    execute_process(COMMAND date -u -R -d "${date} 00:00:00" OUTPUT_VARIABLE stamp
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND text "\n -- ${CONTACT}  ${stamp}\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^Vorthanix ([0-9.]+) \\(([0-9-]+)\\)$")
    close_entry()
    if(open)
      string(APPEND text "\n")
    endif()
    set(date ${CMAKE_MATCH_2})
    string(APPEND text "vorthanix (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    set(open TRUE)
  elseif(line MATCHES "^  " AND open)
    string(APPEND text "${line}\n")
  endif()
endforeach()
close_entry()
file(WRITE ${OUT} "${text}")
execute_process(COMMAND gzip -9nc ${OUT} OUTPUT_FILE ${OUT}.gz COMMAND_ERROR_IS_FATAL ANY)
