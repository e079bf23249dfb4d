# The front-end tests build the Menu from the generated pictures, sounds and credits.
add_dependencies(test_frontend vx_content)
