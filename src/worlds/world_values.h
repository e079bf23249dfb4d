// SPDX-License-Identifier: GPL-3.0-or-later
// The numbers that make each of the five worlds: files, terrain scale, fog,
// where the wizard starts and which way it looks, how the opening flight
// begins, where the monsters stand and the town's symbols float. The levels
// build their worlds from this table and the content generator shapes the
// heightmaps around the same points, so a generated map always has walkable
// ground where a level puts something. Plain constants only: the generator
// includes this header without linking any of the game.
#pragma once

namespace worlds {

// A point on the ground plane in world units; its height is the terrain's.
struct WorldSpot {
    float x;
    float z;
};

struct WorldValues {
    const char* folder;  // below data/maps/
    const char* heightmap;
    const char* baseTexture;
    const char* detailTexture;
    float scaleX, scaleY, scaleZ;
    float fog[3];  // red, green, blue; the fourth component is 1
    float viewDistance;
    WorldSpot start;
    float heading;  // the wizard's, degrees
    float cameraYaw, cameraPitch, cameraDistance;
    const WorldSpot* monsters;  // in creation order; the boss is the last
    int monsterCount;
    int bossIndex;             // -1 for a world without a boss
    const WorldSpot* symbols;  // town only: earth, wind, water, fire
    int symbolCount;
    float layerHeight;  // world height of the lava or water layer; -1 for none
};

inline constexpr WorldSpot TOWN_SYMBOLS[] = {{246, 214}, {326, 234}, {306, 330}, {190, 298}};
inline constexpr WorldSpot EARTH_MONSTERS[] = {{310, 300}, {660, 220},  {880, 460}, {940, 160}, {1040, 140},
                                               {320, 630}, {410, 1020}, {610, 860}, {680, 680}, {930, 1080}};
inline constexpr WorldSpot WATER_MONSTERS[] = {{380, 260},  {670, 190},  {1020, 400}, {850, 560}, {1120, 900},
                                               {770, 1130}, {390, 1090}, {180, 980},  {460, 590}};
inline constexpr WorldSpot WIND_MONSTERS[] = {{440, 380}, {680, 690}, {730, 490},   {950, 240},
                                              {970, 450}, {890, 730}, {1030, 1020}, {350, 630}};
inline constexpr WorldSpot FIRE_MONSTERS[] = {{390, 330}, {350, 610}, {450, 780},  {570, 640}, {630, 390},
                                              {870, 440}, {830, 210}, {1110, 390}, {630, 910}, {980, 1090}};

// The element worlds share their scale and view distance.
inline constexpr float ELEMENT_VIEW_DISTANCE = 300.0f;
inline constexpr float TOWN_VIEW_DISTANCE = 150.0f;

inline constexpr WorldValues TOWN_WORLD = {"town",
                                           "data/maps/town/heightmap.bmp",
                                           "data/maps/town/texture.tga",
                                           "data/maps/rock.tga",
                                           4.0f,
                                           0.5f,
                                           4.0f,
                                           {0.7f, 0.79f, 0.7f},
                                           TOWN_VIEW_DISTANCE,
                                           // The town's start stands at height 0 whatever the ground there.
                                           {268, 268},
                                           45.0f,
                                           225.0f,
                                           85.0f,
                                           1.1f * TOWN_VIEW_DISTANCE,
                                           nullptr,
                                           0,
                                           -1,
                                           TOWN_SYMBOLS,
                                           4,
                                           -1.0f};

inline constexpr WorldValues EARTH_WORLD = {"earth",
                                            "data/maps/earth/heightmap.bmp",
                                            "data/maps/earth/texture.tga",
                                            "data/maps/rock.tga",
                                            10.0f,
                                            0.3f,
                                            10.0f,
                                            {0.75f, 0.9f, 1.0f},
                                            ELEMENT_VIEW_DISTANCE,
                                            {250, 200},
                                            50.0f,
                                            35.0f,
                                            8.0f,
                                            ELEMENT_VIEW_DISTANCE,
                                            EARTH_MONSTERS,
                                            10,
                                            9,
                                            nullptr,
                                            0,
                                            -1.0f};

inline constexpr WorldValues WATER_WORLD = {"water",
                                            "data/maps/water/heightmap.bmp",
                                            "data/maps/water/texture.tga",
                                            "data/maps/rock.tga",
                                            10.0f,
                                            0.3f,
                                            10.0f,
                                            {0.3f, 0.3f, 0.95f},
                                            ELEMENT_VIEW_DISTANCE,
                                            {220, 200},
                                            60.0f,
                                            240.0f,
                                            83.0f,
                                            60.0f,
                                            WATER_MONSTERS,
                                            9,
                                            8,
                                            nullptr,
                                            0,
                                            30.0f};

inline constexpr WorldValues WIND_WORLD = {"wind",
                                           "data/maps/wind/heightmap.bmp",
                                           "data/maps/wind/texture.tga",
                                           "data/maps/sand.tga",
                                           10.0f,
                                           0.3f,
                                           10.0f,
                                           {0.93f, 0.68f, 0.52f},
                                           ELEMENT_VIEW_DISTANCE,
                                           {230, 230},
                                           50.0f,
                                           45.0f,
                                           80.0f,
                                           240.0f,
                                           WIND_MONSTERS,
                                           8,
                                           7,
                                           nullptr,
                                           0,
                                           -1.0f};

inline constexpr WorldValues FIRE_WORLD = {"fire",
                                           "data/maps/fire/heightmap.bmp",
                                           "data/maps/fire/texture.tga",
                                           "data/maps/rock.tga",
                                           10.0f,
                                           0.3f,
                                           10.0f,
                                           {1.0f, 0.9f, 0.75f},
                                           ELEMENT_VIEW_DISTANCE,
                                           {270, 250},
                                           50.0f,
                                           40.0f,
                                           3.0f,
                                           2200.0f,
                                           FIRE_MONSTERS,
                                           10,
                                           9,
                                           nullptr,
                                           0,
                                           30.0f};

// Indexed by the wizard's world number: 0 town, 1 earth, 2 water, 3 wind, 4 fire.
inline constexpr const WorldValues* WORLD_VALUES[] = {&TOWN_WORLD, &EARTH_WORLD, &WATER_WORLD, &WIND_WORLD,
                                                      &FIRE_WORLD};
inline constexpr int WORLD_COUNT = 5;

// Each list's count is its array's, and its boss its last monster.
static_assert(EARTH_WORLD.monsterCount == sizeof(EARTH_MONSTERS) / sizeof(WorldSpot), "earth monsters");
static_assert(WATER_WORLD.monsterCount == sizeof(WATER_MONSTERS) / sizeof(WorldSpot), "water monsters");
static_assert(WIND_WORLD.monsterCount == sizeof(WIND_MONSTERS) / sizeof(WorldSpot), "wind monsters");
static_assert(FIRE_WORLD.monsterCount == sizeof(FIRE_MONSTERS) / sizeof(WorldSpot), "fire monsters");
static_assert(EARTH_WORLD.bossIndex == EARTH_WORLD.monsterCount - 1 && WATER_WORLD.bossIndex == 8 &&
                  WIND_WORLD.bossIndex == 7 && FIRE_WORLD.bossIndex == 9,
              "the boss is the last monster");

}  // namespace worlds
