# The determinism check runs the sound group of the generator itself.
file(GLOB content_audio_gen_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/assetgen/audio/*.cpp)
target_sources(test_content_audio PRIVATE ${content_audio_gen_sources})
