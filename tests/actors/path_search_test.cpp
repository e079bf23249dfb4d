// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>

#include "actors/path_node.h"
#include "support/gl_test.h"
#include "walker.h"

using actorstest::loadFlatTerrain;
using actorstest::Walker;

namespace {

class PathSearchTest : public vxtest::GLTest {
protected:
    void TearDown() override {
        delete terrain;
        vxtest::GLTest::TearDown();
    }
    void makeTerrain(const std::string& name, const std::function<int(int, int)>& red) {
        terrain = new Terrain();
        loadFlatTerrain(*terrain, name, red);
    }
    Walker* place(Walker* w, float x, float z) {
        w->attachTo(terrain);
        w->setTerrain(terrain);
        w->position = Vector3(x, terrain->heightAt(x, z) + w->radius, z);
        w->destination.y = w->position.y;
        return w;
    }
    static std::vector<PathNode*> list(Node* root) {
        std::vector<PathNode*> nodes;
        for (Node* n = root->firstChild; n != nullptr; n = n->isLastChild() ? nullptr : n->nextSibling) {
            nodes.push_back(static_cast<PathNode*>(n));
        }
        return nodes;
    }
    Terrain* terrain = nullptr;
};

int flat(int, int) { return 100; }

}  // namespace

TEST(PathGrid, GeometryOfEveryKind) {
    struct Case {
        const char* kind;
        float radius, searchRange;
        float cellSize;
        int n, half;
        float giveUp;
    };
    const Case cases[] = {
        {"rock monster", 6.0f, 150.0f, 5.4f, 56, 27, 135.0f}, {"phoenix", 5.0f, 150.0f, 4.5f, 68, 33, 139.5f},
        {"ripper", 3.5f, 100.0f, 3.15f, 64, 31, 91.35f},      {"sand storm", 3.5f, 170.0f, 3.15f, 108, 53, 160.65f},
        {"wizard", 3.5f, 200.0f, 3.15f, 128, 63, 192.15f},
    };
    for (const Case& c : cases) {
        const PathGridGeometry g = pathGridGeometry(c.radius, c.searchRange);
        EXPECT_FLOAT_EQ(g.cellSize, c.cellSize) << c.kind;
        EXPECT_EQ(g.n, c.n) << c.kind;
        EXPECT_EQ(g.half, c.half) << c.kind;
        EXPECT_NEAR(g.giveUpDistance, c.giveUp, 1e-3) << c.kind;
    }
}

TEST_F(PathSearchTest, ExpandPicksTheNearestAndBreaksTiesMinusZPlusXPlusZMinusX) {
    makeTerrain("flat32.bmp", flat);
    // A centre node with its four neighbours, all as far from the goal.
    struct Case {
        const char* what;
        bool blocked[4];  // -z, +x, +z, -x
        int expected;     // index of the appended neighbour, -1 none
    };
    const Case cases[] = {
        {"all free", {false, false, false, false}, 0},           {"-z blocked", {true, false, false, false}, 1},
        {"-z, +x blocked", {true, true, false, false}, 2},       {"only -x free", {true, true, true, false}, 3},
        {"all blocked: dead end", {true, true, true, true}, -1},
    };
    const int slots[4] = {NEIGHBOUR_MINUS_Z, NEIGHBOUR_PLUS_X, NEIGHBOUR_PLUS_Z, NEIGHBOUR_MINUS_X};
    const Vector3 offsets[4] = {Vector3(0, 0, -3), Vector3(3, 0, 0), Vector3(0, 0, 3), Vector3(-3, 0, 0)};
    for (const Case& c : cases) {
        Node root;
        PathNode centre;
        PathNode around[4];
        centre.point = Vector3(150, 0, 150);
        centre.terrain = terrain;
        centre.cellSize = 3.0f;
        centre.prepared = true;
        for (int k = 0; k < 4; ++k) {
            around[k].point = centre.point + offsets[k];
            around[k].terrain = terrain;
            around[k].cellSize = 3.0f;
            around[k].distToGoal = 10.0f;
            if (c.blocked[k]) {
                around[k].prepared = true;
                around[k].blocked = true;
            }
            centre.neighbours[slots[k]] = &around[k];
        }
        centre.attachTo(&root);
        centre.expand();
        EXPECT_TRUE(centre.visited) << c.what;
        if (c.expected < 0) {
            EXPECT_TRUE(centre.blocked) << c.what;
            EXPECT_FALSE(root.hasChild()) << c.what;
        } else {
            ASSERT_TRUE(root.hasChild()) << c.what;
            EXPECT_EQ(root.firstChild->prevSibling, &around[c.expected]) << c.what;
            EXPECT_NEAR(around[c.expected].point.y, 30.0f, 1e-4) << c.what;  // prepared on the ground
        }
        while (root.hasChild()) root.firstChild->detach();
    }
    // A strictly nearer neighbour wins over the earlier slots.
    Node root;
    PathNode centre, minusZ, minusX;
    centre.point = Vector3(150, 0, 150);
    centre.terrain = minusZ.terrain = minusX.terrain = terrain;
    centre.cellSize = minusZ.cellSize = minusX.cellSize = 3.0f;
    minusZ.point = Vector3(150, 0, 147);
    minusX.point = Vector3(147, 0, 150);
    minusZ.distToGoal = 10.0f;
    minusX.distToGoal = 9.99f;
    centre.neighbours[NEIGHBOUR_MINUS_Z] = &minusZ;
    centre.neighbours[NEIGHBOUR_MINUS_X] = &minusX;
    centre.attachTo(&root);
    centre.expand();
    EXPECT_EQ(root.firstChild->prevSibling, &minusX);
    while (root.hasChild()) root.firstChild->detach();
}

