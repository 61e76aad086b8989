// End values and timing of actions, easing curves and composites.
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EaseActions.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// A running scene with one node in it, for tests that need actions to progress. The harness is
// declared first, so it is built before the scene and node and destroyed after the pointers to
// them. Those pointers own nothing: a test that removes the node must hold its own reference. The
// single step gets the scene going before an action is added.
struct Fixture {
    TestHarness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    Fixture() {
        Director::getInstance()->runWithScene(scene);
        scene->addChild(node);
        h.step();
    }
};

// A custom interval action as the battle's screen shake is written: it wobbles the node and
// restores the position it started from when it stops.
class Wobble : public ActionInterval {
public:
    // The result is autoreleased, so the caller has to hand it to something that retains it, such
    // as runAction or a sequence.
    static Wobble* create(float d, float strength) {
        auto* w = new Wobble();
        w->initWithDuration(d);
        w->strength_ = strength;
        w->autorelease();
        return w;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Taken at the start and not in create, so that inside a sequence it is the position the
        // node has when this step's turn comes.
        initial_ = target->getPosition();
    }
    void update(float t) override {
        // Dividing by 2 to the 31st brings a 31-bit value into the range 0 to 1, which the next
        // line maps to an offset from -strength to +strength, scaled by progress. With strength
        // 20, r 0.75 and t 0.5 the node sits (-20 + 30) × 0.5 = 5 to the right of its start. Each
        // offset is added to initial_, not to the current position, so the wobble cannot drift.
        const float r = static_cast<float>(Random::nextInt31()) / 2147483648.0f;
        target_->setPosition(initial_ + Vec2(-strength_ + 2 * strength_ * r, 0) * t);
    }
    void stop() override {
        // At t = 1 the last offset is at full scale, so the node would be left displaced without
        // this. It is done before the base class ends the action, while target_ is still in use.
        target_->setPosition(initial_);
        ActionInterval::stop();
    }

private:
    Vec2 initial_;
    float strength_ = 0;
};

} // namespace

class Actions : public GameTest {};
class Easing : public GameTest {};

TEST_F(Easing, CurvesEndWhereTheyStart) {
    struct Case {
        const char* name;
        float (*curve)(float);
        float mid;
    };
    // The middle values follow from the curves: sine in gives 1 - cos(45°) = 0.29289, sine out
    // gives sin(45°) = 0.70711, and the two in-out curves pass through one half by symmetry.
    const Case cases[] = {
        {"back in-out", easing::backInOut, 0.5f}, {"bounce out", easing::bounceOut, 0.765625f},
        {"sine in", easing::sineIn, 0.29289f},    {"sine out", easing::sineOut, 0.70711f},
        {"sine in-out", easing::sineInOut, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6);
        EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6);
        EXPECT_NEAR(c.curve(0.5f), c.mid, 1e-4);
    }
    // Back in-out overshoots below 0 early on.
    EXPECT_LT(easing::backInOut(0.1f), 0.0f);
}

TEST_F(Actions, EndValuesAndFrameCounts) {
    struct Case {
        const char* what;
        // A factory and not a finished action, so that each action is made in its own round, after
        // that round's Fixture exists and just before the node takes it.
        std::function<Action*()> make;
        // Duration times 60: 0.3 seconds is 18 frames. Instant actions count as 1.
        int framesToFinish;
        // Positions are judged from the start at (10, 10), so a move by (100, -20) ends at (110,
        // -10).
        std::function<void(Node*)> check;
    };
    const Case cases[] = {
        {"move by",
         [] {
             return MoveBy::create(0.3f, {100, -20});
         },
         18, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, -10)); }},
        {"move to",
         [] {
             return MoveTo::create(0.2f, {0, 0});
         },
         12, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 0)); }},
        {"eased move to ends exactly",
         [] {
             return EaseBackInOut::create(MoveTo::create(0.2f, {5, 7}));
         },
         12, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 7)); }},
        {"bounce-eased move by",
         [] {
             return EaseBounceOut::create(MoveBy::create(0.1f, {-10, 0}));
         },
         6, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 10)); }},
        {"scale to", [] { return ScaleTo::create(0.1f, 1.3f); }, 6,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.3f); }},
        {"sine-eased scale to 0", [] { return EaseSineOut::create(ScaleTo::create(0.1f, 0.0f)); }, 6,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 0.0f); }},
        {"fade out stays at 0", [] { return FadeOut::create(1.0f); }, 60,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade to", [] { return FadeTo::create(0.5f, 100); }, 30,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"blink restores visibility", [] { return Blink::create(1.0f, 5); }, 60,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"hide", [] { return Hide::create(); }, 1, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show after hide", [] { return Sequence::create(Hide::create(), Show::create()); }, 1,
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"remove self", [] { return RemoveSelf::create(); }, 1,
         [](Node* n) { EXPECT_EQ(n->getParent(), nullptr); }},
        {"callback with node and data",
         [] {
             // Static because the callback reads it through a pointer after this factory has
             // returned.
             static int payload = 7;
             return CallFuncND::create([](Node* n, void* data) { n->setTag(*static_cast<int*>(data)); },
                                       &payload);
         },
         1, [](Node* n) { EXPECT_EQ(n->getTag(), 7); }},
        {"spawn ends with its longest",
         [] { return Spawn::create(ScaleTo::create(1.0f, 2.5f), FadeOut::create(0.5f)); }, 60,
         [](Node* n) {
             // The fade is over after 30 of the 60 frames, so this also shows that a finished part
             // keeps its end value while the longer one goes on.
             EXPECT_FLOAT_EQ(n->getScale(), 2.5f);
             EXPECT_EQ(n->getOpacity(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        RefPtr<Node> keep = f.node; // outlives its removal
        f.node->setPosition(10, 10);
        f.node->runAction(c.make());
        // Stops one frame short of the end. For an instant action that is zero frames, so the
        // check below also shows that runAction only queues it and does not carry it out at once.
        f.h.step(c.framesToFinish - 1);
        EXPECT_EQ(f.node->getNumberOfRunningActions(), 1u) << "finished early";
        f.h.step(1);
        EXPECT_EQ(f.node->getNumberOfRunningActions(), 0u) << "not finished on time";
        c.check(f.node);
    }
}

TEST_F(Actions, RelativeMovesAddUp) {
    Fixture f;
    // Each move lasts 15 frames, and the second starts after 6, so they overlap for 9. The sum of
    // 40 comes out only if each adds its own change per frame to the current position, instead of
    // setting one worked out from its start.
    f.node->runAction(MoveBy::create(0.25f, {0, 20}));
    f.h.step(6);
    f.node->runAction(MoveBy::create(0.25f, {0, 20}));
    f.node->setPositionX(50); // game code moving the node meanwhile is kept too
    f.h.step(30);
    EXPECT_EQ(f.node->getPosition(), Vec2(50, 40));
}

TEST_F(Actions, ZeroLengthSequenceCallsBackOnTheNextFrame) {
    Fixture f;
    unsigned long calledOn = 0;
    const unsigned long ranOn = Director::getInstance()->getTotalFrames();
    f.node->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] {
                                           calledOn = Director::getInstance()->getTotalFrames();
                                       })));
    f.h.step(2);
    // A callback that never ran fails here as well: calledOn would still be 0, while ranOn + 1 is
    // at least 1.
    EXPECT_EQ(calledOn, ranOn + 1);
}

