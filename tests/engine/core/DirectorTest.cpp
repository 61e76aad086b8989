// Scene replacement, transitions and the top and bottom layers.
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Points at the log of the Logged in scope and is null otherwise. Pages may be destroyed after a
// test's log is gone, and note then drops their message.
std::vector<std::string>* g_log = nullptr;
void note(const std::string& s) {
    if (g_log) {
        g_log->push_back(s);
    }
}

// A scene that reports its lifecycle and, like the game's screens, keeps a process-wide
// pointer to its live instance.
class Page : public Scene {
public:
    // Does not keep the page alive. It names the page created last, which need not be the one on
    // screen.
    static Page* live;
    // The page belongs to the autorelease pool on return, so a caller has to hand it to the
    // Director before the pool is next drained. live changes here, before the page has entered.
    static Page* create(const std::string& name) {
        auto* p = new Page();
        p->init();
        p->setName(name);
        live = p;
        note("init " + name);
        p->autorelease();
        return p;
    }
    ~Page() override {
        note("destroy " + getName());
        // A replacement is created before the old page is destroyed, so live may already name the
        // newer page. Clearing it without this check would lose that one.
        if (live == this) {
            live = nullptr;
        }
    }
    void onEnter() override {
        note("enter " + getName());
        Scene::onEnter();
        // Update callbacks are requested on every entry. Without this no "update" lines would
        // appear and onUpdate would not run.
        scheduleUpdate();
    }
    void onExit() override {
        // Asked before Scene::onExit, while the page still counts as running. A second onExit on a
        // page that has already left therefore logs nothing, which the layer test relies on when
        // it counts exits.
        if (isRunning()) {
            note("exit " + getName());
        }
        Scene::onExit();
    }
    void update(float) override {
        note("update " + getName());
        if (onUpdate) {
            // Copied out and cleared before the call, so the hook runs once and may set a new
            // onUpdate from inside without destroying the function being executed.
            auto fn = onUpdate;
            onUpdate = nullptr;
            fn();
        }
    }
    // A one-shot hook that lets a test act from inside the frame's update phase.
    std::function<void()> onUpdate;
};
Page* Page::live = nullptr;

// Ties g_log to a scope. The tests declare it after the harness, so it is destroyed first and
// nothing logged during the harness's teardown reaches a dead vector. It stores the address of its
// own member, so it must not be copied or moved.
struct Logged {
    std::vector<std::string> log;
    Logged() { g_log = &log; }
    ~Logged() { g_log = nullptr; }
};

} // namespace

class DirectorTest : public GameTest {};

TEST_F(DirectorTest, ReplacementLandsAtTheEndOfTheFrameAndTheNewSceneIsBuiltFirst) {
    TestHarness h;
    Logged l;
    Page* a = Page::create("a");
    Director::getInstance()->runWithScene(a);
    h.step();
    a->onUpdate = [&] {
        // Page::create runs on the spot, so "init b" is logged in the middle of a's update. The
        // change itself waits, which is why the rest of the update still runs before "exit a".
        Director::getInstance()->replaceScene(Page::create("b"));
        note("rest of a's update");
    };
    // Drops the lines from creating, entering and first updating a, leaving just the frame in
    // which the replacement happens.
    l.log.clear();
    h.step();
    // There is no "update b" here: b enters after this frame's updates and gets its first one in
    // the next step.
    const std::vector<std::string> expected{"update a", "init b",  "rest of a's update",
                                            "exit a",   "enter b", "destroy a"};
    EXPECT_EQ(l.log, expected);
    // The old scene's destructor ran after the new one was made and left its pointer alone.
    ASSERT_NE(Page::live, nullptr);
    EXPECT_EQ(Page::live->getName(), "b");
    l.log.clear();
    h.step();
    EXPECT_EQ(l.log, (std::vector<std::string>{"update b"}));
}

TEST_F(DirectorTest, TransitionsRunBothScenesAndHandOverAtTheEnd) {
    struct Case {
        const char* what;
        TransitionScene* (*make)(float, Scene*);
        float duration;
        int frames;
    };
    // The frame counts are the durations at 60 frames a second: 1.0 × 60 = 60 and 0.3 × 60 = 18.
    const Case cases[] = {
        {"fade", TransitionFade::create, 1.0f, 60},
        {"slide in from the right", TransitionSlideInR::create, 0.3f, 18},
        {"slide in from the bottom", TransitionSlideInB::create, 0.3f, 18},
        {"slide in from the left", TransitionSlideInL::create, 0.3f, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestHarness h;
        Logged l;
        Page* a = Page::create("a");
        Director::getInstance()->runWithScene(a);
        h.step();
        Page* b = Page::create("b");
        Director::getInstance()->replaceScene(c.make(c.duration, b));
        // The transition becomes the running scene at the end of this frame. It has entered b
        // while a is still running, so both are live from here until the handover.
        h.step();
        EXPECT_TRUE(Director::getInstance()->getRunningScene()->isTransition());
        EXPECT_TRUE(b->isRunning());
        EXPECT_TRUE(a->isRunning());
        l.log.clear();
        // The transition's own update first runs on the frame after it started.
        h.step(c.frames);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), b);
        // The outgoing scene goes last, once b has taken over as the running scene.
        EXPECT_EQ(l.log.back(), "destroy a");
        EXPECT_NE(std::find(l.log.begin(), l.log.end(), "update b"), l.log.end()); // b ran meanwhile
        EXPECT_EQ(std::count(l.log.begin(), l.log.end(), "enter b"), 0);           // and entered once, before
    }
}

