// When an armature reports frame and movement events, and what its callbacks may safely do.
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Checks which events an armature reports, in what order and on which step. The fixture's add()
// puts an armature on the scene and hooks up callbacks that append a Heard entry to one shared
// list, stamped with the fixture's step count. A test then plays a movement, advances time through
// the fixture's step() and compares the list with the expected one. Callbacks have to be set
// before play(), because START is reported from inside that call. Tests that run several armatures
// in turn clear the list and take the old armature off the scene in between.
struct Heard {
    int step;
    std::string what;
    bool operator==(const Heard&) const = default;
};

// Lets googletest print readable entries when two lists differ: step 3 and "e3 on hat" come out as
// "e3 on hat@3".
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << h.what << "@" << h.step;
}

/// The name of a frame event as the handler heard it.
const std::string& nameOf(Bone* bone, int event) {
    // The handler receives an id that has meaning only within one armature's data, so the name is
    // looked up through the bone's own armature.
    return bone->getArmature()->getArmatureData()->eventName(event);
}

const char* typeName(MovementEventType t) {
    return t == START ? "START" : t == COMPLETE ? "COMPLETE" : "LOOP_COMPLETE";
}

class ArmatureEvents : public GameTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_rig.ExportJson"));
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/test_slow.ExportJson"));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Taken on the harness directly, so the count stays at 0 and whatever play() reports
        // before the first counted step is stamped 0.
        harness.step();
    }

    /// An armature on the scene whose events go to `heard`, stamped with the step count.
    Armature* add(const std::string& name, Node* parent = nullptr) {
        Armature* a = Armature::create(name);
        (parent ? parent : scene)->addChild(a);
        listen(a);
        return a;
    }
    // Replaces both callbacks of the armature. A test that wants shorter names or reactions sets
    // its own afterwards, and the one it leaves alone goes on recording.
    void listen(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& m) {
                heard.push_back({steps, std::string(typeName(t)) + " " + m});
            });
        a->getAnimation()->setFrameEventCallFunc([this](Bone* bone, int e, int, int) {
            heard.push_back({steps, nameOf(bone, e) + " on " + bone->getName()});
        });
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the frame runs, so events of the first step are stamped 1. A direct
            // harness.step() would advance the animation without moving the stamps.
            ++steps;
            harness.step();
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) {
            out.push_back(h.what);
        }
        return out;
    }

    TestHarness harness{STONEWAKE_TEST_FIXTURES "/anim"};
    Scene* scene = nullptr;
    std::vector<Heard> heard;
    int steps = 0;
};

struct SpeedCase {
    float speed;
    bool hidden;
    std::vector<Heard> expected; // after START at step 0
    // Well beyond the expected completion, 40 steps for a movement that ends at 10 for example, so
    // that a repeated event or a second COMPLETE would show up in the list.
    int stepsToRun;
};

// The fixture base already brings in googletest's Test class, so the parameter is added through
// the interface class instead of TestWithParam.
class FrameEventsAtSpeed : public ArmatureEvents, public ::testing::WithParamInterface<SpeedCase> {};

// "once" lasts 10 frames at 60 frames per second, with events on frames 0, 3, 4 and 9.
TEST_P(FrameEventsAtSpeed, FireOncePerKeyframeCrossedThenCompleteOnce) {
    const SpeedCase& c = GetParam();
    Armature* a = add("test_rig");
    // Visibility must not affect timing: the hidden cases follow the same step arithmetic as the
    // visible ones.
    a->setVisible(!c.hidden);
    a->getAnimation()->setSpeedScale(c.speed);
    a->getAnimation()->play("once");
    step(c.stepsToRun);
    std::vector<Heard> expected{{0, "START once"}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // A finished movement stays on its last index, 9, and does not report its length, 10.
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 9);
}

