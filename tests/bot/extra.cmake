# SPDX-License-Identifier: GPL-3.0-or-later
# The whole play-through, four worlds, as a program of its own: too long for
# the default tests (scripts/bot-playthrough.sh runs it; scripts/damaged-data-bot.sh
# its first world only).
file(GLOB bot_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bot/bot.cpp)
set(new_player_sources ${CMAKE_CURRENT_SOURCE_DIR}/bot/new_player_bot.cpp ${CMAKE_CURRENT_SOURCE_DIR}/bot/frame_view.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bot/colour_census.cpp)
add_executable(vx_bot_playthrough ${bot_sources} ${CMAKE_CURRENT_SOURCE_DIR}/bot/playthrough/playthrough_main.cpp)
target_include_directories(vx_bot_playthrough PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# OSMesa first, so every gl* call goes to the offscreen context.
target_link_libraries(vx_bot_playthrough PRIVATE PkgConfig::OSMESA vx_entry vx_platform_headless)
add_dependencies(vx_bot_playthrough vx_content)
set_target_properties(vx_bot_playthrough PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_DATA_ROOT})

# The README's pictures of the title, the town and a fight, played by the bot,
# written below the build; copying them into the checkout's docs/ is a step
# of its own, taken by hand once they have been looked at:
#   ninja review_readme          ->   <build>/review/readme/title.png, town.png, fight.png
#   ninja copy_readme_pictures   ->   docs/title.png, docs/town.png, docs/fight.png
add_executable(vx_readme_pictures ${bot_sources} ${CMAKE_CURRENT_SOURCE_DIR}/bot/pictures/readme_pictures_main.cpp)
target_include_directories(vx_readme_pictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vx_readme_pictures PRIVATE PkgConfig::OSMESA vx_entry vx_platform_headless vx_genkit)
set(vx_readme_out ${CMAKE_BINARY_DIR}/review/readme)
add_custom_target(review_readme
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vx_readme_out}
  COMMAND ${CMAKE_COMMAND} -E env ALSOFT_CONF=${VX_TEST_DIR}/alsoft-null.conf $<TARGET_FILE:vx_readme_pictures>
          ${vx_readme_out}
  DEPENDS vx_readme_pictures vx_content
  WORKING_DIRECTORY ${VX_DATA_ROOT}
  COMMENT "Playing the game for the README's pictures")
add_custom_target(copy_readme_pictures
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_SOURCE_DIR}/docs
  COMMAND ${CMAKE_COMMAND} -E copy ${vx_readme_out}/title.png ${vx_readme_out}/town.png ${vx_readme_out}/fight.png
          ${PROJECT_SOURCE_DIR}/docs
  COMMENT "Copying the README's pictures from review/readme/ into docs/")

# The new player's bot, which sees only the frames, through the worlds:
# scripts/new-player-bot.sh runs it.
add_executable(vx_new_player_bot ${new_player_sources} ${CMAKE_CURRENT_SOURCE_DIR}/bot/newplayer/new_player_main.cpp)
target_include_directories(vx_new_player_bot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vx_new_player_bot PRIVATE PkgConfig::OSMESA vx_entry vx_platform_headless vx_genkit)
add_dependencies(vx_new_player_bot vx_content)
set_target_properties(vx_new_player_bot PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VX_DATA_ROOT})
