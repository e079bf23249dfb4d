# SPDX-License-Identifier: GPL-3.0-or-later
# The game for the browser, built with Emscripten (emcmake cmake; see
# scripts/build-web.sh). The dialog's pictures and the pictures of data/
# (drawn with FreeType) come from a Linux build of this tree (VX_HOST_BUILD,
# by default build/); the rest of data/ is made in the browser by the
# content generator built here (vx_assetgen_web).
set(VX_HOST_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH "Linux build of this tree that holds the content generator")
get_filename_component(VX_HOST_BUILD "${VX_HOST_BUILD}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
set(VX_HOST_RESGEN ${VX_HOST_BUILD}/tools/assetgen/vx_resgen)
set(VX_HOST_ASSETGEN ${VX_HOST_BUILD}/tools/assetgen/vx_assetgen)
if(NOT EXISTS ${VX_HOST_RESGEN} OR NOT EXISTS ${VX_HOST_ASSETGEN})
  message(FATAL_ERROR "The web build takes its pictures from a Linux build: build ${VX_HOST_BUILD} first "
                      "(scripts/setup.sh) or name another with -DVX_HOST_BUILD=")
endif()

# Exceptions carry the game's failure messages; every object and the link
# use Emscripten's exception support.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# GL, GLU and OpenAL are Emscripten's own (WebGL and Web Audio underneath).
add_library(vx_web_gl INTERFACE)
add_library(vx_web_openal INTERFACE)
target_link_libraries(vx_web_openal INTERFACE -lopenal)
add_library(OpenGL::GL ALIAS vx_web_gl)
add_library(PkgConfig::GLU ALIAS vx_web_gl)
add_library(PkgConfig::OPENAL ALIAS vx_web_openal)

set(VX_RESOURCES_CPP ${CMAKE_BINARY_DIR}/generated/resources_data.cpp)
add_custom_command(
  OUTPUT ${VX_RESOURCES_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/resources
  COMMAND ${VX_HOST_RESGEN} ${VX_RESOURCES_CPP} ${CMAKE_BINARY_DIR}/generated/resources
  DEPENDS ${VX_HOST_RESGEN}
  COMMENT "Generating dialog pictures and icon (host generator)")
add_custom_target(vx_resources_gen DEPENDS ${VX_RESOURCES_CPP})

# The pictures of data/, packed for the page (web/pack_content.py).
set(VX_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
set(VX_PICTURES_PACK ${CMAKE_BINARY_DIR}/site/pictures.pack.gz)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${VX_PICTURES_PACK}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VX_PICTURES_DIR}
  COMMAND ${VX_HOST_ASSETGEN} ${VX_PICTURES_DIR}/data pictures
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/web/pack_content.py ${VX_PICTURES_DIR} ${VX_PICTURES_PACK}
  DEPENDS ${VX_HOST_ASSETGEN} ${PROJECT_SOURCE_DIR}/web/pack_content.py
  COMMENT "Packing the pictures of data/ for the page")
add_custom_target(vx_content ALL DEPENDS ${VX_PICTURES_PACK})

# The game: everything lands in site/, the folder a static server serves.
set(VX_DATA_ROOT ${CMAKE_BINARY_DIR}/site)
add_subdirectory(src)
set(vx_web_link_options
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS,ccall -sEXPORTED_FUNCTIONS=_main,_vx_launch)
target_link_options(vorthanix PRIVATE ${vx_web_link_options})

# The same game with measuring hooks (bench/web/web_measure.cpp), built only on
# demand into measure/ beside the site (tests/web/measure.mjs uses it).
add_executable(vorthanix_measure EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/src/platform/web/web_main.cpp
               ${PROJECT_SOURCE_DIR}/bench/web/web_measure.cpp ${PROJECT_SOURCE_DIR}/bench/support/fight_staging.cpp)
target_include_directories(vorthanix_measure PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(vorthanix_measure PRIVATE vorthanix_game vx_platform_web)
string(REPLACE "_main,_vx_launch" "_main,_vx_launch,_vx_stage_fight,_vx_keep_everyone_alive" vx_measure_link_options
       "${vx_web_link_options}")
target_link_options(vorthanix_measure PRIVATE ${vx_measure_link_options})
set_target_properties(vorthanix_measure PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/measure
                      OUTPUT_NAME vorthanix)

# The content generator for the browser: the groups without FreeType.
set(gen ${PROJECT_SOURCE_DIR}/tools/assetgen)
file(GLOB web_kit CONFIGURE_DEPENDS ${gen}/kit/*.cpp)
list(REMOVE_ITEM web_kit ${gen}/kit/freetype_face.cpp ${gen}/kit/text_renderer.cpp ${gen}/kit/png_writer.cpp)
file(GLOB web_gen CONFIGURE_DEPENDS ${gen}/landscape/*.cpp ${gen}/models/*.cpp ${gen}/audio/*.cpp)
list(REMOVE_ITEM web_gen ${gen}/models/model_closeups.cpp)
add_executable(vx_assetgen_web ${gen}/browser_main.cpp ${web_kit} ${web_gen})
target_include_directories(vx_assetgen_web PRIVATE ${gen} ${PROJECT_SOURCE_DIR}/src)
target_link_options(vx_assetgen_web PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                    -sENVIRONMENT=worker -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
                    -sEXPORTED_RUNTIME_METHODS=FS,callMain)
set_target_properties(vx_assetgen_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_DATA_ROOT})

# The page and its scripts.
foreach(page index.html page.js gen-worker.js)
  configure_file(${PROJECT_SOURCE_DIR}/web/${page} ${VX_DATA_ROOT}/${page} COPYONLY)
endforeach()
