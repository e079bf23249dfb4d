// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's entry point (web_main.cpp), for programs built on it (the
// measuring build of bench/web/web_measure.cpp).
#pragma once

class Game;

// The game the page runs: null before Launch and after the game has ended.
Game* runningWebGame();
