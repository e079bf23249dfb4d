// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/scene_object.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <map>
#include <memory>

#include "math/camera.h"
#include "probe.h"
#include "support/gl_test.h"

namespace {

using scenetest::CheckProbe;
using scenetest::Log;
using scenetest::Probe;

TEST(SceneObject, DefaultsAndKindBits) {
    SceneObject o;
    EXPECT_EQ(o.kindFlags, 0);
    EXPECT_EQ(o.radius, 0.0f);
    EXPECT_FALSE(o.isDead);
    EXPECT_EQ(o.position.length(), 0.0f);
    EXPECT_EQ(o.direction.length(), 0.0f);
    // Each class adds its bit, so the sums name the class chains.
    EXPECT_EQ(KIND_CREATURE + KIND_WIZARD, 0x3);
    EXPECT_EQ(KIND_CREATURE + KIND_ENEMY + KIND_ROCK_MONSTER, 0x19);
    EXPECT_EQ(KIND_CREATURE + KIND_ENEMY + KIND_PHOENIX, 0x89);
    EXPECT_EQ(KIND_CREATURE | KIND_WIZARD | KIND_TERRAIN | KIND_ENEMY | KIND_ROCK_MONSTER | KIND_RIPPER |
                  KIND_SAND_STORM | KIND_PHOENIX | KIND_TRIGGER,
              0x4FF);
}

// R: A (A1, A2), B (B1), C, built on the heap and owned by R.
template <typename P>
class SmallTree {
public:
    explicit SmallTree(Log* log) {
        root = std::make_unique<P>("R", log);
        for (const char* n : {"A", "B", "C"}) {
            add(n, root.get(), log);
        }
        add("A1", nodes["A"], log);
        add("A2", nodes["A"], log);
        add("B1", nodes["B"], log);
        nodes["R"] = root.get();
    }
    P* operator[](const std::string& name) { return nodes.at(name); }
    std::unique_ptr<P> root;
    std::map<std::string, P*> nodes;

private:
    void add(const char* name, SceneObject* parent, Log* log) {
        P* p = new P(name, log);
        p->attachTo(parent);
        nodes[name] = p;
    }
};

TEST(SceneObjectWalks, AnimationAndCollisionWalksVisitInPreOrder) {
    struct Case {
        const char* start;
        Log expected;  // names in visiting order
    };
    const Case cases[] = {
        {"R", {"R", "A", "A1", "A2", "B", "B1", "C"}},
        {"B", {"B", "B1", "C"}},  // a middle child: its subtree and later siblings only
        {"A1", {"A1", "A2"}},
        {"C", {"C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Log log;
        SmallTree<CheckProbe> tree(&log);
        Log animated, checked;
        tree[c.start]->animateTree(0.1f);
        for (auto& e : log) animated.push_back(e.substr(e.find(' ') + 1));
        log.clear();
        tree[c.start]->checkCollisionsTree();
        for (auto& e : log) checked.push_back(e.substr(e.find(' ') + 1));
        EXPECT_EQ(animated, c.expected);
        EXPECT_EQ(checked, c.expected);
        log.clear();
        tree.root.reset();
        EXPECT_EQ(log.size(), 7u);  // the root's destruction takes every node with it
    }
}

TEST(SceneObjectWalks, FindRootClimbsToTheTop) {
    Log log;
    SmallTree<Probe> tree(&log);
    EXPECT_EQ(tree["B1"]->findRoot(), tree.root.get());
    EXPECT_EQ(tree["C"]->findRoot(), tree.root.get());
    EXPECT_EQ(tree.root->findRoot(), tree.root.get());
    tree["B"]->detach();
    EXPECT_EQ(tree["B1"]->findRoot(), tree["B"]);
    delete tree["B"];
}

TEST(SceneObjectWalks, DeadObjectsAreDestroyedAfterTheirWalk) {
    struct Case {
        const char* name;
        std::vector<const char*> dead;
        Log expected;
        Log remaining;  // the walk of the whole tree afterwards
    };
    const Case cases[] = {
        {"middle child with a child",
         {"B"},
         {"animate R", "animate A", "animate A1", "animate A2", "animate B", "animate B1", "animate C", "destroy B",
          "destroy B1"},
         {"R", "A", "A1", "A2", "C"}},
        {"first child",
         {"A"},
         {"animate R", "animate A", "animate A1", "animate A2", "animate B", "animate B1", "animate C", "destroy A",
          "destroy A1", "destroy A2"},
         {"R", "B", "B1", "C"}},
        {"last child",
         {"C"},
         {"animate R", "animate A", "animate A1", "animate A2", "animate B", "animate B1", "animate C", "destroy C"},
         {"R", "A", "A1", "A2", "B", "B1"}},
        {"grandchild and its parent",
         {"A1", "A"},
         // A1's walk (A1, then its later sibling A2) ends before A's goes on to B.
         {"animate R", "animate A", "animate A1", "animate A2", "destroy A1", "animate B", "animate B1", "animate C",
          "destroy A", "destroy A2"},
         {"R", "B", "B1", "C"}},
        {"two siblings in a row",
         {"A2", "A1"},
         {"animate R", "animate A", "animate A1", "animate A2", "destroy A2", "destroy A1", "animate B", "animate B1",
          "animate C"},
         {"R", "A", "B", "B1", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        SmallTree<Probe> tree(&log);
        for (const char* d : c.dead) {
            tree[d]->isDead = true;
        }
        tree.root->animateTree(0.5f);
        EXPECT_EQ(log, c.expected);
        Log remaining;
        tree.root->walk([&](Node* n) { remaining.push_back(Probe::nameOf(n)); });
        EXPECT_EQ(remaining, c.remaining);
    }
}

TEST(SceneObjectCollisions, SpheresThatJustTouchCollideAndNothingTouchesItself) {
    struct Case {
        const char* name;
        Vector3 at;
        float r;
        bool contact;
    };
    // The other object sits at the origin with radius 1.25.
    const Case cases[] = {
        {"touching along x", {3.0f, 0, 0}, 1.75f, true}, {"touching on a 3-4-5 diagonal", {3.0f, 4.0f, 0}, 3.75f, true},
        {"overlapping", {1.0f, 1.0f, 1.0f}, 0.5f, true}, {"a hair apart", {3.0f, 0, 0}, 1.7499f, false},
        {"points at one place", {0, 0, 0}, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        // A far-away root that touches nothing, with the two objects below it.
        Probe root("R", &log, Vector3(1000, 0, 0), 0.0f);
        auto* other = new Probe("O", &log, Vector3(0, 0, 0), 1.25f);
        auto* self = new Probe("S", &log, c.at, c.r);
        other->attachTo(&root);
        self->attachTo(&root);
        log.clear();
        self->checkCollisions();
        EXPECT_EQ(log, c.contact ? Log{"S>O"} : Log{});
        log.clear();
        other->checkCollisions();
        EXPECT_EQ(log, c.contact ? Log{"O>S"} : Log{});
    }
}

TEST(SceneObjectCollisions, ContactsAreHandedToChildrenAndLaterSiblings) {
    // R (far away): X, E, S (C), L. X touches E, S, C and L; C and L touch
    // each other; nothing else touches.
    Log log;
    Probe root("R", &log, Vector3(1000, 0, 0), 0.0f);
    auto* x = new Probe("X", &log, Vector3(0, 0, 0), 1.0f);
    auto* e = new Probe("E", &log, Vector3(0, -1.5f, 0), 1.0f);
    auto* s = new Probe("S", &log, Vector3(1.5f, 0, 0), 1.0f);
    auto* c = new Probe("C", &log, Vector3(-1.5f, 0, 0), 1.0f);
    auto* l = new Probe("L", &log, Vector3(-0.75f, 1.3f, 0), 1.0f);
    for (Probe* p : {x, e, s, l}) {
        p->attachTo(&root);
    }
    c->attachTo(s);

    s->checkCollisions();
    // S meets X and hands X on to its child C and its later sibling L (never
    // to the earlier E). C and L touch each other too, but that contact is
    // theirs to find in their own walks.
    EXPECT_EQ(log, (Log{"S>X", "C>X", "L>X"}));

    // Without a contact of its own S hands nothing on.
    log.clear();
    s->position.set(50, 0, 0);
    s->checkCollisions();
    EXPECT_TRUE(log.empty());
}

TEST(SceneObjectCollisions, HandingOnStopsAtTheFirstSiblingThatMissesTheNode) {
    // R (far away): S, M, L1, L2 along x. X, last, touches S, L1 and L2
    // but not M, so S's contact with X goes no further than M.
    Log log;
    Probe root("R", &log, Vector3(1000, 0, 0), 0.0f);
    auto* s = new Probe("S", &log, Vector3(0, 1.5f, 0), 1.0f);
    auto* m = new Probe("M", &log, Vector3(0, 50, 0), 1.0f);
    auto* l1 = new Probe("L1", &log, Vector3(0, -1.5f, 0), 1.0f);
    auto* l2 = new Probe("L2", &log, Vector3(1.5f, 0, 0), 1.0f);
    auto* x = new Probe("X", &log, Vector3(0, 0, 0), 1.0f);
    for (Probe* p : {s, m, l1, l2, x}) {
        p->attachTo(&root);
    }
    s->checkCollisions();
    EXPECT_EQ(log, (Log{"S>X"}));
    log.clear();
    m->position.set(0, 0, 1.5f);  // now M touches X as well
    s->checkCollisions();
    EXPECT_EQ(log, (Log{"S>X", "M>X", "L1>X", "L2>X"}));
}

TEST(SceneObjectCollisions, ACrowdReportsEveryContactAFewTimesNotCombinatorially) {
    // Twelve monsters crowding the wizard on a terrain-like root that never
    // looks for contacts itself. Handed-on tests that walked on and handed
    // on again made millions of reports of the same pairs in one walk.
    class Ground : public Probe {
    public:
        explicit Ground(Log* log) : Probe("G", log, Vector3(0, 0, 0), 1000.0f) {}
        void checkCollisions() override {}
    };
    Log log;
    Ground root(&log);
    const int crowd = 13;
    for (int i = 0; i < crowd; ++i) {
        auto* p = new Probe(std::string(1, static_cast<char>('a' + i)), &log, Vector3(100 + 0.1f * i, 0, 100), 2.0f);
        p->attachTo(&root);
    }
    root.checkCollisionsTree();
    std::map<std::string, int> count;
    for (const auto& entry : log) {
        ++count[entry];
    }
    for (int i = 0; i < crowd; ++i) {
        const std::string self(1, static_cast<char>('a' + i));
        EXPECT_GE(count[self + ">G"], 1) << self;
        EXPECT_LE(count[self + ">G"], crowd) << self;
        for (int j = 0; j < crowd; ++j) {
            const std::string other(1, static_cast<char>('a' + j));
            const std::string pair = self + ">" + other;
            if (i == j) {
                EXPECT_EQ(count[pair], 0) << pair;
            } else {
                EXPECT_GE(count[pair], 1) << pair;
                EXPECT_LE(count[pair], crowd) << pair;
            }
        }
    }
}

TEST(SceneObjectCollisions, AWholeWalkReportsEachObjectsContacts) {
    // A root sphere holding everything, like a terrain: every object meets it.
    Log log;
    Probe root("R", &log, Vector3(0, 0, 0), 100.0f);
    auto* a = new Probe("A", &log, Vector3(10, 0, 0), 1.0f);
    auto* b = new Probe("B", &log, Vector3(-10, 0, 0), 1.0f);
    a->attachTo(&root);
    b->attachTo(&root);
    root.checkCollisionsTree();
    std::map<std::string, int> count;
    for (const auto& entry : log) {
        ++count[entry];
    }
    // R meets A and B itself. A meets R, and hands R on to B. B meets R.
    EXPECT_EQ(count["R>A"], 1);
    EXPECT_EQ(count["R>B"], 1);
    EXPECT_EQ(count["A>R"], 1);
    EXPECT_EQ(count["B>R"], 2);
    EXPECT_EQ(count["A>B"] + count["B>A"], 0);  // far apart
    EXPECT_EQ(log.size(), 5u);
}

// Each probe translates the model-view matrix and records what it found
// there before its own translation, and the stack depth.
class Mover : public Probe {
public:
    Mover(std::string name, Log* log, Vector3 move) : Probe(std::move(name), log), move(move) {}
    void render(Camera*) override {
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        seen = Vector3(m[12], m[13], m[14]);
        seenDepth = depth;
        glTranslatef(move.x, move.y, move.z);
    }
    Vector3 move;
    Vector3 seen{-1, -1, -1};
    int seenDepth = -1;
};

class SceneObjectRender : public vxtest::GLTest {};

TEST_F(SceneObjectRender, ChildrenInheritTheParentsTransformSiblingsDoNot) {
    Log log;
    Mover root("R", &log, Vector3(1, 0, 0));
    auto* a = new Mover("A", &log, Vector3(0, 10, 0));
    auto* a1 = new Mover("A1", &log, Vector3(0, 0, 100));
    auto* b = new Mover("B", &log, Vector3(0, 0, 0));
    a->attachTo(&root);
    a1->attachTo(a);
    b->attachTo(&root);
    // Many more siblings: a walk that pops only after the sibling walk
    // would run the stack out.
    std::vector<Mover*> more;
    for (int i = 0; i < 40; ++i) {
        more.push_back(new Mover("M", &log, Vector3(0, 0, 1)));
        more.back()->attachTo(&root);
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    root.renderTree(nullptr);

    auto expectSeen = [](const Mover* m, float x, float y, float z, int depth) {
        SCOPED_TRACE(m->name);
        EXPECT_NEAR(m->seen.x, x, 1e-5f);
        EXPECT_NEAR(m->seen.y, y, 1e-5f);
        EXPECT_NEAR(m->seen.z, z, 1e-5f);
        EXPECT_EQ(m->seenDepth, depth);
    };
    expectSeen(&root, 0, 0, 0, 2);
    expectSeen(a, 1, 0, 0, 3);
    expectSeen(a1, 1, 10, 0, 4);
    expectSeen(b, 1, 0, 0, 3);  // not A's translation
    for (const Mover* m : more) {
        expectSeen(m, 1, 0, 0, 3);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The walk leaves the matrix and the stack as it found them.
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 0.0f);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);

    // Started at a middle child: A's subtree is not drawn, B and later are.
    a->seen = a1->seen = b->seen = Vector3(-1, -1, -1);
    glLoadIdentity();
    glTranslatef(5, 0, 0);
    b->renderTree(nullptr);
    EXPECT_EQ(a->seen.x, -1.0f);
    EXPECT_EQ(a1->seen.x, -1.0f);
    expectSeen(b, 5, 0, 0, 2);
    expectSeen(more.back(), 5, 0, 0, 2);
}

}  // namespace

namespace {

// A flat square of one colour, drawn at the object's position relative to
// whatever transform its parent left.
class Square : public SceneObject {
public:
    Square(Vector3 at, GLubyte r, GLubyte g, GLubyte b) : r(r), g(g), b(b) { position = at; }
    void render(Camera*) override {
        glTranslatef(position.x, position.y, position.z);
        glColor3ub(r, g, b);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, 0);
        glVertex3f(1, -1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(-1, 1, 0);
        glEnd();
    }
    GLubyte r, g, b;
};

class SceneObjectPicture : public vxtest::GLTest {
protected:
    SceneObjectPicture() : vxtest::GLTest(128, 128) {}
};

TEST_F(SceneObjectPicture, ObjectsAppearWhereTheCameraAndTheirParentsPutThem) {
    SceneObject world;
    auto* red = new Square(Vector3(-5, 0, 0), 255, 0, 0);
    auto* green = new Square(Vector3(0, 4, 0), 0, 255, 0);  // on top of red
    auto* blue = new Square(Vector3(5, 0, 0), 0, 0, 255);   // red's sibling
    red->attachTo(&world);
    green->attachTo(red);
    blue->attachTo(&world);

    Camera camera;
    camera.pitch = 0.0f;
    camera.update();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, 1.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    camera.apply();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    world.renderTree(&camera);
    glFinish();

    // Where the three centres project in window pixels.
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    struct Spot {
        const char* name;
        Vector3 world;
        std::vector<std::uint8_t> colour;
    };
    const Spot spots[] = {
        {"red", {-5, 0, 0}, {255, 0, 0}},
        {"green above red", {-5, 4, 0}, {0, 255, 0}},
        {"blue right of centre", {5, 0, 0}, {0, 0, 255}},
        {"nothing at the centre", {0, 0, 0}, {0, 0, 0}},
        {"nothing above blue", {5, 4, 0}, {0, 0, 0}},
    };
    for (const auto& s : spots) {
        SCOPED_TRACE(s.name);
        GLdouble wx, wy, wz;
        ASSERT_TRUE(gluProject(s.world.x, s.world.y, s.world.z, model, proj, view, &wx, &wy, &wz));
        const auto p = pixel(static_cast<int>(wx), static_cast<int>(wy));
        EXPECT_EQ(p[0], s.colour[0]);
        EXPECT_EQ(p[1], s.colour[1]);
        EXPECT_EQ(p[2], s.colour[2]);
    }
    // Seen from +z with y up, +x is on the right.
    GLdouble rx, ry, rz, bx, by, bz;
    gluProject(-5, 0, 0, model, proj, view, &rx, &ry, &rz);
    gluProject(5, 0, 0, model, proj, view, &bx, &by, &bz);
    EXPECT_LT(rx, 64.0);
    EXPECT_GT(bx, 64.0);
}

}  // namespace
