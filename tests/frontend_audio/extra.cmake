# SPDX-License-Identifier: GPL-3.0-or-later
# The front end's sound, heard through the audio tests' wave-output fixture.
target_sources(test_frontend_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/audio/audio_test.cpp)
target_include_directories(test_frontend_audio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/audio)
