# SPDX-License-Identifier: GPL-3.0-or-later
# Hardening: the compiler and linker flags Debian builds its packages with
# (dpkg-buildflags with every hardening feature: stack protector, fortified
# functions, format checks, read-only relocations bound at start), for the
# game and everything built with it. Optimisation and debug flags stay the
# build type's; the build-path mapping stays ours (CMakeLists.txt).
# Off under the sanitizers, which bring checks of their own.
option(VX_HARDEN "Build with Debian's hardening flags" ON)
if(NOT VX_HARDEN OR VX_SANITIZE)
  return()
endif()

find_program(VX_DPKG_BUILDFLAGS dpkg-buildflags)
if(VX_DPKG_BUILDFLAGS)
  set(vx_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
  if(vx_options STREQUAL "")
    set(vx_options hardening=+all)
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=${vx_options}
                            ${VX_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE vx_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(vx_${kind} UNIX_COMMAND "${vx_${kind}}")
    list(FILTER vx_${kind} EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
  endforeach()
else()
  # Not a Debian system: the same set, as dpkg-buildflags gives it on Debian 12.
  set(vx_CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(vx_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
  set(vx_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()

# Fortified functions need optimisation: a build without it leaves them out.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(FILTER vx_CPPFLAGS EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
endif()
add_compile_options(${vx_CPPFLAGS} ${vx_CXXFLAGS})
add_link_options(${vx_LDFLAGS})
message(STATUS "Hardening: ${vx_CPPFLAGS} ${vx_CXXFLAGS} ${vx_LDFLAGS}")
