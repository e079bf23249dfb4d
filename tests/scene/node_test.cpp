// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A node with a name that logs its destruction.
class Named : public Node {
public:
    Named(std::string name, std::vector<std::string>* log = nullptr) : name(std::move(name)), log(log) {}
    ~Named() override {
        if (log != nullptr) {
            log->push_back(name);
        }
    }
    std::string name;
    std::vector<std::string>* log;
};

std::string nameOf(const Node* n) { return static_cast<const Named*>(n)->name; }

// Checks every invariant of a parent's ring and returns the children's names
// read from firstChild through nextSibling.
std::vector<std::string> ringOf(const Node& parent) {
    std::vector<std::string> names;
    const Node* first = parent.firstChild;
    if (first == nullptr) {
        return names;
    }
    const Node* n = first;
    do {
        EXPECT_EQ(n->parent, &parent) << nameOf(n);
        EXPECT_EQ(n->nextSibling->prevSibling, n) << nameOf(n);
        EXPECT_EQ(n->isFirstChild(), n == first) << nameOf(n);
        EXPECT_EQ(n->isLastChild(), n == first->prevSibling) << nameOf(n);
        names.push_back(nameOf(n));
        n = n->nextSibling;
        if (names.size() > 100) {
            ADD_FAILURE() << "ring does not close";
            break;
        }
    } while (n != first);
    return names;
}

void expectLoose(const Node& n) {
    EXPECT_EQ(n.parent, nullptr);
    EXPECT_EQ(n.prevSibling, &n);
    EXPECT_EQ(n.nextSibling, &n);
    EXPECT_FALSE(n.hasParent());
    EXPECT_FALSE(n.isFirstChild());
    EXPECT_FALSE(n.isLastChild());
}

using Names = std::vector<std::string>;

TEST(Node, NewNodeIsALooseRoot) {
    Named n("n");
    expectLoose(n);
    EXPECT_FALSE(n.hasChild());
    EXPECT_EQ(n.firstChild, nullptr);
}

// P with X, Y, Z attached in order; nodes are stack objects detached before
// they go out of scope.
class NodeRing : public ::testing::Test {
protected:
    void SetUp() override {
        x.attachTo(&p);
        y.attachTo(&p);
        p.addChild(&z);
    }
    void TearDown() override {
        for (Named* n : {&a, &b, &x, &y, &z, &p, &q}) {
            n->detach();
        }
    }
    Named p{"P"}, q{"Q"}, x{"X"}, y{"Y"}, z{"Z"}, a{"A"}, b{"B"};
};

TEST_F(NodeRing, AttachingKeepsOrderOfAttachment) {
    EXPECT_EQ(ringOf(p), (Names{"X", "Y", "Z"}));
    EXPECT_EQ(p.firstChild, &x);
    EXPECT_EQ(x.prevSibling, &z);
    EXPECT_TRUE(p.hasChild());
    EXPECT_FALSE(p.hasParent());
    EXPECT_FALSE(p.isFirstChild());
    EXPECT_FALSE(p.isLastChild());
}

TEST_F(NodeRing, DetachingFirstThenEachMovesFirstChildOn) {
    x.detach();
    expectLoose(x);
    EXPECT_EQ(ringOf(p), (Names{"Y", "Z"}));
    y.detach();
    EXPECT_EQ(ringOf(p), (Names{"Z"}));
    EXPECT_EQ(z.prevSibling, &z);
    EXPECT_TRUE(z.isFirstChild());
    EXPECT_TRUE(z.isLastChild());
    z.detach();
    EXPECT_EQ(p.firstChild, nullptr);
    EXPECT_FALSE(p.hasChild());
    expectLoose(z);
}

TEST_F(NodeRing, DetachingMiddleOrLastClosesTheRing) {
    y.detach();
    EXPECT_EQ(ringOf(p), (Names{"X", "Z"}));
    z.detach();
    EXPECT_EQ(ringOf(p), (Names{"X"}));
    y.detach();  // detaching a loose node changes nothing
    expectLoose(y);
    EXPECT_EQ(ringOf(p), (Names{"X"}));
}

TEST_F(NodeRing, ReattachingMovesToTheEnd) {
    x.attachTo(&p);
    EXPECT_EQ(ringOf(p), (Names{"Y", "Z", "X"}));
}

