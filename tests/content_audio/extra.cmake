# SPDX-License-Identifier: GPL-3.0-or-later
# The determinism check runs the sound group of the generator itself.
target_link_libraries(test_content_audio PRIVATE vx_gen_audio)
# The water world's mix for the capture script (scripts/water-mix-capture.sh);
# built only when asked, as it plays in real time.
add_executable(vx_water_mix EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/content_audio/capture/water_mix.cpp)
target_link_libraries(vx_water_mix PRIVATE vx_audio vx_actors vx_platform_headless)
