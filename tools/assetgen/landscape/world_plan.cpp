// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/world_plan.h"

#include "worlds/world_values.h"

namespace gen {

namespace {

// A count of zero gives an empty list and never reads `spots`.
std::vector<WorldPoint> points(const worlds::WorldSpot* spots, int count) {
    std::vector<WorldPoint> out;
    for (int i = 0; i < count; ++i) out.push_back({spots[i].x, spots[i].z});
    return out;
}

// Every number comes from the levels' own world table.
WorldPlan planOf(WorldKind kind, const worlds::WorldValues& values) {
    WorldPlan plan;
    plan.kind = kind;
    plan.name = values.folder;
    plan.scaleX = values.scaleX, plan.scaleY = values.scaleY, plan.scaleZ = values.scaleZ;
    for (int i = 0; i < 3; ++i) plan.fog[i] = values.fog[i];
    plan.start = {values.start.x, values.start.z};
    // Table order must survive here: the trail code picks monsters by index, up to 8 for fire, and
    // takes the last as the boss.
    plan.monsters = points(values.monsters, values.monsterCount);
    plan.symbols = points(values.symbols, values.symbolCount);
    // Dividing by scaleY turns a world height into a heightmap level, so 30 at a scale of 0.5
    // gives 60. Any negative height becomes exactly -1, while zero still counts as a layer.
    plan.layerLevel = values.layerHeight < 0.0f ? -1.0f : values.layerHeight / values.scaleY;
    return plan;
}

std::vector<WorldPlan> makePlans() {
    return {planOf(WorldKind::Town, worlds::TOWN_WORLD), planOf(WorldKind::Earth, worlds::EARTH_WORLD),
            planOf(WorldKind::Water, worlds::WATER_WORLD), planOf(WorldKind::Wind, worlds::WIND_WORLD),
            planOf(WorldKind::Fire, worlds::FIRE_WORLD)};
}

}  // namespace

const std::vector<WorldPlan>& worldPlans() {
    // Built on the first call and then shared, so references to it stay valid between calls.
    static const std::vector<WorldPlan> plans = makePlans();
    return plans;
}

}  // namespace gen