// An event on frame f is due on the first step n with n × speed ≥ f, and frame 0 on step 1. At
// 0.06, frame 3 gives 3 / 0.06 = 50, frame 4 gives 66.7 and so 67, frame 9 gives 150, and the end
// at 10 gives 167. Where the quotient is whole, as for 50 and 150, float rounding must not delay
// the event by a step.
INSTANTIATE_TEST_SUITE_P(
    Speeds, FrameEventsAtSpeed,
    ::testing::Values(
        SpeedCase{1.0f,
                  false,
                  {{1, "e0 on arm"},
                   {3, "e3 on hat"},
                   {4, "e4 on root"},
                   {9, "e9 on joint"},
                   {10, "COMPLETE once"}},
                  40},
        // Slow speeds hold a frame for many steps: each event still fires once.
        SpeedCase{0.06f,
                  false,
                  {{1, "e0 on arm"},
                   {50, "e3 on hat"},
                   {67, "e4 on root"},
                   {150, "e9 on joint"},
                   {167, "COMPLETE once"}},
                  400},
        SpeedCase{0.2f,
                  false,
                  {{1, "e0 on arm"},
                   {15, "e3 on hat"},
                   {20, "e4 on root"},
                   {45, "e9 on joint"},
                   {50, "COMPLETE once"}},
                  120},
        SpeedCase{0.3f,
                  true,
                  {{1, "e0 on arm"},
                   {10, "e3 on hat"},
                   {14, "e4 on root"},
                   {30, "e9 on joint"},
                   {34, "COMPLETE once"}},
                  80},
        // Fast speeds skip frames: the skipped events fire in frame order within the step,
        // before the completion of the same step.
        SpeedCase{
            2.0f,
            true,
            {{1, "e0 on arm"}, {2, "e3 on hat"}, {2, "e4 on root"}, {5, "e9 on joint"}, {5, "COMPLETE once"}},
            20},
        SpeedCase{
            5.0f,
            false,
            {{1, "e0 on arm"}, {1, "e3 on hat"}, {1, "e4 on root"}, {2, "e9 on joint"}, {2, "COMPLETE once"}},
            10},
        SpeedCase{
            40.0f,
            false,
            {{1, "e0 on arm"}, {1, "e3 on hat"}, {1, "e4 on root"}, {1, "e9 on joint"}, {1, "COMPLETE once"}},
            10}),
    // Named by the speed in hundredths: Speed006 is 0.06.
    [](const ::testing::TestParamInfo<SpeedCase>& info) {
        char name[32];
        // Rounded because speeds such as 0.06 have no exact float value. The hidden case at 0.3
        // becomes Speed030Hidden; googletest needs these names to be unique and free of
        // punctuation.
        std::snprintf(name, sizeof name, "Speed%03ld%s", std::lround(info.param.speed * 100),
                      info.param.hidden ? "Hidden" : "");
        return std::string(name);
    });

TEST_F(ArmatureEvents, LoopingMovementReportsEachLoopAndNeverCompletes) {
    struct Case {
        float speed;
        int steps;
        std::vector<Heard> expected;
    };
    // "loop" is 4 frames long with events on 0 and 2. At 3 frames a step the position runs 3, 6,
    // 9: step 2 crosses the wrap at 4 and reaches frame 2 of the next pass, step 3 crosses the
    // wrap at 8 but stops short of the event due at 10. LOOP_COMPLETE comes before the l0 of the
    // pass it opens.
    const Case cases[] = {
        {1.0f,
         9,
         {{0, "START loop"},
          {1, "l0 on root"},
          {2, "l2 on root"},
          {4, "LOOP_COMPLETE loop"},
          {4, "l0 on root"},
          {6, "l2 on root"},
          {8, "LOOP_COMPLETE loop"},
          {8, "l0 on root"}}},
        // Three frames a step: the wrap and the next pass's events land in one step.
        {3.0f,
         3,
         {{0, "START loop"},
          {1, "l0 on root"},
          {1, "l2 on root"},
          {2, "LOOP_COMPLETE loop"},
          {2, "l0 on root"},
          {2, "l2 on root"},
          {3, "LOOP_COMPLETE loop"},
          {3, "l0 on root"}}},
    };
    for (const Case& c : cases) {
        heard.clear();
        Armature* a = add("test_rig");
        a->getAnimation()->setSpeedScale(c.speed);
        // Reset before play() so that START is stamped 0 in the second case too.
        steps = 0;
        a->getAnimation()->play("loop");
        step(c.steps);
        EXPECT_EQ(heard, c.expected) << "speed " << c.speed;
        // Left on the scene, this looping armature would go on writing into the list the next case
        // compares.
        a->removeFromParent();
    }
}

