// Transforms, drawing order and lifetimes of scene-graph nodes.
#include "engine/core/Node.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Compares each component to within 0.001, because scale and rotation leave small float errors.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Counts destructions so tests can see exactly when an object goes.
class Counted : public Node {
public:
    // The counter is borrowed and must outlive the node, since the destructor writes through it.
    // The new node is autoreleased, so a caller who wants to keep it past the frame gives it a
    // parent or retains it.
    static Counted* create(int* deaths) {
        auto* n = new Counted();
        n->deaths_ = deaths;
        n->autorelease();
        return n;
    }
    ~Counted() override { ++*deaths_; }

private:
    int* deaths_ = nullptr;
};

} // namespace

class NodeLifetime : public GameTest {};
class NodeTransform : public GameTest {};
class NodeTree : public GameTest {};

TEST_F(NodeTransform, AnchorScaleRotationAndMirroring) {
    TestHarness h;
    // A local point is measured from the anchor, scaled, rotated and then moved by the position.
    // In the mirrored centred row, local (0, 0) is (-50, -25) from the anchor; an x scale of -1
    // makes that (50, -25), and adding (200, 100) gives (250, 75). In the rotation row, (100, 0)
    // turned clockwise by 90 degrees with y up becomes (0, -100) and lands on (200, 0).
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation;
        Vec2 local, world;
    };
    // A 100×50 node at (200, 100).
    const Case cases[] = {
        {"anchor at origin", {0, 0}, 1, 1, 0, {0, 0}, {200, 100}},
        {"centred anchor", {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {150, 75}},
        {"scale pivots on anchor", {0.5f, 0.5f}, 2, 2, 0, {0, 0}, {100, 50}},
        {"negative x scale mirrors about the anchor", {0.5f, 0.5f}, -1, 1, 0, {0, 0}, {250, 75}},
        {"negative scale mirrors a far corner", {0, 0}, -1, -1, 0, {100, 50}, {100, 50}},
        {"rotation is clockwise", {0, 0}, 1, 1, 90, {100, 0}, {200, 0}},
        {"anchor beyond the box", {1.5f, 0}, 1, 1, 0, {0, 0}, {50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize({100, 50});
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->setPosition(200, 100);
        expectNear(n->convertToWorldSpace(c.local), c.world);
        // The same pair run backwards checks the inverse transform. No row has a zero scale, which
        // would have no inverse.
        expectNear(n->convertToNodeSpace(c.world), c.local);
    }
}

TEST_F(NodeTransform, NestedParentsWithNegativeScaleRoundTrip) {
    TestHarness h;
    Node* outer = Node::create();
    outer->setPosition(300, 200);
    outer->setScale(-0.9f, 0.9f);
    Node* inner = Node::create();
    inner->setPosition(40, 10);
    inner->setScale(1.2f);
    inner->setRotation(30);
    outer->addChild(inner);
    const Vec2 world = inner->convertToWorldSpace({10, 20});
    expectNear(inner->convertToNodeSpace(world), {10, 20});
    // The mirrored parent flips the child's offset to the left of the parent's origin.
    EXPECT_LT(inner->getWorldPosition().x, 300.0f);
    // The expected point is (264, 209). It depends only on the inner node's position and the outer
    // node's transform: the inner scale of 1.2 and rotation of 30 act about its own origin and
    // don't move it.
    expectNear(inner->getWorldPosition(), {300 - 40 * 0.9f, 200 + 10 * 0.9f});
}

TEST_F(NodeTransform, LayerIsPlacedByItsOriginAndScalesAboutItsAnchor) {
    TestHarness h;
    Layer* layer = Layer::create();
    layer->setPosition(-100, 0);
    const Vec2 before = layer->convertToWorldSpace({0, 0});
    // An anchor of 0.875 across the 800 wide layer is x = 700, and 0.4 of the 480 height is y =
    // 192. This is the pivot used below.
    layer->setAnchorPoint({(400.0f + 300.0f) / 800.0f, 0.4f});
    expectNear(layer->convertToWorldSpace({0, 0}), before); // moving the anchor alone moves nothing
    layer->setScale(1.3f);
    const Vec2 pivot{(400.0f + 300.0f), 0.4f * 480.0f};
    // The pivot stays at (600, 192) whatever the scale, so only the layer's offset of -100 shows.
    // A plain node differs: its position places the anchor, as the first test's centred row shows.
    expectNear(layer->convertToWorldSpace(pivot), pivot + Vec2(-100, 0));
}

TEST_F(NodeTransform, BoundingBoxIsInParentSpace) {
    TestHarness h;
    Node* n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(-2, 1);
    // Scaling by -2 doubles the width to 80 around the anchor at x = 100, so the box runs from 60
    // to 140. The sign must not leak into the box: its width stays positive and minX is the left
    // edge.
    const Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.minX(), 60, 1e-3);
    EXPECT_NEAR(box.size.width, 80, 1e-3);
    EXPECT_NEAR(box.minY(), 90, 1e-3);
}

TEST_F(NodeTree, EqualZKeepsInsertionOrderAndNegativeZDrawsUnderTheParent) {
    TestHarness h;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* under = Node::create();
    parent->addChild(a, 5);
    parent->addChild(b, 5);
    parent->addChild(c, 1);
    parent->addChild(under, -3);
    // Setting the same z every frame (units do) must not reshuffle equal ones.
    for (int i = 0; i < 3; ++i) {
        a->setLocalZOrder(5);
        b->setLocalZOrder(5);
        // No frame runs in this test, so the sort is asked for before the order is read.
        parent->sortAllChildren();
        const std::vector<Node*> expected{under, c, a, b};
        EXPECT_EQ(parent->getChildren(), expected);
    }
    // Going from 5 to 0 puts b between the child at -3 and c at 1, so a real change of z does move
    // a node.
    b->setLocalZOrder(0);
    parent->sortAllChildren();
    const std::vector<Node*> expected{under, b, c, a};
    EXPECT_EQ(parent->getChildren(), expected);
}

TEST_F(NodeTree, LookupByTagAndName) {
    TestHarness h;
    Node* root = Node::create();
    Node* panel = Node::create();
    Node* button = Node::create();
    // The third argument is a tag here and a name in the next call; the two lookups are separate.
    root->addChild(panel, 0, 10003);
    panel->addChild(button, 0, std::string("btn_start"));
    EXPECT_EQ(root->getChildByTag(10003), panel);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->getChildByName("btn_start"), nullptr); // direct children only
    EXPECT_EQ(root->findDescendantByName("btn_start"), button);
    EXPECT_EQ(button->getParent(), panel);
}