TEST_F(NodeRing, MovingANodeTakesItsSubtreeAndClosesOldRing) {
    a.attachTo(&y);
    b.attachTo(&y);
    q.addChild(&x);  // Q already has a child before Y arrives
    y.attachTo(&q);
    EXPECT_EQ(ringOf(p), (Names{"Z"}));
    EXPECT_EQ(ringOf(q), (Names{"X", "Y"}));
    EXPECT_EQ(ringOf(y), (Names{"A", "B"}));
    y.detach();
    EXPECT_EQ(ringOf(q), (Names{"X"}));
    EXPECT_EQ(ringOf(y), (Names{"A", "B"}));  // a detached node keeps its children
}

TEST_F(NodeRing, AttachingToNullOnlyDetaches) {
    y.attachTo(nullptr);
    expectLoose(y);
    EXPECT_EQ(ringOf(p), (Names{"X", "Z"}));
}

TEST(NodeDestruction, DestroysSubtreeFirstChildFirstAndLeavesParentRingConsistent) {
    std::vector<std::string> log;
    Named g("G");
    auto* before = new Named("before", &log);
    auto* p = new Named("P", &log);
    auto* after = new Named("after", &log);
    before->attachTo(&g);
    p->attachTo(&g);
    after->attachTo(&g);
    auto* x = new Named("X", &log);
    auto* y = new Named("Y", &log);
    auto* z = new Named("Z", &log);
    auto* x1 = new Named("X1", &log);
    auto* x2 = new Named("X2", &log);
    auto* y1 = new Named("Y1", &log);
    x->attachTo(p);
    y->attachTo(p);
    z->attachTo(p);
    x1->attachTo(x);
    x2->attachTo(x);
    y1->attachTo(y);

    delete p;
    // Each node logs before its own children go, so the log is the
    // depth-first order of destruction.
    EXPECT_EQ(log, (Names{"P", "X", "X1", "X2", "Y", "Y1", "Z"}));
    EXPECT_EQ(ringOf(g), (Names{"before", "after"}));

    log.clear();
    delete before;  // the first child, deleted from outside
    EXPECT_EQ(ringOf(g), (Names{"after"}));
    delete after;
    EXPECT_FALSE(g.hasChild());
    EXPECT_EQ(log, (Names{"before", "after"}));
}

// R: A (A1, A2), B (B1), C.
class NodeWalk : public ::testing::Test {
protected:
    NodeWalk() {
        for (Named* n : {&a, &b, &c}) {
            n->attachTo(&r);
        }
        a1.attachTo(&a);
        a2.attachTo(&a);
        b1.attachTo(&b);
    }
    ~NodeWalk() override {
        for (Named* n : {&a1, &a2, &b1, &a, &b, &c}) {
            n->detach();
        }
    }
    static Names walkFrom(Node& start) {
        Names visited;
        start.walk([&](Node* n) { visited.push_back(nameOf(n)); });
        return visited;
    }
    Named r{"R"}, a{"A"}, b{"B"}, c{"C"}, a1{"A1"}, a2{"A2"}, b1{"B1"};
};

TEST_F(NodeWalk, VisitsInPreOrderFromWhereItStarts) {
    struct Case {
        Node* start;
        Names expected;
    };
    const Case cases[] = {
        {&r, {"R", "A", "A1", "A2", "B", "B1", "C"}},
        {&b, {"B", "B1", "C"}},  // a middle child: its subtree and later siblings
        {&a2, {"A2"}},           // a last child never climbs back up
        {&a1, {"A1", "A2"}},
        {&c, {"C"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(nameOf(t.start));
        EXPECT_EQ(walkFrom(*t.start), t.expected);
    }
}

TEST_F(NodeWalk, ALoneRootIsVisitedOnce) {
    Named lone("lone");
    EXPECT_EQ(walkFrom(lone), (Names{"lone"}));
    // A detached subtree walks on its own, without its former siblings.
    b.detach();
    EXPECT_EQ(walkFrom(b), (Names{"B", "B1"}));
    EXPECT_EQ(walkFrom(r), (Names{"R", "A", "A1", "A2", "C"}));
}

}  // namespace
