// World transforms are cached per node; these tests read them between changes (so the caches are
// fresh) and compare with a from-scratch composition of the local transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The world matrix composed afresh from the local values up the chain.
Matrix2D Reference(const Node* n) {
    // The parent's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last. The recursion ends at a node without a parent, so the chain must
    // have no cycle.
    Matrix2D m = Matrix2D::TRS(n->localPosition(), n->localRotation(), n->localScale().xy());
    return n->parent() ? Reference(n->parent()) * m : m;
}

// Compares the matrix and position() separately, since they are two reads that could disagree.
// Reference asks only for local values and parents, so working out the expected matrix first
// requests no world value from the node under test.
void ExpectWorldMatches(const Node* n, const std::string& when) {
    Matrix2D want = Reference(n), got = n->localToWorldMatrix();
    // An absolute tolerance leaves room for float rounding that builds up along a long chain.
    const float tol = 1e-3f;
    EXPECT_NEAR(got.a, want.a, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.b, want.b, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.c, want.c, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.d, want.d, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.tx, want.tx, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.ty, want.ty, tol) << n->name() << " " << when;
    EXPECT_NEAR(got.tz, want.tz, tol) << n->name() << " " << when;
    Vector3 p = n->position();
    EXPECT_NEAR(p.x, want.tx, tol) << n->name() << " " << when;
    EXPECT_NEAR(p.y, want.ty, tol) << n->name() << " " << when;
}

// Gives each test two small trees with mixed moves, turns and a scale, so a node can be moved from
// one chain to the other. SetUp ends with a full read; a change made right after it therefore
// lands on filled caches.
class WorldCache : public ::testing::Test {
protected:
    // Constructed before SetUp creates nodes, and rebuilt with the fixture for each test.
    Engine engine;
    // a -> b -> c -> d, and a separate root e -> f; every world transform read once.
    void SetUp() override {
        a = Node::Create("a");
        b = Node::Create("b", a);
        c = Node::Create("c", b);
        d = Node::Create("d", c);
        e = Node::Create("e");
        f = Node::Create("f", e);
        a->SetLocalPosition({1, 2, 0});
        b->SetLocalPosition({3, 0, 1});
        b->SetLocalRotation(90);
        c->SetLocalPosition({0, 2, 0});
        c->SetLocalScale(2.0f);
        d->SetLocalPosition({1, 1, 0});
        e->SetLocalPosition({-5, 0, 0});
        e->SetLocalRotation(45);
        f->SetLocalPosition({1, 0, 0});
        ReadAll();
    }
    // The values are thrown away because the read itself is the point. Without it a cache might
    // still be stale from an earlier change, and a missed update would go unseen.
    void ReadAll() {
        for (Node* n : {a, b, c, d, e, f}) (void)n->position();
    }
    // Plain pointers that the fixture does not delete. After a node is destroyed its pointer, and
    // those to nodes below it, must not be used again.
    Node *a, *b, *c, *d, *e, *f;
};

TEST_F(WorldCache, DescendantsFollowEveryKindOfAncestorChange) {
    // Traced: b sits at (1+3, 2) = (4, 2). Its 90 degrees turn c's (0, 2) into (-2, 0), giving (2,
    // 2). Then d's (1, 1), doubled by c and turned, becomes (-2, 2), so d ends at (0, 4).
    ASSERT_NEAR(d->position().x, 1 + 3 - 2 - 2, 1e-4f);  // b's 90 degrees turn c's offset and d's
    struct Case {
        const char* what;
        void (*change)(Node* a, Node* b, Node* c);
    };
    // The changes pile up: each case starts from the pose the one before it left, so reordering
    // them changes what is tested. They cover local and world setters at the root, in the middle
    // and on d's direct parent.
    const Case cases[] = {
        {"root moved",
         [](Node* a, Node*, Node*) {
             a->SetLocalPosition({-4, 7, 2});
         }},
        {"root moved in world",
         [](Node* a, Node*, Node*) {
             a->SetPosition({9, 9, 0});
         }},
        {"middle rotated", [](Node*, Node* b, Node*) { b->SetLocalRotation(-30); }},
        {"middle euler set",
         [](Node*, Node* b, Node*) {
             b->SetLocalEulerAngles({0, 0, 12});
         }},
        {"middle world rotation", [](Node*, Node* b, Node*) { b->SetRotation(200); }},
        {"parent scaled",
         [](Node*, Node*, Node* c) {
             c->SetLocalScale({0.5f, 3.0f, 1.0f});
         }},
        {"parent moved in world",
         [](Node*, Node*, Node* c) {
             c->SetPosition({0, 0, 0});
         }},
    };
    // All six nodes are compared, including the untouched e and f, so a change that leaks into the
    // other tree shows too. ReadAll then refreshes everything for the next case.
    for (const Case& k : cases) {
        k.change(a, b, c);
        for (Node* n : {a, b, c, d, e, f}) ExpectWorldMatches(n, k.what);
        ReadAll();
    }
}

