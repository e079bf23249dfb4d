# The landscape tests also run the landscape generator itself (twice, to
# compare the bytes), so they compile its sources.
file(GLOB content_landscape_gen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/assetgen/landscape/*.cpp)
target_sources(test_content_landscape PRIVATE ${content_landscape_gen_sources})
# The game's terrain and picture readers check the files as the game reads them.
target_link_libraries(test_content_landscape PRIVATE vx_scene)