TEST_F(PathSearchTest, SpotClearanceAgainstOtherKindsOfCreature) {
    makeTerrain("flat32.bmp", flat);
    SceneObject rock;  // not a creature: never in the way
    rock.position = Vector3(100, 30, 100);
    rock.radius = 50.0f;
    rock.attachTo(terrain);
    SceneObject holder;
    holder.attachTo(terrain);
    SceneObject enemy;  // a creature of the enemy kind, below another object
    enemy.kindFlags = KIND_CREATURE + KIND_ENEMY;
    enemy.radius = 2.0f;
    enemy.position = Vector3(200, 30, 200);
    enemy.attachTo(&holder);
    SceneObject last;  // the tree's last object
    last.kindFlags = KIND_CREATURE;
    last.radius = 1.0f;
    last.position = Vector3(250, 30, 250);
    last.attachTo(terrain);
    struct Case {
        const char* what;
        Vector3 p;
        int walker;
        bool clear;
    };
    const Case cases[] = {
        {"open ground", Vector3(150, 30, 150), KIND_WIZARD, true},
        {"a non-creature never blocks", Vector3(100, 30, 100), KIND_WIZARD, true},
        {"another kind, just touching (cell + radius)", Vector3(205, 30, 200), KIND_WIZARD, false},
        {"another kind, just beyond", Vector3(205.01f, 30, 200), KIND_WIZARD, true},
        {"a shared kind bit lets it pass", Vector3(200, 30, 200), KIND_CREATURE + KIND_WIZARD, true},
        {"the last object is walked too", Vector3(251, 30, 250), KIND_WIZARD, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSpotClear(terrain, c.p, c.walker, 3.0f), c.clear) << c.what;
    }
    rock.detach();
    enemy.detach();
    holder.detach();
    last.detach();
}

TEST_F(PathSearchTest, LineWalkability) {
    // A steep wall along column 16 (x = 160).
    makeTerrain("wall.bmp", [](int x, int) { return x == 16 ? 250 : 100; });
    // A line no longer than 0.1 is walkable without a sample, even at the edge.
    EXPECT_TRUE(isLineWalkable(Vector3(1, 0, 1), Vector3(1.05f, 0, 1.05f), terrain, 1, 3.0f));
    EXPECT_TRUE(isLineWalkable(Vector3(30, 9, 30), Vector3(130, 99, 30), terrain, 1, 3.0f));
    // Into the wall (cells 15 and 16, x 150 to 170) or the map's edge: not walkable.
    EXPECT_FALSE(isLineWalkable(Vector3(120, 0, 30), Vector3(200, 0, 30), terrain, 1, 3.0f));
    EXPECT_FALSE(isLineWalkable(Vector3(30, 0, 30), Vector3(30, 0, 2), terrain, 1, 3.0f));
    // The walker's own spot is not judged: from a steep corner it can walk off.
    EXPECT_TRUE(isLineWalkable(Vector3(169.5f, 0, 30), Vector3(190, 0, 30), terrain, 1, 3.0f));
    EXPECT_FALSE(isLineWalkable(Vector3(168.5f, 0, 30), Vector3(190, 0, 30), terrain, 1, 3.0f));
    // A cell under half a unit long: the samples stop once past the end.
    EXPECT_TRUE(isLineWalkable(Vector3(30, 0, 30), Vector3(30.27f, 0, 30), terrain, 1, 0.2f));
}

TEST_F(PathSearchTest, DestinationWithinReachGivesStartAndGoal) {
    makeTerrain("flat32.bmp", flat);
    Walker* w = place(new Walker(), 150.0f, 150.0f);
    w->reach = 1.0f;
    w->destination = Vector3(152.0f, w->position.y, 150.0f);  // within the radius
    std::unique_ptr<PathNode> goal;
    ASSERT_TRUE(w->searchPath(goal));
    std::vector<PathNode*> nodes = list(w->pathRoot);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], &w->pathGrid[63 * 128 + 63]);
    EXPECT_EQ(nodes[1], goal.get());
    EXPECT_NEAR(goal->point.y, 30.0f, 1e-4);
    goal.reset();
    EXPECT_EQ(list(w->pathRoot).size(), 1u);
}

