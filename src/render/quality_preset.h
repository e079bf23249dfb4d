// SPDX-License-Identifier: GPL-3.0-or-later
// How much the picture may give up for speed, one choice for the whole
// process: `full` draws every detail; `fast` draws distant monsters with
// their low-detail models, fades the ground's detail map out with distance
// and filters the ground's maps with the nearest mipmap level. The real
// game chooses at start (the command line, else fast on a software
// rasteriser); everything else (tests, benchmarks, tools) draws `full`
// unless it chooses otherwise.
//
// What it does not do: change what is already loaded. Terrain maps and
// models read the choice when they load, so it is made before a level is
// entered.
#pragma once

#include <string>

class QualityPreset {
public:
    enum Level { FULL, FAST };

    static Level current();
    static void choose(Level level);

    // "full" or "fast"; false for anything else (out untouched).
    static bool parse(const std::string& text, Level& out);
    static const char* name(Level level);
    // FAST when the GL renderer string names a software rasteriser
    // (llvmpipe, softpipe, SwiftShader, in any case), FULL otherwise and
    // for a null string.
    static Level forRenderer(const char* renderer);
    // The same for the driver of the current context (FULL without one).
    static Level forCurrentRenderer();

    // Beyond this distance from the eye (world units) a monster of the
    // fast picture is drawn with its low-detail model.
    static constexpr float kFarModelDistance = 33.0f;
    // Within this distance of the eye the fast picture draws the ground's
    // detail map; beyond it, the map's mean colour.
    static constexpr float kDetailDistance = 100.0f;
};
