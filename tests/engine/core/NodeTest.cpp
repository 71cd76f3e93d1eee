/*
 * Tests the node tree: lookup by path, sibling order, transforms, reparenting, activity, component
 * search and Ref handles. The tests build small trees with Node::Create, which attaches a node to
 * the given parent or, without one, to the roots of the active scene. The fixture's Engine has to
 * exist first, and its Step carries out pending destruction. The last two tests have no fixture
 * because they check the rule of exactly one live engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
    int id = 0;
};
class Other : public Component {};

class Nodes : public ::testing::Test {
protected:
    Engine engine;
};

std::vector<std::string> ChildNames(const Node* n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n->childCount(); ++i) out.push_back(n->GetChild(i)->name());
    return out;
}

// Each path segment names a direct child, so "Coin" alone is not found from the canvas although
// two grandchildren have that name. An empty path gives the node itself. A scene lookup starts
// with the root's own name.
TEST_F(Nodes, FindByPathWalksChildNames) {
    Node* root = Node::Create("Canvas");
    Node* top = Node::Create("Top", root);
    Node::Create("Coin", top);
    Node* coin2 = Node::Create("Coin", Node::Create("Bottom", root));
    struct Case {
        const char* path;
        const char* expectedName;  // nullptr: not found
    };
    for (Case c : {Case{"Top", "Top"}, Case{"Top/Coin", "Coin"}, Case{"Bottom/Coin", "Coin"},
                   Case{"Top/Missing", nullptr}, Case{"Coin", nullptr}, Case{"", "Canvas"}}) {
        Node* found = root->Find(c.path);
        if (!c.expectedName) {
            EXPECT_EQ(found, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.path;
        EXPECT_EQ(found->name(), c.expectedName);
    }
    EXPECT_EQ(root->Find("Bottom/Coin"), coin2);
    EXPECT_EQ(engine.scenes().activeScene().Find("Canvas/Bottom/Coin"), coin2);
}

TEST_F(Nodes, SiblingOrderMoves) {
    Node* p = Node::Create("p");
    for (const char* n : {"a", "b", "c", "d"}) Node::Create(n, p);
    // The index is the position after the move: taking "d" out and inserting it at 1 pushes "b"
    // and "c" back.
    p->Find("d")->SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"a", "d", "b", "c"}));
    p->Find("a")->SetAsLastSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"d", "b", "c", "a"}));
    p->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"c", "d", "b", "a"}));
    EXPECT_EQ(p->Find("b")->GetSiblingIndex(), 2);
    // A negative index is clamped to the front.
    p->Find("b")->SetSiblingIndex(-5);
    EXPECT_EQ(p->Find("b")->GetSiblingIndex(), 0);
}

TEST_F(Nodes, WorldTransformComposesParents) {
    Node* p = Node::Create("p");
    p->SetLocalPosition({10, 0, 1});
    p->SetLocalRotation(90);
    p->SetLocalScale(Vector3{2, 3, 1});
    Node* c = Node::Create("c", p);
    c->SetLocalPosition({1, 1, 2});
    // Scale (2, 3) then a quarter turn: (1, 1) -> (2, 3) -> (-3, 2); plus (10, 0).
    Vector3 w = c->position();
    EXPECT_NEAR(w.x, 7.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    EXPECT_NEAR(w.z, 3.0f, 1e-5f);
    EXPECT_NEAR(c->rotation(), 90.0f, 1e-5f);
    EXPECT_EQ(c->lossyScale(), (Vector3{2, 3, 1}));
    // This is the parent's own world position, so the local offset must come out as zero.
    c->SetPosition({10, 0, 1});
    EXPECT_NEAR(c->localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(c->localPosition().y, 0.0f, 1e-5f);
    Vector3 back = c->InverseTransformPoint(c->TransformPoint({0.5f, -2, 0}));
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, -2.0f, 1e-5f);
}

TEST_F(Nodes, SetParentKeepsWorldPoseOrLocalValues) {
    Node* p = Node::Create("p");
    p->SetLocalPosition({5, 5, 0});
    p->SetLocalScale(2.0f);
    p->SetLocalRotation(30);
    Node* kept = Node::Create("kept");
    kept->SetLocalPosition({1, 2, 0});
    // Keeping the world pose means new local values: under a parent scaled by 2 and turned by 30
    // degrees, the node needs a local scale of 0.5 and a turn of -30.
    kept->SetParent(p);
    EXPECT_NEAR(kept->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(kept->position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(kept->rotation(), 0.0f, 1e-4f);
    EXPECT_NEAR(kept->lossyScale().x, 1.0f, 1e-5f);
    Node* local = Node::Create("local");
    local->SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world pose changes: (1, 0) is doubled, turned by 30
    // degrees and shifted by (5, 5), landing near (6.73, 6).
    local->SetParent(p, false);
    EXPECT_EQ(local->localPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(ChildNames(p), (std::vector<std::string>{"kept", "local"}));
    local->SetParent(nullptr);
    EXPECT_EQ(local->parent(), nullptr);
    // A node detached from its parent becomes the last root of the scene.
    EXPECT_EQ(engine.scenes().activeScene().GetRoot(engine.scenes().activeScene().rootCount() - 1), local);
}

TEST_F(Nodes, ReparentingBelowOwnDescendantIsRefused) {
    LogCapture log;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a);
    // Accepting this would close a loop between "a" and "b", so the call logs an error and leaves
    // both links as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(Nodes, ReparentUnderInactiveParentDeactivatesHierarchy) {
    Node* off = Node::Create("off");
    off->SetActive(false);
    Node* n = Node::Create("n");
    n->SetParent(off);
    // Reparenting does not touch the node's own flag, which is why detaching it below makes it
    // active again.
    EXPECT_TRUE(n->activeSelf());
    EXPECT_FALSE(n->activeInHierarchy());
    n->SetParent(nullptr);
    EXPECT_TRUE(n->activeInHierarchy());
}

TEST_F(Nodes, ComponentLookupsByTypeAndActivity) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", a);
    auto* mb = b->AddComponent<Marker>();
    mb->id = 2;
    Node* hidden = Node::Create("hidden", root);
    hidden->AddComponent<Marker>()->id = 3;
    hidden->SetActive(false);
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);
    // Inactive nodes are left out unless true is passed, so "hidden" is counted only in the next
    // check.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The search upward begins at the node itself, so "b" finds its own marker.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
    EXPECT_EQ(mb->GetComponent<Other>(), nullptr);
    auto* other = a->AddComponent<Other>();
    EXPECT_EQ(mb->GetComponentInParent<Other>(), other);
    // A lookup by base class also matches derived components.
    EXPECT_EQ(b->GetComponents<Component>().size(), 1u);
}

TEST_F(Nodes, RefsEmptyOnlyAfterDeletionAndCompareByObject) {
    Node* a = Node::Create("a");
    Ref<Node> r1 = a, r2 = a;
    Ref<Component> rc = a->AddComponent<Marker>();
    EXPECT_TRUE(r1 == r2);
    EXPECT_TRUE(r1 == a);
    Destroy(a);
    EXPECT_TRUE(r1);  // still exists until the end of the frame
    engine.Step(0.01f);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(rc);
    EXPECT_EQ(r1.Get(), nullptr);
    // A Ref whose object is gone equals one that was never set.
    EXPECT_TRUE(r1 == Ref<Node>());
}

TEST(NodeWithoutEngine, CreatingANodeWithoutEngineIsAProgrammingError) {
    EXPECT_THROW(Node::Create("x"), std::logic_error);
}

TEST(NodeWithoutEngine, SecondEngineIsRefused) {
    Engine first;
    // The failed constructor must leave the first engine registered as the current one.
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_EQ(Engine::Current(), &first);
}

}  // namespace
