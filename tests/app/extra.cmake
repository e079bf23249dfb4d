# SPDX-License-Identifier: GPL-3.0-or-later
# The data folder tests build the installed layout in a scratch tree.
target_compile_definitions(test_app PRIVATE VX_INSTALL_GAMESDIR="${VX_INSTALL_GAMESDIR}"
                           VX_INSTALL_DATADIR="${VX_INSTALL_DATADIR}")