TEST_F(Actions, SequenceStopsEachStepBeforeTheNextStarts) {
    Fixture f;
    f.node->setPosition(100, 100);
    Vec2 seenByCallback;
    f.node->runAction(Sequence::create(
        Wobble::create(0.3f, 20), CallFuncN::create([&](Node* n) { seenByCallback = n->getPosition(); })));
    // The wobble lasts 18 frames, so the node is still displaced after 10 and the callback has run
    // after 20. It sees (100, 100) only if the sequence calls stop on the wobble first.
    f.h.step(10);
    EXPECT_NE(f.node->getPosition(), Vec2(100, 100));
    f.h.step(10);
    EXPECT_EQ(seenByCallback, Vec2(100, 100));
}

TEST_F(Actions, StoppingAllActionsRestoresCustomActions) {
    Fixture f;
    f.node->setPosition(5, 5);
    f.node->runAction(Wobble::create(1.0f, 30));
    f.h.step(5);
    f.node->stopAllActions();
    // Checked without another step: the stop has to reach the action, and put the position back,
    // within the call itself.
    EXPECT_EQ(f.node->getPosition(), Vec2(5, 5));
}

TEST_F(Actions, CallbacksMayStopTheirOwnNodesActionsOrRemoveIt) {
    Fixture f;
    // This reference keeps the node alive after the callback removes it from its parent, so it can
    // still be examined.
    RefPtr<Node> bullet = Node::create();
    f.scene->addChild(bullet.get());
    int after = 0;
    bullet->runAction(MoveBy::create(1.0f, {10, 0}));
    // The callback fires after about 6 frames, in the middle of its own sequence and with the
    // one-second move still running. Whatever steps the actions must cope with the list being
    // emptied under it.
    bullet->runAction(Sequence::create(MoveBy::create(0.1f, {0, 10}), CallFuncN::create([](Node* n) {
                                           n->stopAllActions();
                                           n->unscheduleAllCallbacks();
                                           n->removeFromParent();
                                       }),
                                       CallFunc::create([&] { ++after; })));
    f.h.step(30);
    EXPECT_EQ(after, 0); // the rest of a stopped sequence never runs
    EXPECT_EQ(bullet->getParent(), nullptr);
}

TEST_F(Actions, PausedRightAfterStartingMakesNoProgress) {
    Fixture f;
    f.node->setPosition(0, 0);
    f.node->runAction(MoveBy::create(1.0f, {60, 0}));
    f.node->pause();
    f.h.step(30);
    EXPECT_EQ(f.node->getPosition(), Vec2(0, 0));
    f.node->resume();
    // Half of the 60 frames, so half the distance. Had the paused frames counted, the node would
    // already stand at 60.
    f.h.step(30);
    EXPECT_NEAR(f.node->getPositionX(), 30.0f, 1e-3);
}

TEST_F(Actions, HiddenNodesKeepRunningTheirActions) {
    Fixture f;
    f.node->setVisible(false);
    f.node->runAction(ScaleTo::create(0.5f, 2.0f));
    // Exactly the 30 frames that the action needs, so a hidden node may not lag by even one.
    f.h.step(30);
    EXPECT_FLOAT_EQ(f.node->getScale(), 2.0f);
}

TEST_F(Actions, ActionsOfANodeNotYetRunningBeginWhenItEnters) {
    Fixture f;
    // Held by the test because it has no parent yet.
    RefPtr<Node> panel = Node::create();
    panel->setPosition(0, -100);
    panel->runAction(MoveTo::create(0.2f, {0, 0})); // started in init, before the screen runs
    f.h.step(30);
    EXPECT_EQ(panel->getPosition(), Vec2(0, -100));
    f.scene->addChild(panel.get());
    // The 12 frames of the move count from entering the scene: still short after 11, exactly there
    // on the twelfth. The 30 frames before that took nothing off.
    f.h.step(11);
    EXPECT_NE(panel->getPosition(), Vec2(0, 0));
    f.h.step(1);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 0));
}
