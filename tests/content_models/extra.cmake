# The determinism check runs the models group of the generator itself.
file(GLOB content_models_gen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/assetgen/models/*.cpp)
target_sources(test_content_models PRIVATE ${content_models_gen_sources})
# ... and loads every model through the game's own loader.
target_link_libraries(test_content_models PRIVATE vx_assets)
