#include "landscape/world_plan.h"

namespace gen {

namespace {

std::vector<WorldPlan> makePlans() {
    std::vector<WorldPlan> plans;

    WorldPlan town;
    town.kind = WorldKind::Town;
    town.name = "town";
    town.scaleX = 4.0f, town.scaleY = 0.5f, town.scaleZ = 4.0f;
    town.fog[0] = 0.7f, town.fog[1] = 0.79f, town.fog[2] = 0.7f;
    town.start = {268, 268};
    town.symbols = {{246, 214}, {326, 234}, {306, 330}, {190, 298}};
    plans.push_back(town);

    WorldPlan earth;
    earth.kind = WorldKind::Earth;
    earth.name = "earth";
    earth.scaleX = 10.0f, earth.scaleY = 0.3f, earth.scaleZ = 10.0f;
    earth.fog[0] = 0.75f, earth.fog[1] = 0.9f, earth.fog[2] = 1.0f;
    earth.start = {250, 200};
    earth.monsters = {{310, 300}, {660, 220}, {880, 460}, {940, 160}, {1040, 140},
                      {320, 630}, {410, 1020}, {610, 860}, {680, 680}, {930, 1080}};
    plans.push_back(earth);

    WorldPlan water = earth;
    water.kind = WorldKind::Water;
    water.name = "water";
    water.fog[0] = 0.3f, water.fog[1] = 0.3f, water.fog[2] = 0.95f;
    water.start = {220, 200};
    water.monsters = {{380, 260}, {670, 190}, {1020, 400}, {850, 560}, {1120, 900},
                      {770, 1130}, {390, 1090}, {180, 980}, {460, 590}};
    water.layerLevel = 100.0f;  // world height 30
    plans.push_back(water);

    WorldPlan wind = earth;
    wind.kind = WorldKind::Wind;
    wind.name = "wind";
    wind.fog[0] = 0.93f, wind.fog[1] = 0.68f, wind.fog[2] = 0.52f;
    wind.start = {230, 230};
    wind.monsters = {{440, 380}, {680, 690}, {730, 490}, {950, 240}, {970, 450}, {890, 730}, {1030, 1020}, {350, 630}};
    plans.push_back(wind);

    WorldPlan fire = earth;
    fire.kind = WorldKind::Fire;
    fire.name = "fire";
    fire.fog[0] = 1.0f, fire.fog[1] = 0.9f, fire.fog[2] = 0.75f;
    fire.start = {270, 250};
    fire.monsters = {{390, 330}, {350, 610}, {450, 780}, {570, 640}, {630, 390},
                     {870, 440}, {830, 210}, {1110, 390}, {630, 910}, {980, 1090}};
    fire.layerLevel = 100.0f;
    plans.push_back(fire);

    return plans;
}

}  // namespace

const std::vector<WorldPlan>& worldPlans() {
    static const std::vector<WorldPlan> plans = makePlans();
    return plans;
}

}  // namespace gen
