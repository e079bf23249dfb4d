# SPDX-License-Identifier: GPL-3.0-or-later
# The key tables of the web backend are plain C++: built here on the desktop.
target_sources(test_platform_web PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/web/web_keys.cpp)
