// Who hears a key or a touch, in which order, and what stops it.
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/FrameTasks.h"
#include "engine/core/InstantActions.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Collects what all listeners hear into one list, so the order across nodes can be compared. The
// handlers capture this, so a recorder must stay where it is for as long as events may still reach
// them.
struct Recorder {
    std::vector<std::string> heard;

    // Presses are written as "name press code" and releases as "name code". consume affects
    // releases alone; a press is passed on in either case.
    EventListenerKeyboard* keys(Node* n, const std::string& name, bool consume = false) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](int code, Event*) {
            heard.push_back(name + " press " + std::to_string(code));
        };
        l->onKeyReleased = [this, name, consume](int code, Event* e) {
            heard.push_back(name + " " + std::to_string(code));
            if (consume) {
                e->stopPropagation();
            }
        };
        n->addEventListener(l);
        return l;
    }

    // claim is what onTouchBegan returns, and a listener that returns false hears nothing more of
    // that touch. swallow matters only together with a claim: it then keeps the touch from the
    // listeners further down.
    void touches(Node* n, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            heard.push_back(name + " began " + std::to_string(t->id));
            return claim;
        };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            heard.push_back(name + " ended " + std::to_string(t->id));
        };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + " cancelled"); };
        n->addEventListener(l);
    }
};

Node* child(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
}

} // namespace

class FrameOrder : public GameTest {};
class KeyDispatch : public GameTest {};
class TouchDispatch : public GameTest {};

TEST_F(KeyDispatch, TopLayerFirstThenTheSceneInReverseDrawingOrder) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* top = Layer::create();
    Director::getInstance()->setTopLayer(top);
    r.keys(scene, "scene");
    r.keys(child(scene, 0), "page");
    r.keys(child(scene, 110), "exitbox");
    r.keys(child(scene, 68), "help");
    r.keys(child(scene, -1), "under");
    r.keys(top, "hub");
    r.keys(child(top, 8), "briefing");
    // The top layer is put in place at the end of a frame, so one frame has to pass before a key
    // can reach it.
    h.step();
    h.releaseKey(28);
    h.step();
    // Nodes drawn later hear first. Under the top layer, briefing (z 8) is drawn over hub. In the
    // scene the order is 110, 68, 0, then the scene itself, and last the child at -1, which is
    // drawn beneath its parent.
    const std::vector<std::string> expected{"briefing 28", "hub 28",   "exitbox 28", "help 28",
                                            "page 28",     "scene 28", "under 28"};
    EXPECT_EQ(r.heard, expected);
}

TEST_F(KeyDispatch, AHandledKeyGoesNoFurtherAndLaterListenersSeeEarlierChanges) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* top = Layer::create();
    Director::getInstance()->setTopLayer(top);
    int focusType = 0;
    auto* hub = EventListenerKeyboard::create();
    hub->onKeyReleased = [&](int code, Event* e) {
        if (code == 29) {
            // Listeners run one after another in the same walk, so the page, reached after the
            // hub, already reads the new value for this very key.
            focusType = 1; // hand the focus down and let the key through
        } else {
            e->stopPropagation();
        }
    };
    top->addEventListener(hub);
    auto* page = EventListenerKeyboard::create();
    page->onKeyReleased = [&](int code, Event*) {
        r.heard.push_back("page " + std::to_string(code) + " focus " + std::to_string(focusType));
    };
    scene->addEventListener(page);
    h.step();
    h.releaseKey(27);
    h.releaseKey(29);
    h.step();
    // Key 27 was stopped at the hub and leaves no entry, although both keys were released before
    // the same step.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"page 29 focus 1"}));
}

