// SPDX-License-Identifier: GPL-3.0-or-later
// The path search's outcomes on every world's generated terrain, held
// against checksums recorded from the search as it first stood: the list it
// leaves (every node's spot, in order), whether it gave up, and which grid
// spots it evaluated, visited and found blocked. A faster search must leave
// exactly the same; any change to what the search does shows up here.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "actors/path_node.h"
#include "earth_scene.h"
#include "scene/node.h"
#include "support/gl_test.h"
#include "walker.h"
#include "worlds/world_values.h"

using actorstest::Walker;

namespace {

// FNV-1a over 32-bit words.
struct Checksum {
    std::uint64_t value = 1469598103934665603ull;
    void add(std::uint32_t word) {
        for (int k = 0; k < 4; ++k) {
            value ^= (word >> (8 * k)) & 0xffu;
            value *= 1099511628211ull;
        }
    }
    void add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(bits);
    }
};

// Deterministic numbers in [0, 1) for the start and goal table.
struct Lcg {
    std::uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

struct Kind {
    const char* name;
    float radius, searchRange;
    int kindFlags;
};

// Every creature's grid; the last walks as a kind that other creatures
// stand in the way of, so the clearance test has something to find.
const Kind KINDS[] = {
    {"wizard", 3.5f, 200.0f, KIND_CREATURE + KIND_WIZARD},
    {"rock monster", 6.0f, 150.0f, KIND_CREATURE + KIND_ENEMY + KIND_ROCK_MONSTER},
    {"phoenix", 5.0f, 150.0f, KIND_CREATURE + KIND_ENEMY + KIND_PHOENIX},
    {"ripper", 3.5f, 100.0f, KIND_CREATURE + KIND_ENEMY + KIND_RIPPER},
    {"sand storm", 3.5f, 170.0f, KIND_CREATURE + KIND_ENEMY + KIND_SAND_STORM},
    {"blockable", 4.0f, 120.0f, KIND_ENEMY},
};
constexpr int KIND_COUNT = sizeof(KINDS) / sizeof(KINDS[0]);

// What one plan leaves: the result, the list, and the grid's flags.
void record(Checksum& sum, Creature& c, bool found) {
    sum.add(static_cast<std::uint32_t>(found));
    Node* root = c.pathRoot;
    for (Node* n = root->firstChild; n != nullptr; n = n->isLastChild() ? nullptr : n->nextSibling) {
        const PathNode* p = static_cast<const PathNode*>(n);
        sum.add(p->point.x);
        sum.add(p->point.y);
        sum.add(p->point.z);
    }
    const PathGridGeometry g = pathGridGeometry(c.radius, c.searchRange);
    for (int i = 0; i < g.n * g.n; ++i) {
        const PathNode& p = c.pathGrid[i];
        const std::uint32_t flags = (p.prepared ? 1u : 0u) | (p.visited ? 2u : 0u) | (p.blocked ? 4u : 0u);
        if (flags != 0) {
            sum.add(static_cast<std::uint32_t>(i));
            sum.add(flags);
            if (p.prepared && !p.blocked) sum.add(p.point.y);
        }
    }
}

class PathOutcomeTest : public vxtest::GLTest {};

// Plans of one walker on one world: goals in every direction at distances
// up to just past the give-up distance, from the world's start and its
// monster points, with a wide and a narrow reach. With firstKind, the same
// walker first plans them all as that kind, on a grid of another size.
std::uint64_t planAll(const worlds::WorldValues& world, int kindIndex, int* found, int firstKind = -1) {
    Terrain terrain;
    terrain.loadHeightmap(world.heightmap, 128, 128);
    terrain.setScale(world.scaleX, world.scaleY, world.scaleZ);
    std::vector<worlds::WorldSpot> spots(1, world.start);
    const worlds::WorldSpot* others = world.monsters != nullptr ? world.monsters : world.symbols;
    const int otherCount = world.monsters != nullptr ? world.monsterCount : world.symbolCount;
    // Creatures standing at the other spots, for the clearance test.
    std::vector<std::unique_ptr<Walker>> standing;
    for (int i = 0; i < otherCount; ++i) {
        spots.push_back(others[i]);
        Walker* w = new Walker(5.0f, 50.0f);
        w->kindFlags = KIND_CREATURE + KIND_WIZARD;
        w->attachTo(&terrain);
        w->position = Vector3(others[i].x + 12.0f, terrain.heightAt(others[i].x + 12.0f, others[i].z), others[i].z);
        standing.emplace_back(w);
    }
    Walker walker;
    walker.attachTo(&terrain);
    walker.setTerrain(&terrain);
    std::uint64_t result = 0;
    for (int pass = firstKind < 0 ? 1 : 0; pass < 2; ++pass) {
        const int index = pass == 0 ? firstKind : kindIndex;
        const Kind& kind = KINDS[index];
        walker.radius = kind.radius;
        walker.searchRange = kind.searchRange;
        walker.kindFlags = kind.kindFlags;
        const float giveUp = pathGridGeometry(kind.radius, kind.searchRange).giveUpDistance;
        Lcg random{static_cast<std::uint32_t>(index * 7919 + 17)};
        Checksum sum;
        *found = 0;
        for (const worlds::WorldSpot& s : spots) {
            for (int k = 0; k < 8; ++k) {
                const float angle = random.next() * 6.2831853f;
                // Mostly within the grid, the last of each spot at its very
                // edge and one just beyond, where the search must give up.
                float dist = random.next() * giveUp;
                if (k == 6) dist = giveUp - 0.01f;
                if (k == 7) dist = giveUp + 0.5f;
                walker.position = Vector3(s.x, terrain.heightAt(s.x, s.z) + kind.radius, s.z);
                walker.destination =
                    Vector3(s.x + dist * std::sin(angle), walker.position.y, s.z + dist * std::cos(angle));
                walker.reach = (k % 2 == 0) ? 1.0f : kind.radius + 6.5f;
                std::unique_ptr<PathNode> goal;
                const bool ok = walker.searchPath(goal);
                *found += ok ? 1 : 0;
                record(sum, walker, ok);
            }
        }
        result = sum.value;
    }
    walker.detach();
    for (std::unique_ptr<Walker>& w : standing) w->detach();
    return result;
}

}  // namespace