TEST_F(WorldCache, ReparentingTakesTheNewChain) {
    c->SetParent(f, false);  // local values kept: the world pose changes with the new chain
    for (Node* n : {c, d}) ExpectWorldMatches(n, "after SetParent(f, false)");
    EXPECT_NEAR(d->position().x, Reference(d).tx, 1e-4f);

    // d is now reached through c, f and e, so its world pose includes their turns and c's scale.
    // Moving it under a, which has only an offset, must fold all that into d's local values.
    Vector3 before = d->position();
    d->SetParent(a);  // world pose kept
    ExpectWorldMatches(d, "after SetParent(a)");
    EXPECT_NEAR(d->position().x, before.x, 1e-4f);
    EXPECT_NEAR(d->position().y, before.y, 1e-4f);

    // The old chain no longer moves the node, the new one does.
    Vector3 held = d->position();
    // f was d's ancestor through c until the move, so a leftover link to the old chain would shift
    // d here.
    f->SetLocalPosition({50, 50, 0});
    EXPECT_NEAR(d->position().x, held.x, 1e-4f);
    a->SetLocalPosition({10, 0, 0});
    ExpectWorldMatches(d, "after the new parent moved");
    // a goes from x = 1 to x = 10 and has no turn or scale, so d moves by exactly 9.
    EXPECT_NEAR(d->position().x, held.x + 9, 1e-4f);

    // With no parent and the local values kept, world and local position must be the same.
    c->SetParent(nullptr, false);  // to the scene root
    ExpectWorldMatches(c, "as a root");
    EXPECT_NEAR(c->position().x, c->localPosition().x, 1e-6f);
}

TEST_F(WorldCache, StaleParentAboveAFreshChildIsNotMissed) {
    // e goes stale while unread; c is then moved below f and read before e is.
    e->SetLocalPosition({20, 0, 0});
    // Reading d now has to climb through c and f to e. A check that stopped at the nearest parent
    // could take an old value of f as current.
    c->SetParent(f, false);
    ExpectWorldMatches(d, "read through a parent that went stale before the move");
    // The read just above went through the whole new chain, so this change tests that e now
    // reaches c and d.
    e->SetLocalRotation(0);
    ExpectWorldMatches(d, "after the new root turned");
}

TEST_F(WorldCache, SiblingOrderAndDestroyLeaveWorldPosesAlone) {
    Node* g = Node::Create("g", b);
    g->SetLocalPosition({0, -1, 0});
    ReadAll();
    Vector3 cw = c->position(), gw = g->position();
    g->SetAsFirstSibling();
    // The index lies past the end of b's two children. Only the poses are checked afterwards, not
    // the resulting order.
    c->SetSiblingIndex(5);
    // Compared exactly, without a tolerance, because reordering gives no reason to compute a
    // different value.
    EXPECT_EQ(c->position(), cw);
    EXPECT_EQ(g->position(), gw);
    // Moving the parent after the reorder checks that the change still reaches the children in
    // their new order.
    b->SetLocalPosition({0, 0, 0});
    for (Node* n : {b, c, d, g}) ExpectWorldMatches(n, "after reorder and a parent move");

    // d lies below c and goes with it, so only g remains under b when the children are counted
    // after the step.
    Destroy(c);
    engine.Step(1.0f / 60);
    ASSERT_EQ(b->childCount(), 1u);
    // Turns the grandparent, so the change must pass through b, whose child list has just shrunk,
    // to reach g.
    a->SetLocalRotation(33);
    ExpectWorldMatches(g, "after a sibling's subtree was destroyed");
}

TEST_F(WorldCache, RandomEditsMatchFreshComposition) {
    // A fixed seed, so a failing step can be reproduced.
    Random rnd(7);
    std::vector<Node*> nodes = {a, b, c, d, e, f};
    // Each new node hangs below one already in the list, which gives 26 nodes with chains of
    // varying depth. The upper end of NextRange is excluded, so the list size is a valid bound for
    // an index.
    for (int i = 0; i < 20; ++i)
        nodes.push_back(
            Node::Create("n" + std::to_string(i), nodes[rnd.NextRange(0, static_cast<int>(nodes.size()))]));
    for (int step = 0; step < 600; ++step) {
        Node* n = nodes[rnd.NextRange(0, static_cast<int>(nodes.size()))];
        // Draws 0 to 5, so default stands for the single value 5.
        switch (rnd.NextRange(0, 6)) {
            case 0:
                n->SetLocalPosition({rnd.NextRange(-5.0f, 5.0f), rnd.NextRange(-5.0f, 5.0f), 0});
                break;
            case 1:
                n->SetLocalRotation(rnd.NextRange(-180.0f, 180.0f));
                break;
            case 2:
                // The factor stays away from zero; a zero scale would flatten the subtree, and the
                // world move in case 3 could not be solved for a local position.
                n->SetLocalScale(rnd.NextRange(0.5f, 1.5f));
                break;
            case 3:
                n->SetPosition({rnd.NextRange(-5.0f, 5.0f), rnd.NextRange(-5.0f, 5.0f), 0});
                break;
            case 4: {
                Node* p = nodes[rnd.NextRange(0, static_cast<int>(nodes.size()))];
                // A new parent below n would close a loop, and Reference would then recurse
                // without end. The move goes to p or to the root, and keeps either the world pose
                // or the local values.
                if (!p->IsChildOf(n))
                    n->SetParent(rnd.NextRange(0, 2) ? p : nullptr, rnd.NextRange(0, 2) == 0);
                break;
            }
            default:
                n->SetSiblingIndex(rnd.NextRange(0, 4));
                break;
        }
        // Read a few nodes so that some caches are fresh when the next change lands.
        for (int r = 0; r < 3; ++r) (void)nodes[rnd.NextRange(0, static_cast<int>(nodes.size()))]->position();
        // Full comparisons happen at steps 49, 99 and so on up to 599, twelve in all. Checking
        // after each step would refresh all the caches and hide errors that need a mix of fresh
        // and stale nodes.
        if (step % 50 == 49)
            for (Node* m : nodes) ExpectWorldMatches(m, "random step " + std::to_string(step));
    }
}

}  // namespace