TEST_F(PathSearchTest, BlockedGoalEndsAtTheGridNodeWithinReach) {
    // A steep spike at column 20, row 15: with cells of 2 units, the four
    // cells around world (40, 30) are steep.
    makeTerrain("spike.bmp", [](int x, int z) { return x == 20 && z == 15 ? 255 : 100; });
    terrain->setScale(2.0f, 0.3f, 2.0f);
    Walker* w = place(new Walker(), 20.0f, 30.0f);
    w->reach = 1.0f;
    const Vector3 target(40.0f, 0.0f, 30.0f);
    w->destination = Vector3(target.x, w->position.y, target.z);
    ASSERT_GT(terrain->slopeAt(target.x, target.z), 1.1f);
    std::unique_ptr<PathNode> goal;
    ASSERT_TRUE(w->searchPath(goal));
    EXPECT_TRUE(goal->blocked);
    EXPECT_FALSE(goal->hasParent());
    std::vector<PathNode*> nodes = list(w->pathRoot);
    const PathNode* last = nodes.back();
    EXPECT_TRUE(last >= w->pathGrid && last < w->pathGrid + 128 * 128);
    EXPECT_LE(last->distToGoal, w->radius);
    EXPECT_LE(terrain->slopeAt(last->point.x, last->point.z), 1.1f);

    // Through planPath the creature's destination becomes that node.
    w->setState(STATE_WALK);
    w->thinkCounter = w->thinkInterval;
    w->planPath();
    EXPECT_EQ(w->getState(), STATE_WALK);
    EXPECT_LE((target - Vector3(w->destination.x, 0.0f, w->destination.z)).length(), w->radius);
    EXPECT_NEAR(w->destination.y, terrain->heightAt(w->destination.x, w->destination.z), 1e-4);
}

TEST_F(PathSearchTest, GivesUpBeyondTheSearchArea) {
    makeTerrain("flat32.bmp", flat);
    // A rock monster's grid: give-up distance 25 x 5.4, which in single
    // precision (5.4 = 6 x 0.9f = 5.39999962) is 134.999985.
    struct Case {
        float distance;
        bool found;
    };
    const Case cases[] = {{134.9f, true}, {134.99f, true}, {135.0f, false}, {150.0f, false}};
    for (const Case& c : cases) {
        Walker* w = place(new Walker(6.0f, 150.0f), 10.5f, 10.5f);
        // Along +x only, so that the distance is exact.
        w->destination = Vector3(w->position.x + c.distance, w->position.y, w->position.z);
        std::unique_ptr<PathNode> goal;
        EXPECT_EQ(w->searchPath(goal), c.found) << c.distance;
        // Through planPath a give-up makes the creature idle and forget its target.
        Walker* prey = place(new Walker(), 0.0f, 0.0f);
        w->setTarget(prey);
        w->setState(STATE_WALK);
        w->thinkCounter = w->thinkInterval;
        w->destination.y = w->position.y;
        w->planPath();
        EXPECT_EQ(w->getState(), c.found ? STATE_WALK : STATE_IDLE) << c.distance;
        EXPECT_EQ(w->target == nullptr, !c.found) << c.distance;
        delete prey;
        delete w;
    }
}

TEST_F(PathSearchTest, StartWithFourSteepNeighboursIsADeadEnd) {
    // Only cell (15, 15) is flat; every cell around it is steep.
    makeTerrain("pit.bmp", [](int x, int z) { return (x >= 15 && x <= 16 && z >= 15 && z <= 16) ? 0 : 255; });
    Walker* w = place(new Walker(6.0f, 150.0f), 155.0f, 155.0f);  // cells of 5.4
    w->destination = Vector3(185.0f, w->position.y, 155.0f);
    std::unique_ptr<PathNode> goal;
    EXPECT_FALSE(w->searchPath(goal));
    EXPECT_FALSE(w->pathRoot->hasChild());
    const PathNode& start = w->pathGrid[27 * 56 + 27];
    EXPECT_TRUE(start.visited);
    EXPECT_TRUE(start.blocked);
}

TEST_F(PathSearchTest, GoesAroundAWallAndSmoothsTheFirstLeg) {
    // A wall along column 16 from row 5 to row 25; open ends above and below.
    makeTerrain("wall.bmp", [](int x, int z) { return x == 16 && z >= 5 && z <= 25 ? 250 : 100; });
    Walker* w = place(new Walker(), 120.0f, 150.0f);
    w->reach = 1.0f;
    w->destination = Vector3(200.0f, w->position.y, 150.0f);
    std::unique_ptr<PathNode> goal;
    ASSERT_TRUE(w->searchPath(goal));
    std::vector<PathNode*> nodes = list(w->pathRoot);
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes.back(), goal.get());
    // Every leg stays on walkable ground, so none crosses the wall.
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        EXPECT_TRUE(isLineWalkable(nodes[i - 1]->point, nodes[i]->point, terrain, w->kindFlags, 3.15f)) << i;
    }
    // The first leg was shortened: it goes straight past several grid steps.
    EXPECT_GT((nodes[1]->point - nodes[0]->point).length(), 3.0f * 3.15f);
    EXPECT_FALSE(isLineWalkable(nodes[0]->point, nodes[2]->point, terrain, w->kindFlags, 3.15f));
}
