// SPDX-License-Identifier: GPL-3.0-or-later
// What the game's levels expect of each world's landscape: file folder, the
// terrain scale, the fog colour, and the points where the wizard starts, the
// monsters stand and the town's symbols float (world units), all taken from
// the levels' own table (src/worlds/world_values.h).
#pragma once

#include <string>
#include <vector>

namespace gen {

struct WorldPoint {
    float x = 0.0f;
    float z = 0.0f;
};

enum class WorldKind { Town, Earth, Water, Wind, Fire };

struct WorldPlan {
    WorldKind kind = WorldKind::Town;
    std::string name;  // folder below data/maps/
    float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
    float fog[3] = {0.0f, 0.0f, 0.0f};
    WorldPoint start;
    std::vector<WorldPoint> monsters;  // the last one is the boss
    std::vector<WorldPoint> symbols;   // town only: earth, wind, water, fire
    float layerLevel = -1.0f;          // heightmap level of the water or lava layer; -1 for none

    // Largest rise between neighbouring samples that the creatures still walk up.
    float walkableStep() const { return 1.1f * scaleX / scaleY; }
};

// The five worlds in the game's order: town, earth, water, wind, fire.
const std::vector<WorldPlan>& worldPlans();

}  // namespace gen
