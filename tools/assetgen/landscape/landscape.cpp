// SPDX-License-Identifier: GPL-3.0-or-later
#include "landscape/landscape.h"

#include <algorithm>
#include <cstdio>

#include "kit/image_writer.h"
#include "landscape/colour_map.h"
#include "landscape/relief.h"
#include "landscape/terrain_probe.h"
#include "landscape/tile_maps.h"
#include "landscape/world_plan.h"

namespace gen {

namespace {

constexpr int kColourMapSize = 512;
constexpr int kTileSize = 256;
constexpr float kRipperRadius = 3.5f;  // a ripper stands this far above the ground
constexpr float kRipperBack = 1.5f;    // its back rises at least this far above its middle
// The camera in play: 35 units from the wizard at a pitch of 30 degrees.
constexpr float kPlayCameraDistance = 35.0f;
constexpr float kPlayCameraPitch = 30.0f;
constexpr float kMaxBlockedViews = 0.12f;  // in any one area of the map

bool fail(const std::string& world, const char* what) {
    std::fprintf(stderr, "landscape %s: %s\n", world.c_str(), what);
    return false;
}

// The play camera cast over the walkable ground, area by area (16 x 16
// cells): the largest share of views in one area that the ground blocks.
float worstBlockedArea(const TerrainProbe& probe, const std::vector<std::uint8_t>& region) {
    const int area = 16, w = probe.gridWidth(), d = probe.gridDepth();
    float worst = 0.0f;
    for (int az = 0; az < d; az += area)
        for (int ax = 0; ax < w; ax += area) {
            std::vector<std::uint8_t> part(region.size(), 0);
            int cells = 0;
            for (int z = az; z < std::min(d, az + area); ++z)
                for (int x = ax; x < std::min(w, ax + area); ++x) {
                    const std::size_t i = static_cast<std::size_t>(z) * w + x;
                    part[i] = region[i];
                    cells += region[i] ? 1 : 0;
                }
            if (cells < area * area / 8) continue;
            worst = std::max(worst, probe.blockedViews(part, kPlayCameraDistance, kPlayCameraPitch, 8, 2));
        }
    return worst;
}

// The cells of `region` on the relief's ways and open places.
std::vector<std::uint8_t> onTheWays(const Relief& relief, std::vector<std::uint8_t> region) {
    const int w = relief.height.width();
    for (std::size_t i = 0; i < region.size(); ++i) {
        const float x = static_cast<float>(i % w), z = static_cast<float>(i / w);
        bool on = false;
        for (const auto& s : relief.ways) on = on || s.distance(x, z) <= s.radius;
        for (const auto& s : relief.places) on = on || s.distance(x, z) <= s.radius;
        region[i] = on ? region[i] : 0;
    }
    return region;
}

// Proves what the level needs of the ground before the files are written, so a
// change of shape that strands a monster or a symbol stops the build.
bool checkWalkable(const WorldPlan& plan, const Relief& relief) {
    const TerrainProbe probe(relief.height, plan.scaleX, plan.scaleY, plan.scaleZ);
    const auto region = probe.reachableFrom(plan.start.x, plan.start.z);
    if (region.empty()) return fail(plan.name, "the wizard's start is too steep");
    for (const auto& m : plan.monsters)
        if (!probe.reachable(region, m.x, m.z)) return fail(plan.name, "a monster cannot be reached from the start");
    for (const auto& s : plan.symbols)
        if (!probe.reachable(region, s.x, s.z)) return fail(plan.name, "a symbol cannot be reached from the start");
    if (plan.kind != WorldKind::Town) {
        int steep = 0;
        for (int z = 1; z < probe.gridDepth() - 1; ++z)
            for (int x = 1; x < probe.gridWidth() - 1; ++x) steep += probe.walkableCell(x, z) ? 0 : 1;
        if (steep == 0) return fail(plan.name, "no rock to walk around");
    }
    // Walls must neither hide the wizard from the play camera nor fill its view
    // (in the town: on its plaza, roads and pads, which run between the buildings).
    {
        const float worst = worstBlockedArea(probe, plan.kind == WorldKind::Town ? onTheWays(relief, region) : region);
        std::printf("landscape %s: at most %.0f %% of play views blocked in one area\n", plan.name.c_str(),
                    100.0f * worst);
        if (worst > kMaxBlockedViews)
            return fail(plan.name, "walls hide the wizard or fill the view of the play camera too often");
    }
    if (plan.kind == WorldKind::Water)
        for (const auto& m : plan.monsters) {
            const float middle = probe.heightAt(m.x, m.z) + kRipperRadius, surface = plan.layerLevel * plan.scaleY;
            if (middle >= surface) return fail(plan.name, "a ripper stands above the water");
            if (middle + kRipperBack < surface)
                return fail(plan.name, "a ripper lies too deep for its back to break the surface");
        }
    return true;
}

bool writeWorld(const std::string& dataDir, const WorldPlan& plan) {
    const std::string dir = dataDir + "/maps/" + plan.name;
    if (!makeDirs(dir)) return fail(plan.name, "cannot create the folder");
    const Relief relief = sculptRelief(plan);
    if (!checkWalkable(plan, relief)) return false;
    if (!writeFile(dir + "/heightmap.bmp", encodeBmp24(relief.height.toImage())))
        return fail(plan.name, "cannot write heightmap.bmp");
    if (!writeFile(dir + "/texture.tga", encodeTga24(paintColourMap(plan, relief, kColourMapSize))))
        return fail(plan.name, "cannot write texture.tga");
    return true;
}

}  // namespace

bool generateLandscapes(const std::string& dataDir) {
    for (const auto& plan : worldPlans())
        if (!writeWorld(dataDir, plan)) return false;
    if (!makeDirs(dataDir + "/textures")) return fail("layers", "cannot create data/textures");
    struct Tile {
        std::string path;
        RgbImage (*paint)(int);
    };
    const Tile tiles[] = {{dataDir + "/maps/rock.tga", paintRockDetail},
                          {dataDir + "/maps/sand.tga", paintSandDetail},
                          {dataDir + "/textures/water.tga", paintWaterLayer},
                          {dataDir + "/textures/fire.tga", paintFireLayer}};
    for (const auto& t : tiles)
        if (!writeFile(t.path, encodeTga24(t.paint(kTileSize))))
            return fail("tiles", ("cannot write " + t.path).c_str());
    return true;
}

}  // namespace gen