// The file's order gives the indices: "once" 0, "loop" 1.
TEST_F(ArmatureEvents, PlayByIndexAndTheLoopOverrideDecideHowAMovementEnds) {
    struct Case {
        const char* what;
        std::function<void(ArmatureAnimation*)> play;
        std::vector<std::string> expected; // after 12 steps
    };
    // The third argument overrides how the movement was authored: 0 makes "loop" end after one
    // pass, 1 makes "once" repeat, and leaving it out keeps the file's setting. Within 12 steps
    // "loop" wraps at 4, 8 and 12, and the looped "once" wraps at 10, too early for its second e3.
    const Case cases[] = {
        {"index 1, as authored",
         [](ArmatureAnimation* p) { p->playWithIndex(1); },
         {"START loop", "l0", "l2", "LOOP_COMPLETE loop", "l0", "l2", "LOOP_COMPLETE loop", "l0", "l2",
          "LOOP_COMPLETE loop", "l0"}},
        {"index 1, once",
         [](ArmatureAnimation* p) { p->playWithIndex(1, -1, 0); },
         {"START loop", "l0", "l2", "COMPLETE loop"}},
        {"by name, looping a movement authored to end",
         [](ArmatureAnimation* p) { p->play("once", -1, 1); },
         {"START once", "e0", "e3", "e4", "e9", "LOOP_COMPLETE once", "e0"}},
        {"index 0, as authored",
         [](ArmatureAnimation* p) { p->playWithIndex(0); },
         {"START once", "e0", "e3", "e4", "e9", "COMPLETE once"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        Armature* a = add("test_rig");
        // Takes the place of the callback add() installed, to record the event without its bone;
        // the movement callback stays.
        a->getAnimation()->setFrameEventCallFunc([this](Bone* bone, int e, int, int) {
            heard.push_back({steps, nameOf(bone, e)});
        });
        c.play(a->getAnimation());
        step(12);
        EXPECT_EQ(names(), c.expected) << c.what;
        a->removeFromParent();
    }
}

TEST_F(ArmatureEvents, PausedArmatureFiresNothingAndResumesWhereItStood) {
    Armature* a = add("test_rig");
    a->getAnimation()->play("once");
    step(2);
    a->getAnimation()->pause();
    EXPECT_TRUE(a->getAnimation()->isPause());
    step(50);
    EXPECT_EQ(names(), (std::vector<std::string>{"START once", "e0 on arm"}));
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 2);
    a->getAnimation()->resume();
    step(1);
    // The step count runs on during the pause while the movement stands at frame 2, so frame 3 is
    // reached on step 2 + 50 + 1 = 53.
    EXPECT_EQ(heard.back(), (Heard{53, "e3 on hat"}));
}

TEST_F(ArmatureEvents, PausingOneArmatureLeavesItsSiblingRunning) {
    Node* unit = Node::create();
    scene->addChild(unit);
    Armature* body = add("test_rig", unit);
    Armature* show = add("test_rig", unit);
    body->getAnimation()->play("once");
    show->getAnimation()->play("once");
    // Paused before its first step, so the body must stay on frame 0, while 12 steps carry its
    // sibling past the end at 10.
    body->getAnimation()->pause();
    step(12);
    EXPECT_EQ(body->getAnimation()->getCurrentFrameIndex(), 0);
    EXPECT_FALSE(body->getAnimation()->isComplete());
    EXPECT_TRUE(show->getAnimation()->isComplete());
    EXPECT_FALSE(show->getAnimation()->isPause());
}

TEST_F(ArmatureEvents, InterruptedMovementReportsNoCompletion) {
    Armature* a = add("test_rig");
    a->getAnimation()->play("once");
    step(5);
    // At frame 5 "once" still has e9 and its completion ahead; starting "fade" must discard both,
    // so the next entry is START fade.
    a->getAnimation()->play("fade");
    step(20);
    EXPECT_EQ(names(), (std::vector<std::string>{"START once", "e0 on arm", "e3 on hat", "e4 on root",
                                                 "START fade", "COMPLETE fade"}));
    heard.clear();
    a->getAnimation()->play("once");
    step(3);
    // Stopping is as silent as being replaced: 20 further steps add neither an event nor COMPLETE.
    a->getAnimation()->stop();
    step(20);
    EXPECT_EQ(names(), (std::vector<std::string>{"START once", "e0 on arm", "e3 on hat"}));
}

TEST_F(ArmatureEvents, FrameIndexRisesSteadilyAtAnySpeed) {
    for (float speed : {0.06f, 0.2f, 0.3f, 1.0f, 1.45f}) {
        Armature* a = add("test_rig");
        a->getAnimation()->setSpeedScale(speed);
        a->getAnimation()->play("once");
        EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 0);
        int last = 0;
        // Starts at 1 because index 0 was already seen before the first step.
        int seen = 1;
        while (!a->getAnimation()->isComplete()) {
            step();
            const int now = a->getAnimation()->getCurrentFrameIndex();
            EXPECT_GE(now, last) << "speed " << speed;
            // Above speed 1 an index may be skipped: at 1.45 the position goes from 2.9 to 4.35.
            // That is why a jump of 2 is allowed here and the count of ten is checked only up to
            // speed 1.
            EXPECT_LE(now - last, 2) << "speed " << speed;
            seen += now != last ? 1 : 0;
            last = now;
        }
        EXPECT_EQ(last, 9);
        if (speed <= 1.0f) {
            EXPECT_EQ(seen, 10) << "every index shows at speeds up to 1, speed " << speed;
        }
        a->removeFromParent();
    }
}

