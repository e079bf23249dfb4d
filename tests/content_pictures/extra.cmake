# The tests run the pictures group of the content generator themselves, to
# compare a fresh run with what the build wrote.
file(GLOB picture_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/assetgen/pictures/*.cpp)
target_sources(test_content_pictures PRIVATE ${picture_sources})
# The glyph atlas is also checked through the game's own font.
target_link_libraries(test_content_pictures PRIVATE vx_assets)