TEST_F(DirectorTest, ScenesInATransitionHearNoKeysButTheTopLayerDoes) {
    TestHarness h;
    int sceneKeys = 0, topKeys = 0;
    // Counts key releases into the caller's counter, which has to outlive the node. Both scenes
    // share sceneKeys, so one number covers them together.
    auto listen = [](Node* n, int* counter) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [counter](int, Event*) { ++*counter; };
        n->addEventListener(l);
    };
    Scene* a = Scene::create();
    listen(a, &sceneKeys);
    Director::getInstance()->runWithScene(a);
    Node* top = Layer::create();
    listen(top, &topKeys);
    Director::getInstance()->setTopLayer(top);
    h.step();
    Scene* b = Scene::create();
    listen(b, &sceneKeys);
    Director::getInstance()->replaceScene(TransitionSlideInR::create(0.3f, b));
    h.step();
    // Released while the slide is under way: neither a nor b may count it, but the top layer is
    // outside the transition and does.
    h.releaseKey(6);
    h.step();
    EXPECT_EQ(sceneKeys, 0);
    EXPECT_EQ(topKeys, 1);
    // Twenty frames outlast the 18 of a 0.3 second slide, so b is the running scene when the next
    // key arrives.
    h.step(20);
    h.releaseKey(6);
    h.step();
    EXPECT_EQ(sceneKeys, 1); // b, now running
}

TEST_F(DirectorTest, ASecondReplacementDuringATransitionCompletesItFirst) {
    TestHarness h;
    Logged l;
    Director::getInstance()->runWithScene(Page::create("a"));
    h.step();
    Director::getInstance()->replaceScene(TransitionSlideInB::create(0.3f, Page::create("b")));
    // Five of the slide's 18 frames, so the first transition is still in progress when the second
    // is asked for.
    h.step(5);
    Director::getInstance()->replaceScene(TransitionSlideInB::create(0.3f, Page::create("c")));
    h.step();
    auto* t = static_cast<TransitionScene*>(Director::getInstance()->getRunningScene());
    // The cast above is unchecked, so this has to hold before getOutScene is called on the result.
    ASSERT_TRUE(t->isTransition());
    // The scene being left is b itself, not the unfinished transition that was showing it. That
    // transition was completed first, which also explains why a is already destroyed.
    EXPECT_EQ(t->getOutScene()->getName(), "b");
    EXPECT_NE(std::find(l.log.begin(), l.log.end(), "destroy a"), l.log.end());
    // One frame more than the 18 that the second slide takes.
    h.step(19);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getName(), "c");
}

TEST_F(DirectorTest, TopAndBottomLayersChangeAtTheEndOfTheFrameAndSurviveReplacement) {
    TestHarness h;
    Logged l;
    Director* d = Director::getInstance();
    d->runWithScene(Page::create("scene"));
    Page* hub = Page::create("hub");
    d->setTopLayer(hub);
    // Setting a layer just records the request; the getter reports the old one until the frame
    // ends.
    EXPECT_EQ(d->getTopLayer(), nullptr);
    h.step();
    EXPECT_EQ(d->getTopLayer(), hub);
    EXPECT_TRUE(hub->isRunning());

    l.log.clear();
    d->setTopLayer(hub); // the same layer again: nothing
    h.step();
    EXPECT_EQ(std::count(l.log.begin(), l.log.end(), "exit hub"), 0);

    d->replaceScene(Page::create("next"));
    h.step();
    EXPECT_EQ(d->getTopLayer(), hub);
    EXPECT_TRUE(hub->isRunning());

    // Cleared and set in one frame: the last word wins; the old layer exits once and goes.
    Page* tabs = Page::create("tabs");
    l.log.clear();
    // This call logs the one expected "exit hub". When the Director later drops the layer, hub is
    // no longer running, so Page::onExit stays silent and the count remains 1.
    hub->onExit(); // the game made it exit already
    d->setTopLayer(nullptr);
    d->setTopLayer(tabs);
    h.step();
    EXPECT_EQ(d->getTopLayer(), tabs);
    EXPECT_EQ(std::count(l.log.begin(), l.log.end(), "exit hub"), 1);
    EXPECT_NE(std::find(l.log.begin(), l.log.end(), "destroy hub"), l.log.end());
}

TEST_F(DirectorTest, DrawsBottomThenSceneThenTop) {
    TestHarness h;
    Director* d = Director::getInstance();
    // Each layer gets its own 1 × 1 texture with the shade in its colour channels. Separate
    // textures keep the three sprites in separate batches, and the shade tells afterwards which
    // layer a batch came from.
    auto layerWithSprite = [](uint8_t shade) {
        Layer* layer = Layer::create();
        Sprite* s = Sprite::createWithTexture(Texture::createSolid(1, 1, shade, shade, shade, 255));
        layer->addChild(s);
        return layer;
    };
    Scene* scene = Scene::create();
    scene->addChild(layerWithSprite(2));
    d->runWithScene(scene);
    // The layers are set in the order scene, bottom, top, so the drawing order checked below
    // cannot come from the order of these calls.
    d->setBottomLayer(layerWithSprite(1));
    d->setTopLayer(layerWithSprite(3));
    h.step();
    Renderer r;
    d->buildDrawList(r);
    ASSERT_EQ(r.batches().size(), 3u);
    for (uint8_t i = 0; i < 3; ++i) {
        // The first byte is the red of the single pixel. Batch 0 must hold shade 1 (bottom), batch
        // 1 shade 2 (scene) and batch 2 shade 3 (top).
        EXPECT_EQ(r.batches()[i].texture->image().rgba[0], i + 1);
    }
}
