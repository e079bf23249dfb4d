# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows game, cross-built with MinGW-w64 (see mingw-w64-x86_64.cmake).
# The content generator is a host program: a Linux build of this source tree
# (VX_HOST_BUILD, by default build/ next to the sources) writes the dialog's
# pictures, the icon and data/, which this build takes over.
set(VX_HOST_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH "Linux build of this tree that holds the content generator")
get_filename_component(VX_HOST_BUILD "${VX_HOST_BUILD}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
set(VX_HOST_RESGEN ${VX_HOST_BUILD}/tools/assetgen/vx_resgen)
if(NOT EXISTS ${VX_HOST_RESGEN} OR NOT EXISTS ${VX_HOST_BUILD}/data/.generated)
  message(FATAL_ERROR "The Windows build takes its content from a Linux build: build ${VX_HOST_BUILD} first "
                      "(scripts/setup.sh) or name another with -DVX_HOST_BUILD=")
endif()

enable_language(RC)
add_compile_options(-Wall -Wextra)
# GL/gl.h and GL/glu.h would pull in windows.h for these; with them defined, the
# game's code compiles against GL without seeing the Win32 headers.
add_compile_definitions(WINAPI=__stdcall CALLBACK=__stdcall APIENTRY=WINAPI WINGDIAPI=DECLSPEC_IMPORT
                        "DECLSPEC_IMPORT=__declspec(dllimport)" WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601
                        _USE_MATH_DEFINES)

# GL and GLU come from the system's DLLs; the game's CMake names GLU by its
# Linux package.
add_library(vx_wingl INTERFACE)
target_link_libraries(vx_wingl INTERFACE glu32 opengl32)
add_library(PkgConfig::GLU ALIAS vx_wingl)

# The program's resources, as on Linux (byte arrays for the common code),
# and as files for windres.
set(VX_RESOURCES_DIR ${CMAKE_BINARY_DIR}/generated/resources)
set(VX_RESOURCES_CPP ${CMAKE_BINARY_DIR}/generated/resources_data.cpp)
add_custom_command(
  OUTPUT ${VX_RESOURCES_CPP} ${VX_RESOURCES_DIR}/background.bmp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_RESOURCES_DIR}
  COMMAND ${VX_HOST_RESGEN} ${VX_RESOURCES_CPP} ${VX_RESOURCES_DIR}
  DEPENDS ${VX_HOST_RESGEN}
  COMMENT "Generating dialog pictures and icon (host generator)")
add_custom_target(vx_resources_gen DEPENDS ${VX_RESOURCES_CPP})
set(VX_WIN32_RC ${CMAKE_BINARY_DIR}/generated/vorthanix.rc)
configure_file(${PROJECT_SOURCE_DIR}/src/platform/win32/vorthanix.rc.in ${VX_WIN32_RC} @ONLY)
set_source_files_properties(${VX_WIN32_RC} PROPERTIES OBJECT_DEPENDS ${VX_RESOURCES_DIR}/background.bmp)

# data/ next to the program, copied from the host build when it changes.
add_custom_command(
  OUTPUT ${VX_DATA_ROOT}/data/.generated
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_HOST_BUILD}/data ${VX_DATA_ROOT}/data
  DEPENDS ${VX_HOST_BUILD}/data/.generated
  COMMENT "Copying data/ from the host build")
add_custom_target(vx_content ALL DEPENDS ${VX_DATA_ROOT}/data/.generated)

add_subdirectory(src)

# The player's package: vorthanix.exe, data/, a read-me and the licences,
# in a .zip; the text files with Windows line ends.
install(TARGETS vorthanix RUNTIME DESTINATION .)
install(DIRECTORY ${VX_HOST_BUILD}/data DESTINATION . PATTERN ".generated" EXCLUDE)
foreach(text src/platform/win32/README-windows.txt:README.txt LICENSE:LICENSE.txt packaging/copyright:COPYRIGHT.txt)
  string(REPLACE ":" ";" text ${text})
  list(GET text 0 from)
  list(GET text 1 to)
  configure_file(${PROJECT_SOURCE_DIR}/${from} ${CMAKE_BINARY_DIR}/package/${to} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/package/${to} DESTINATION .)
endforeach()
# No link time stamp in the program: the same source gives the same bytes.
target_link_options(vorthanix PRIVATE -Wl,--no-insert-timestamp)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vorthanix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(VX_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME}.zip)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# Every file carries the time of the last commit (packaging/cpack_options.cmake.in).
configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack_options.cmake.in ${CMAKE_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_options.cmake)
include(CPack)

if(VX_TESTS)
  enable_testing()
  add_subdirectory(tests/win32)
endif()
