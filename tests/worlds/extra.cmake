# The worlds' tests build the generated worlds.
add_dependencies(test_worlds vx_content)
