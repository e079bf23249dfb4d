# SPDX-License-Identifier: GPL-3.0-or-later
# The worlds' sounds of play, heard through the audio tests' wave-output
# fixture; the generated sounds come from the build's data/.
target_sources(test_worlds_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/audio/audio_test.cpp)
target_include_directories(test_worlds_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/audio)
add_dependencies(test_worlds_audio vx_content)
