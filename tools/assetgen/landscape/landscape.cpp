#include "landscape/landscape.h"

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

bool fail(const std::string& world, const char* what) {
    std::fprintf(stderr, "landscape %s: %s\n", world.c_str(), what);
    return false;
}

// Proves what the level needs of the ground before the files are written, so a
// change of shape that strands a monster or a symbol stops the build.
bool checkWalkable(const WorldPlan& plan, const HeightField& height) {
    const TerrainProbe probe(height, plan.scaleX, plan.scaleY, plan.scaleZ);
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
    if (plan.kind == WorldKind::Water)
        for (const auto& m : plan.monsters) {
            const float middle = probe.heightAt(m.x, m.z) + kRipperRadius, surface = plan.layerLevel * plan.scaleY;
            if (middle >= surface) return fail(plan.name, "a ripper stands above the water");
            if (middle + kRipperBack < surface) return fail(plan.name, "a ripper lies too deep for its back to break the surface");
        }
    return true;
}

bool writeWorld(const std::string& dataDir, const WorldPlan& plan) {
    const std::string dir = dataDir + "/maps/" + plan.name;
    if (!makeDirs(dir)) return fail(plan.name, "cannot create the folder");
    const Relief relief = sculptRelief(plan);
    if (!checkWalkable(plan, relief.height)) return false;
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
        if (!writeFile(t.path, encodeTga24(t.paint(kTileSize)))) return fail("tiles", ("cannot write " + t.path).c_str());
    return true;
}

}  // namespace gen