TEST_F(ArmatureEvents, FrameRateAndSpeedSetTheLength) {
    // 24 frames at 24 frames per second last one second: 60 steps at speed 1, 120 at 0.5.
    for (auto [speed, expectedSteps] : {std::pair{1.0f, 60}, std::pair{0.5f, 120}, std::pair{2.0f, 30}}) {
        Armature* a = add("test_slow");
        a->getAnimation()->setSpeedScale(speed);
        EXPECT_FLOAT_EQ(a->getAnimation()->getSpeedScale(), speed);
        a->getAnimation()->play("second");
        int n = 0;
        // The cap turns a movement that fails to end into a wrong count instead of an endless
        // loop.
        while (!a->getAnimation()->isComplete() && n < 1000) {
            step();
            ++n;
        }
        EXPECT_EQ(n, expectedSteps) << "speed " << speed;
        a->removeFromParent();
    }
}

TEST_F(ArmatureEvents, CallbacksMayPlayAgainFromCompleteAndFrameEvents) {
    Armature* a = add("test_rig");
    int completes = 0;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* self, MovementEventType t, const std::string& m) {
            heard.push_back({steps, std::string(typeName(t)) + " " + m});
            // The counter moves only on COMPLETE, because && skips the increment otherwise. The
            // first two completions start "once" again; the third, which is that of "fade", brings
            // it to 3 and ends the chain.
            if (t == COMPLETE && ++completes < 3) {
                self->getAnimation()->play("once"); // chained as a combo would
            }
        });
    a->getAnimation()->setFrameEventCallFunc([&](Bone* bone, int e, int, int) {
        heard.push_back({steps, nameOf(bone, e)});
        // True in the third run of "once". At speed 5 its first step covers e0, e3 and e4, so
        // calling play() from e3 must also drop the e4 still pending in that same step.
        if (nameOf(bone, e) == "e3" && completes == 2) {
            bone->getArmature()->getAnimation()->play("fade"); // cuts "once" short
        }
    });
    a->getAnimation()->setSpeedScale(5.0f);
    a->getAnimation()->play("once");
    step(10);
    EXPECT_EQ(names(), (std::vector<std::string>{"START once", "e0", "e3", "e4", "e9", "COMPLETE once",
                                                 "START once", "e0", "e3", "e4", "e9", "COMPLETE once",
                                                 "START once", "e0", "e3", "START fade", "COMPLETE fade"}));
}