TEST_F(PathOutcomeTest, EveryWorldAndKindPlansAsRecorded) {
    if (!actorstest::earthContentReady()) GTEST_SKIP() << "generated world content is not there yet";
    // Rows: the worlds in order town, earth, water, wind, fire; columns: KINDS.
    struct Expected {
        std::uint64_t sum;
        int found;
    };
    const Expected expected[worlds::WORLD_COUNT][KIND_COUNT] = {
        {{0x47aa778c7b5bb04bull, 33},
         {0xd28db715c6b8a39full, 34},
         {0x0e0f9803233c4c0bull, 31},
         {0x6b911dcfa9c32af1ull, 29},
         {0x51b66bd8cced3f9bull, 32},
         {0xc5f788f72a44bc45ull, 29}},
        {{0x338d1ea27157040dull, 76},
         {0x213a01ac7d73e6a7ull, 77},
         {0xa12d674695fb759aull, 76},
         {0xb547dd3318dc346full, 77},
         {0xc61229e97b4f1982ull, 77},
         {0x301513f89c0bbe24ull, 76}},
        {{0xa7967418b9cda19cull, 70},
         {0xe6e0ff3692a98b36ull, 70},
         {0xb71b8a77c24212bbull, 69},
         {0x8d88e16fe08a43c2ull, 69},
         {0x463f9f41301c3227ull, 70},
         {0x6890d8395d69378bull, 70}},
        {{0x457c2dd3e2af0e8cull, 63},
         {0x768759d0af288f75ull, 63},
         {0x10ea70557ec2ae78ull, 63},
         {0xea255d2ec7206ba4ull, 62},
         {0x8afdb4ac794bb9ffull, 61},
         {0x479356ebe990a047ull, 62}},
        {{0xf6723be7126df56eull, 74},
         {0xffe716305ffcd928ull, 76},
         {0xd3fa5b173aa3ac17ull, 77},
         {0x3a628f8272e21231ull, 76},
         {0xd2ecc0a672d46642ull, 73},
         {0x8afd5ab702ab996aull, 74}},
    };
    for (int w = 0; w < worlds::WORLD_COUNT; ++w) {
        for (int k = 0; k < KIND_COUNT; ++k) {
            int found = 0;
            const std::uint64_t sum = planAll(*worlds::WORLD_VALUES[w], k, &found);
            EXPECT_EQ(sum, expected[w][k].sum) << worlds::WORLD_VALUES[w]->folder << ", " << KINDS[k].name;
            EXPECT_EQ(found, expected[w][k].found) << worlds::WORLD_VALUES[w]->folder << ", " << KINDS[k].name;
            if (sum != expected[w][k].sum) std::printf("now 0x%016llx\n", static_cast<unsigned long long>(sum));
        }
    }
}

