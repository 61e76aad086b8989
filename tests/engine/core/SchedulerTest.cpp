// Timer and update timing at the fixed step of 1/60 s.
#include "engine/core/Scheduler.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <vector>

using namespace eng;

namespace {
// Frames are numbered from 1 in the order the director runs them; the timer is scheduled
// before frame 1, so a delay of D seconds fires on frame 60·D.
std::vector<unsigned long> firingFrames(float interval, unsigned repeat, float delay, int frames) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<unsigned long> fired;
    // The director counts a frame before its timers run, so a callback in the first frame records
    // 1.
    scene->schedule([&](float) { fired.push_back(Director::getInstance()->getTotalFrames()); }, "t", interval,
                    repeat, delay);
    h.step(frames);
    return fired;
}
} // namespace

class SchedulerTiming : public GameTest {};

TEST_F(SchedulerTiming, FirstCallAtTheDelayThenEveryInterval) {
    // At 1/60 s a frame, 0.1 s is six frames. With a delay of 0 the first call waits one interval,
    // hence 6, 12, 18. With a delay of 1 s and an interval of 5 s it comes at 60, then every 300
    // frames at 360 and 660. The repeat count is the number of calls after the first, so 0 is a
    // one-shot and 4 gives five.
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<unsigned long> expected;
    };
    const Case cases[] = {
        {"0.1 s is six frames", 0.1f, kRepeatForever, 0.0f, 19, {6, 12, 18}},
        {"every 5 s, first after 1 s", 5.0f, kRepeatForever, 1.0f, 662, {60, 360, 660}},
        {"one-shot after 2 s", 0.0f, 0, 2.0f, 400, {120}},
        {"repeat 4 means five calls", 0.2f, 4, 0.2f, 200, {12, 24, 36, 48, 60}},
        {"typing: nine ticks, the last 0.9 s after the start",
         0.1f,
         8,
         0.1f,
         100,
         {6, 12, 18, 24, 30, 36, 42, 48, 54}},
        {"an interval shorter than a frame fires once a frame",
         0.016f,
         kRepeatForever,
         0.01f,
         5,
         {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each call builds its own harness and scene, so frames count from 1 again in every case.
        EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, c.frames), c.expected);
    }
}

TEST_F(SchedulerTiming, ReschedulingAPendingTimerRestartsIt) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<unsigned long> fired;
    auto hide = [&](float) { fired.push_back(Director::getInstance()->getTotalFrames()); };
    scene->scheduleOnce(hide, "hide", 2.0f);
    h.step(60);
    // The key is the same, so this replaces the pending timer and doesn't add a second one. The
    // new 2 s run from frame 60 and end at 180; a surviving first timer would also have fired at
    // 120.
    scene->scheduleOnce(hide, "hide", 2.0f); // a second hit one second later
    h.step(200);
    EXPECT_EQ(fired, (std::vector<unsigned long>{180}));
}

TEST_F(SchedulerTiming, UnschedulingInsideTheCallbackAndRescheduling) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    int calls = 0;
    // A named std::function is used because the callback has to schedule itself again, which a
    // lambda held in an auto variable can't do.
    std::function<void(float)> step = [&](float) {
        ++calls;
        // The timer is removed while its own callback is running, and the first two calls then add
        // another under the same key. With an interval of 0, a timer that survived this would fire
        // every frame and push the count past 3.
        scene->unschedule("step");
        if (calls < 3) {
            scene->schedule(step, "step", 0.0f, kRepeatForever, 0.1f);
        }
    };
    scene->schedule(step, "step", 0.0f, kRepeatForever, 0.1f);
    h.step(60);
    EXPECT_EQ(calls, 3);
    // Counts the timers of the whole scheduler, so a removed entry left behind would show here.
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
}

TEST_F(SchedulerTiming, TimersKeepTheOrderTheyWereScheduledInWhenTheirPlacesAreReused) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::string order;
    auto every = [&](char name) {
        // With no interval given the timer fires every frame. The name is captured by value
        // because the parameter is gone by the time it fires.
        scene->schedule([&order, name](float) { order += name; }, std::string(1, name));
    };
    every('a');
    every('b');
    every('c');
    h.step();
    scene->unschedule("b");
    every('d'); // may take b's place, but fires after c
    h.step();
    every('a'); // restarted: now the last one
    h.step();
    // Three frames add three letters each. The second lacks b, and in the third a comes last
    // because scheduling a key again counts as new.
    EXPECT_EQ(order, "abc"
                     "acd"
                     "cda");
    EXPECT_TRUE(scene->isScheduled("a"));
    EXPECT_FALSE(scene->isScheduled("b"));
    EXPECT_FALSE(scene->isScheduled("never"));
}

TEST_F(SchedulerTiming, NodesNotYetRunningStartWhenTheyEnter) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // The node has no parent for 30 frames, so the RefPtr is what keeps it alive.
    RefPtr<Node> later = Node::create();
    int calls = 0;
    later->schedule([&](float) { ++calls; }, "t", 0.0f, 0, 0.1f);
    h.step(30);
    EXPECT_EQ(calls, 0);
    scene->addChild(later.get());
    // The frames spent waiting count for nothing: the 0.1 s delay starts when the node enters, so
    // five frames are silent and the sixth fires.
    h.step(5);
    EXPECT_EQ(calls, 0);
    h.step(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTiming, UpdatesRunInRegistrationOrderFromTheNextFrameAndStopWhilePaused) {
    TestHarness h;
    std::vector<std::string> log;
    struct Logger : Node {
        std::vector<std::string>* log = nullptr;
        std::string tag;
        std::function<void()> extra;
        void update(float) override {
            log->push_back(tag + std::to_string(Director::getInstance()->getTotalFrames()));
            if (extra) {
                extra();
                // Cleared only after the call returns, so the function isn't destroyed while it
                // runs, and it runs just once.
                extra = nullptr;
            }
        }
    };
    auto make = [&](const char* tag) {
        auto* n = new Logger();
        n->autorelease();
        n->log = &log;
        n->tag = tag;
        return n;
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Logger* a = make("a");
    Logger* b = make("b");
    scene->addChild(a);
    scene->addChild(b);
    // Registered in the opposite order to their place in the scene, so that b before a in the log
    // proves that registration decides.
    b->scheduleUpdate();
    a->scheduleUpdate();
    Logger* c = make("c");
    scene->addChild(c);
    a->extra = [&] { c->scheduleUpdate(); }; // added during frame 1: first runs in frame 2
    h.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "b2", "a2", "c2"}));
    log.clear();
    // Only a falls silent; pausing one node leaves the updates of its siblings running.
    a->pause();
    h.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b3", "c3"}));
}

TEST_F(SchedulerTiming, CallbacksGetTheTimeSinceTheirLastCall) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<float> everyFrame, everyTenth;
    scene->schedule([&](float dt) { everyFrame.push_back(dt); }, "frame", 0.0f);
    scene->schedule([&](float dt) { everyTenth.push_back(dt); }, "tenth", 0.1f);
    h.step(12);
    ASSERT_EQ(everyFrame.size(), 12u);
    EXPECT_NEAR(everyFrame[0], 1.0f / 60.0f, 1e-6);
    ASSERT_EQ(everyTenth.size(), 2u);
    // The second call comes six frames after the first, and gets that whole span, not the length
    // of one frame. The tolerance is wider than above because six float steps are summed.
    EXPECT_NEAR(everyTenth[1], 0.1f, 1e-4);
}