TEST_F(KeyDispatch, AListenerAddedDuringDispatchMissesThatEvent) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* owner = EventListenerKeyboard::create();
    owner->onKeyReleased = [&](int code, Event*) {
        r.heard.push_back("owner " + std::to_string(code));
        // The tag doubles as the check that the box exists, so a further key 6 does not add a
        // second one.
        if (code == 6 && !scene->getChildByTag(110)) {
            Node* box = Node::create();
            scene->addChild(box, 110, 110); // above the owner: would be first if it heard this key
            r.keys(box, "box", true);
        }
    };
    scene->addEventListener(owner);
    h.step();
    h.releaseKey(6);
    h.step();
    h.releaseKey(6);
    h.step();
    // The first key reaches just the owner, although the box was added above it during the walk.
    // The second goes to the box, which consumes it, so there is no second "owner 6".
    EXPECT_EQ(r.heard, (std::vector<std::string>{"owner 6", "box 6"}));
}

TEST_F(KeyDispatch, AHandlerMayDispatchAgainAndRemoveListenersNotYetReached) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* top = Layer::create();
    Director::getInstance()->setTopLayer(top);
    Node* gone = child(scene, 2);
    r.keys(gone, "gone");
    r.keys(scene, "page");
    auto* hub = EventListenerKeyboard::create();
    hub->onKeyReleased = [&](int code, Event*) {
        r.heard.push_back("hub " + std::to_string(code));
        // The inner dispatch calls this same handler with 28. The check keeps that call from
        // dispatching again, so the nesting ends one level down.
        if (code == 27) {
            // gone has a listener that this walk has not reached yet. Once its node has left the
            // tree it must be skipped, both in the inner walk and in the rest of the outer one.
            gone->removeFromParent();
            EventDispatcher::instance().dispatchKey(28, false); // the whole inner walk comes first
        }
    };
    top->addEventListener(hub);
    h.step();
    h.releaseKey(27);
    h.step();
    // Key 28 runs through hub and page inside the hub's handling of 27. Only then does the outer
    // walk go on to the page with 27.
    EXPECT_EQ(r.heard, (std::vector<std::string>{"hub 27", "hub 28", "page 28", "page 27"}));
}

TEST_F(KeyDispatch, HiddenAndPausedNodesHearKeysNodesOutsideTheTreeDoNot) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* hidden = child(scene, 99999);
    hidden->setVisible(false);
    r.keys(hidden, "hidden");
    Node* paused = child(scene, 5);
    paused->pause();
    r.keys(paused, "paused");
    Node* orphan = Node::create();
    // The orphan has no parent to hold it, so without this reference the autorelease pool would
    // destroy it during the test. The release at the end balances it.
    orphan->retain();
    r.keys(orphan, "orphan");
    Node* removed = child(scene, 1);
    r.keys(removed, "removed");
    removed->removeFromParent();
    h.step();
    h.pressKey(27);
    h.pressKey(27); // auto-repeat arrives as another press
    h.releaseKey(27);
    h.step();
    // hidden comes before paused because of its higher z (99999 against 5); neither invisibility
    // nor pausing takes a node out of the walk. orphan and removed are missing because they are
    // not in the tree.
    const std::vector<std::string> expected{"hidden press 27", "paused press 27", "hidden press 27",
                                            "paused press 27", "hidden 27",       "paused 27"};
    EXPECT_EQ(r.heard, expected);
    orphan->release();
}

TEST_F(TouchDispatch, SwallowingClaimStopsTheTouchOthersFallThrough) {
    TestHarness h;
    Recorder r;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Layer* top = Layer::create();
    Director::getInstance()->setTopLayer(top);
    r.touches(top, "hub-background", false, true); // does not claim: lets the touch through
    r.touches(scene, "map", true, true);
    r.touches(child(scene, 5), "watcher", true, false); // claims but lets others see it too
    h.step();
    h.touchBegan({10, 10});
    h.touchEnded({10, 10});
    h.step();
    // The top layer is asked first and declines. watcher (z 5) claims without swallowing, so map
    // is asked as well. The end of the touch then goes to the two that claimed it, in the same
    // order.
    const std::vector<std::string> expected{"hub-background began 0", "watcher began 0", "map began 0",
                                            "watcher ended 0", "map ended 0"};
    EXPECT_EQ(r.heard, expected);
}