TEST_F(PathOutcomeTest, AGridMadeAnewForAnotherSizePlansAsAFreshOne) {
    if (!actorstest::earthContentReady()) GTEST_SKIP() << "generated world content is not there yet";
    // A walker whose size changes gets a grid of another size; nothing of
    // the old grid's plans may carry over.
    const int pairs[][2] = {{0, 1}, {1, 0}, {3, 4}};
    for (const auto& p : pairs) {
        int freshFound = 0;
        int regrownFound = 0;
        const std::uint64_t fresh = planAll(worlds::EARTH_WORLD, p[1], &freshFound);
        const std::uint64_t regrown = planAll(worlds::EARTH_WORLD, p[1], &regrownFound, p[0]);
        EXPECT_EQ(regrown, fresh) << KINDS[p[0]].name << " then " << KINDS[p[1]].name;
        EXPECT_EQ(regrownFound, freshFound) << KINDS[p[0]].name << " then " << KINDS[p[1]].name;
    }
}

namespace {

// Two walkers of one kind planning in turn on earth, goals from a fixed
// table; one checksum per walker over its plans. With shared, the second
// plans on the first's grid.
std::vector<std::uint64_t> planInTurns(const Kind& kind, bool shared, bool* listsEmptied) {
    Terrain terrain;
    const worlds::WorldValues& world = worlds::EARTH_WORLD;
    terrain.loadHeightmap(world.heightmap, 128, 128);
    terrain.setScale(world.scaleX, world.scaleY, world.scaleZ);
    Walker walkers[2];
    for (Walker& w : walkers) {
        w.attachTo(&terrain);
        w.setTerrain(&terrain);
        w.radius = kind.radius;
        w.searchRange = kind.searchRange;
        w.kindFlags = kind.kindFlags;
    }
    if (shared) walkers[1].sharePathGrid(walkers[0]);
    const float giveUp = pathGridGeometry(kind.radius, kind.searchRange).giveUpDistance;
    Lcg random{4242u};
    std::vector<Checksum> sums(2);
    *listsEmptied = true;
    for (int plan = 0; plan < 40; ++plan) {
        Walker& w = walkers[plan % 2];
        const worlds::WorldSpot& s = world.monsters[plan % world.monsterCount];
        const float angle = random.next() * 6.2831853f, dist = random.next() * giveUp;
        w.position = Vector3(s.x, terrain.heightAt(s.x, s.z) + kind.radius, s.z);
        w.destination = Vector3(s.x + dist * std::sin(angle), w.position.y, s.z + dist * std::cos(angle));
        w.reach = plan % 3 == 0 ? kind.radius + 6.5f : 1.0f;
        std::unique_ptr<PathNode> goal;
        const bool ok = w.searchPath(goal);
        record(sums[plan % 2], w, ok);
        // The other sharer's list no longer holds nodes of the grid.
        const Node* otherRoot = walkers[1 - plan % 2].pathRoot;
        if (shared && otherRoot != nullptr && otherRoot->firstChild != nullptr) *listsEmptied = false;
    }
    for (Walker& w : walkers) w.detach();
    return {sums[0].value, sums[1].value};
}

}  // namespace

TEST_F(PathOutcomeTest, CreaturesSharingOneGridPlanAsOnGridsOfTheirOwn) {
    if (!actorstest::earthContentReady()) GTEST_SKIP() << "generated world content is not there yet";
    for (int k : {1, 3, 4}) {
        SCOPED_TRACE(KINDS[k].name);
        bool ownEmptied = false, sharedEmptied = false;
        const std::vector<std::uint64_t> own = planInTurns(KINDS[k], false, &ownEmptied);
        const std::vector<std::uint64_t> shared = planInTurns(KINDS[k], true, &sharedEmptied);
        EXPECT_EQ(shared, own);
        EXPECT_TRUE(sharedEmptied);
    }
}
