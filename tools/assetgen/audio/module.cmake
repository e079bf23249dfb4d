# SPDX-License-Identifier: GPL-3.0-or-later
# review_audio: a spectrogram of every generated sound, drawn by sox into
# <build>/review/audio/ (music also gets a 0-3 kHz close-up where the notes show).
find_program(VX_SOX sox)
if(VX_SOX)
  set(review_audio_dir ${CMAKE_BINARY_DIR}/review/audio)
  set(review_audio_pngs)
  foreach(entry music/theme music/INTRO music/FG2 music/FG3 music/loading music/credits
                sounds/click sounds/DEATH01 sounds/hit sounds/refuse sounds/strike_rock
                sounds/strike_ripper sounds/strike_storm sounds/strike_phoenix sounds/ambient/ICE sounds/ambient/WIND1 sounds/ambient/FIRE)
    get_filename_component(name ${entry} NAME)
    set(wav ${VX_DATA_ROOT}/data/${entry}.wav)
    set(png ${review_audio_dir}/${name}.png)
    set(commands COMMAND ${VX_SOX} ${wav} -n remix - spectrogram -x 1400 -Y 500 -z 90 -t ${name} -o ${png})
    set(outputs ${png})
    if(entry MATCHES "^music/")
      set(low ${review_audio_dir}/${name}-notes.png)
      list(APPEND commands COMMAND ${VX_SOX} ${wav} -n remix - rate 6000 spectrogram -x 1400 -Y 500 -z 80
           -t "${name} 0-3 kHz" -o ${low})
      list(APPEND outputs ${low})
    endif()
    add_custom_command(OUTPUT ${outputs}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${review_audio_dir}
                       ${commands}
                       DEPENDS ${VX_DATA_ROOT}/data/.generated
                       COMMENT "Spectrogram of ${entry}.wav")
    list(APPEND review_audio_pngs ${outputs})
  endforeach()
  add_custom_target(review_audio DEPENDS ${review_audio_pngs})
  add_dependencies(review_audio vx_content)
endif()
