# The determinism check runs the sound group of the generator itself.
target_link_libraries(test_content_audio PRIVATE vx_gen_audio)