TEST_F(NodeLifetime, RemovedNodeLivesUntilTheEndOfTheFrame) {
    TestHarness h;
    int deaths = 0;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Counted* n = Counted::create(&deaths);
    scene->addChild(n);
    // A frame runs first so that the scene is on stage before the action starts.
    h.step();
    bool sawItAlive = false;
    n->runAction(CallFuncN::create([&](Node* self) {
        self->removeFromParent();
        self->setVisible(false); // still a valid object inside its own callback
        // This has to be noted inside the callback: the count is still 0 here, though the parent
        // has let go of the node, and is 1 by the time step returns.
        sawItAlive = deaths == 0;
    }));
    h.step();
    EXPECT_TRUE(sawItAlive);
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeLifetime, RemoveWithCleanupStopsActionsAndTimers) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Each row gives what must be left after the removal: with cleanup neither the action nor the
    // timer, without it both.
    struct Row {
        bool cleanup;
        size_t actionsLeft;
        bool timerLeft;
    };
    for (const Row& row : {Row{true, 0, false}, Row{false, 1, true}}) {
        Node* n = Node::create();
        scene->addChild(n);
        // Five seconds is far longer than the single frame run below, so the action can't have
        // ended by itself.
        n->runAction(MoveBy::create(5, {100, 0}));
        n->schedule([](float) {}, "tick", 0.1f);
        h.step();
        // Removal drops the parent's reference, so the test holds its own to be able to query the
        // node afterwards.
        n->retain();
        n->removeFromParentAndCleanup(row.cleanup);
        EXPECT_EQ(n->getNumberOfRunningActions(), row.actionsLeft);
        EXPECT_EQ(n->isScheduled("tick"), row.timerLeft);
        EXPECT_FALSE(n->isRunning());
        // In the row without cleanup the action and timer are still attached, so they are dropped
        // here before the release that balances the retain.
        n->cleanup();
        n->release();
    }
}

TEST_F(NodeLifetime, ExitTwiceReachesTheSubtreeOnce) {
    // A layer told to exit by the game and then again by the director must not exit its
    // contents twice.
    TestHarness h;
    struct Child : Node {
        int exits = 0;
        void onExit() override {
            ++exits;
            Node::onExit();
        }
    };
    RefPtr<Child> child = new Child();
    child->release(); // the RefPtr holds the only reference
    Node* layer = Node::create();
    layer->addChild(child.get());
    // The layer is only autoreleased, so the director is given it before a frame runs.
    Director::getInstance()->setTopLayer(layer);
    h.step();
    ASSERT_TRUE(child->isRunning());
    // The first exit, made by hand. Clearing the top layer next makes the director exit the same
    // layer again, and that second call must not reach the child.
    layer->onExit();
    Director::getInstance()->setTopLayer(nullptr);
    h.step();
    // The RefPtr keeps the child alive after its layer is dropped, so the counter can still be
    // read.
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(Director::getInstance()->getTopLayer(), nullptr);
}
