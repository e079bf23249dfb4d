// SPDX-License-Identifier: GPL-3.0-or-later
// The two worlds whose low ground lies under a flat translucent layer: water
// (world 2: rippers among pools, an icy noise at random moments, an opening
// flight that pulls in a little from high above) and fire (world 4:
// phoenixes over a land of lava under a glowing layer, a crackle that loops,
// a flight that comes in fast from far away through the haze). They differ
// only in the numbers and files of their tables below, so one class builds
// both.
#pragma once

#include "worlds/level.h"

class Texture;

namespace worlds {

struct LayerWorldValues {
    const WorldValues* world;  // its layerHeight is the layer's
    const char* layerTexture;
    const char* ambientFile;
    // The ambient sound loops from the world's start; or, when not, sounds
    // twice in a row at random moments, noisePerSecond times a second of
    // play on average (never while paused).
    bool ambientLoops;
    float noisePerSecond;
    float flightSpeed;  // units a second the opening flight pulls in, down to a distance of 30
    enum Monsters { RIPPERS, PHOENIXES } monsters;
};

inline constexpr LayerWorldValues WATER_LAYER_WORLD = {
    &WATER_WORLD, "data/textures/water.tga", "data/sounds/ambient/ICE.wav", false, 0.2f,
    10.0f,        LayerWorldValues::RIPPERS};

inline constexpr LayerWorldValues FIRE_LAYER_WORLD = {
    &FIRE_WORLD, "data/textures/fire.tga",   "data/sounds/ambient/FIRE.wav", true, 0.0f,
    200.0f,      LayerWorldValues::PHOENIXES};

}  // namespace worlds

class LayerLevel : public Level {
public:
    // Boss and layer height from the table, which must outlive the level.
    explicit LayerLevel(const worlds::LayerWorldValues& values);
    ~LayerLevel() override;

    // The layer over the whole world.
    void drawExtras() override;
    // The ambient noise at random moments, for a world whose sound does not loop.
    void onTick() override;
    void onTrigger(Trigger* trigger) override;
    void loadWorld() override;
    void unloadWorld() override;

    const worlds::LayerWorldValues& layerValues;
    float layerHeight;
    Texture* layerTexture;  // owned; made by loadWorld
};