TEST_F(ArmatureEvents, CallbacksMayHideRemoveAndReleaseTheArmatureAndItsParent) {
    struct Case {
        // More than a label: the code below looks in it for "parent", "callbacks" and exactly
        // "hide" to choose the object to retain and the events to expect, so rewording a case can
        // change what it tests.
        const char* what;
        std::function<void(Armature*)> act;
        bool retained; // the game holds a reference of its own, let go in the callback
    };
    const Case cases[] = {
        {"hide", [](Armature* a) { a->setVisible(false); }, false},
        {"remove itself", [](Armature* a) { a->removeFromParent(); }, false},
        {"remove and release itself",
         [](Armature* a) {
             a->removeFromParent();
             a->release();
         },
         true},
        {"remove its parent", [](Armature* a) { a->getParent()->removeFromParent(); }, false},
        {"remove and release its parent",
         [](Armature* a) {
             Node* unit = a->getParent();
             unit->removeFromParent();
             unit->release();
         },
         true},
        {"remove the parent, then replace its own callbacks",
         [](Armature* a) {
             a->getParent()->removeFromParent();
             a->getAnimation()->setFrameEventCallFunc(nullptr);
             a->getAnimation()->setMovementEventCallFunc(nullptr);
         },
         false},
    };
    for (const Case& c : cases) {
        // The action runs once in the middle of a step that has another event to come, and once at
        // the very end of the movement.
        for (const char* trigger : {"e3", "COMPLETE"}) {
            heard.clear();
            Node* unit = Node::create();
            scene->addChild(unit);
            Armature* a = Armature::create("test_rig");
            unit->addChild(a);
            // Adds the reference that the case's callback releases: on the parent if the case
            // names it, otherwise on the armature. Without it that release would be one too many.
            if (c.retained) {
                (std::string(c.what).find("parent") != std::string::npos ? static_cast<Ref*>(unit) : a)
                    ->retain();
            }
            a->getAnimation()->setMovementEventCallFunc(
                [&, trigger](Armature* self, MovementEventType t, const std::string&) {
                    heard.push_back({steps, typeName(t)});
                    if (t == COMPLETE && std::string(trigger) == "COMPLETE") {
                        c.act(self);
                    }
                });
            a->getAnimation()->setFrameEventCallFunc([&, trigger](Bone* bone, int e, int, int) {
                heard.push_back({steps, nameOf(bone, e)});
                if (nameOf(bone, e) == trigger) {
                    c.act(bone->getArmature());
                }
            });
            // At 4 frames a step, e0, e3 and e4 fall into step 1, and e9 and COMPLETE into step 3.
            // Removal on e3 therefore still lets e4 through but not e9, and two steps remain after
            // the end.
            a->getAnimation()->setSpeedScale(4.0f);
            a->getAnimation()->play("once");
            step(5); // removed objects go at the end of the frame; ASan checks what follows
            // Removal ends the updates, not the step under way; dropped callbacks hear nothing more.
            const bool hidden = std::string(c.what) == "hide";
            const bool dropped = std::string(c.what).find("callbacks") != std::string::npos;
            // With COMPLETE as the trigger everything has been reported before the action runs, so
            // the full list is expected whatever the action does. Hiding stops nothing on either
            // trigger, and clearing the callbacks on e3 silences even the e4 of the same step.
            const std::vector<std::string> expected =
                hidden || std::string(trigger) == "COMPLETE"
                    ? std::vector<std::string>{"START", "e0", "e3", "e4", "e9", "COMPLETE"}
                : dropped ? std::vector<std::string>{"START", "e0", "e3"}
                          : std::vector<std::string>{"START", "e0", "e3", "e4"};
            EXPECT_EQ(names(), expected) << c.what << " on " << trigger;
            // The hidden armature is still attached and would go on being updated in later rounds;
            // in the other cases the action itself has detached it.
            if (hidden) {
                unit->removeFromParent();
            }
        }
    }
}

} // namespace

TEST_F(ArmatureEvents, FrameEventsRunFromFrameZeroDuringTheBlendIn) {
    // Blending from the previous pose changes how the bones look, never when hits land.
    auto run = [this](int blendFrames) {
        heard.clear();
        steps = 0;
        Armature* a = add("test_rig");
        // Three steps of "loop" give the bones a previous pose to blend from. What they reported
        // is then cleared and the count reset, so both runs are stamped from the start of "once".
        a->getAnimation()->play("loop");
        step(3);
        heard.clear();
        steps = 0;
        a->getAnimation()->play("once", blendFrames);
        step(12);
        a->removeFromParent();
        // Returned by value, so the first run's list survives the clearing done by the second.
        return heard;
    };
    const std::vector<Heard> cut = run(0);
    const std::vector<Heard> blended = run(4);
    // Two empty lists would also be equal, so the comparison needs proof that something was heard.
    // The 4 blend frames overlap e0, e3 and e4, the events a late start would shift.
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(blended, cut);
}