TEST_F(TouchDispatch, SimultaneousTouchesAreFollowedSeparately) {
    TestHarness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<std::string> heard;
    auto button = [&](const std::string& name, Rect area) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        // name and area are copied because they are parameters of button and are gone by the time
        // a touch arrives; heard outlives the listeners' use and is shared by reference.
        l->onTouchBegan = [=, &heard](Touch* t, Event*) {
            // Both buttons swallow, so a touch outside the area has to be declined here to leave
            // it for the other button.
            if (!area.containsPoint(t->getLocation())) {
                return false;
            }
            heard.push_back(name + " down");
            return true;
        };
        l->onTouchEnded = [=, &heard](Touch*, Event*) { heard.push_back(name + " up"); };
        child(scene, 0)->addEventListener(l);
    };
    button("move", {0, 0, 100, 100});
    button("attack", {700, 0, 100, 100});
    h.step();
    // The second finger goes down and up while the first is held. Each end must find the button
    // that claimed its id: ending touch 2 gives "attack up" and leaves "move" pressed.
    h.touchBegan({50, 50}, 1);
    h.step();
    h.touchBegan({750, 50}, 2);
    h.step();
    h.touchEnded({750, 50}, 2);
    h.step();
    h.touchEnded({50, 50}, 1);
    h.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"move down", "attack down", "attack up", "move up"}));
}

TEST_F(FrameOrder, InputUpdatesTimersActionsAnimationTasksThenSceneChanges) {
    TestHarness h;
    std::vector<std::string> order;
    struct Phased : Node {
        std::vector<std::string>* order;
        std::string name;
        void update(float) override { order->push_back(name); }
    };
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    auto* game = new Phased();
    game->autorelease();
    game->order = &order;
    game->name = "update";
    auto* anim = new Phased();
    anim->autorelease();
    anim->order = &order;
    anim->name = "animation";
    scene->addChild(game);
    scene->addChild(anim);
    // Registered with the scheduler directly in order to name the phase. With a plain
    // scheduleUpdate, as game uses, it would not be placed after the actions.
    Scheduler::instance().scheduleUpdate(anim, UpdatePhase::Animation);
    game->scheduleUpdate();
    // An interval of 0 makes the timer fire on each frame, so it is sure to fire in the one
    // measured.
    game->schedule([&](float) { order.push_back("timer"); }, "t", 0.0f);
    // Brings the scene up first. The listener, the action and the task are added after this frame,
    // so the one-shot ones are still pending when the measured frame starts.
    h.step();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](int, Event*) { order.push_back("input"); };
    scene->addEventListener(keys);
    game->runAction(CallFunc::create([&] { order.push_back("action"); }));
    FrameTasks::post([&] {
        order.push_back("task");
        // The scene change is requested from the task, the last step before changes are carried
        // out, and still has to land in the same frame.
        Director::getInstance()->replaceScene(Scene::create());
    });
    // Marker sits in the old scene, so its onExit marks the moment that scene is left. The lambda
    // sets its fields before addChild receives it.
    scene->addChild([&] {
        struct Marker : Node {
            std::vector<std::string>* order;
            void onExit() override {
                if (isRunning()) {
                    order->push_back("scene change");
                }
                Node::onExit();
            }
        };
        auto* m = new Marker();
        m->order = &order;
        m->autorelease();
        return m;
    }());
    // The first frame has already logged update, timer and animation entries; the comparison must
    // see one frame alone.
    order.clear();
    h.releaseKey(164);
    h.step();
    const std::vector<std::string> expected{"input",     "update", "timer",       "action",
                                            "animation", "task",   "scene change"};
    EXPECT_EQ(order, expected);
}
