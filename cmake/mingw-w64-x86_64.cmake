# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building the Windows game with MinGW-w64 (Debian's g++-mingw-w64-x86-64).
# The -posix compilers provide std::thread and std::mutex; everything is
# linked statically, so vorthanix.exe needs no runtime DLLs of the compiler.
# Usage: cmake -S . -B build-win -G Ninja \
#          -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVX_HOST_BUILD=build
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Cross-built test programs run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
