// The message box on its own: where its focus starts, what each key and button answers, that
// it keeps every key from the screen below while shown, and that its pointer goes with it.
#include "game/battle/MsgboxLayer.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Helper.h"
#include "game/battle/BattleGlobals.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace eng::KeyCode;
using eng::ui::Widget;

// The box is a child of `below`, a plain layer whose listener writes down each key release that
// reaches it, so an empty `keysBelow` means the box kept the keys. The first box is opened before
// the scene runs, and the step in SetUp() brings both to life together.
class MsgboxLayerTest : public GameTest {
protected:
    void SetUp() override {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_all.plist");
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_tv_focus.plist");
        below = eng::Layer::create();
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](int code, eng::Event*) { keysBelow.push_back(code); };
        below->addEventListener(keys);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(below);
        open();
        eng::Director::getInstance()->runWithScene(scene);
        harness.step();
    }
    // Puts up a new box and points the global at it by hand. It does not take the old box down, so
    // callers remove that one first.
    void open() {
        box = MsgboxLayer::create();
        pMsgboxLayer = box;
        below->addChild(box, 110);
    }
    Widget* widget(const char* name) { return static_cast<Widget*>(box->findDescendantByName(name)); }
    eng::Vec2 raised(const char* name) { return widget(name)->getPosition() + eng::Vec2(0, 5); }

    TestHarness harness;
    eng::Layer* below = nullptr;
    MsgboxLayer* box = nullptr;
    std::vector<int> keysBelow;
};

TEST_F(MsgboxLayerTest, TheFocusStartsOnTheSecondButtonWhateverWasLeft) {
    EXPECT_EQ(witchButton, 2);
    EXPECT_EQ(box->focusFrame()->getPosition(), raised("btn_2"));
    EXPECT_EQ(widget("btn_1")->getTag(), MsgboxLayer::kYesTag);
    EXPECT_EQ(widget("btn_2")->getTag(), MsgboxLayer::kNoTag);
    // Leaves 1 in the global `witchButton`, so the 2 expected after reopening has to come from the
    // new box. The Enter that follows shows the answer uses that value too.
    harness.tapKey(Left);
    EXPECT_EQ(witchButton, 1);
    box->removeFromParent();
    open();
    EXPECT_EQ(witchButton, 2);
    harness.tapKey(Enter);
    EXPECT_EQ(msgResult, 2);
}

TEST_F(MsgboxLayerTest, KeysMoveTheFrameAndAnswer) {
    struct Case {
        std::vector<int> keys;
        int answer;          // msgResult afterwards; 0: still asking
        const char* frameOn; // where the frame sits before the last key
    };
    const Case cases[] = {
        {{Enter}, 2, "btn_2"},
        {{DpadCenter}, 2, "btn_2"},
        {{Back}, 2, "btn_2"},
        {{Left, Enter}, 1, "btn_1"},
        {{DpadLeft, DpadCenter}, 1, "btn_1"},
        {{Left, Back}, 2, "btn_1"}, // Back always presses "btn_2"
        {{Left, Right, Enter}, 2, "btn_2"},
        {{DpadLeft, DpadRight, DpadLeft, Enter}, 1, "btn_1"},
        {{Up, Down, Menu}, 0, "btn_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        for (size_t i = 0; i < c.keys.size(); ++i) {
            // The frame is checked before the last key because that key usually closes the box.
            // For {Left, Enter} the check runs at i = 1, when Left has already moved the frame to
            // "btn_1".
            if (i + 1 == c.keys.size()) {
                EXPECT_EQ(box->focusFrame()->getPosition(), raised(c.frameOn));
            }
            harness.tapKey(c.keys[i]);
        }
        EXPECT_EQ(msgResult, c.answer);
        // An answer hides the box but leaves it in the tree, so `box` can still be read here.
        EXPECT_EQ(box->isVisible(), c.answer == 0);
        EXPECT_TRUE(keysBelow.empty()) << "every key stays with the box";
        // {Left, Enter} reaches Enter with `witchButton` at 1, yet 2 is expected afterwards:
        // answering puts the focus back.
        if (c.answer != 0) {
            EXPECT_EQ(witchButton, 2);
        }
        box->removeFromParent();
        // `msgResult` is a global that outlives the box. The {Up, Down, Menu} case expects 0
        // straight after a case that answered 1.
        msgResult = 0;
        open();
    }
}

TEST_F(MsgboxLayerTest, TouchesAnswerByTagAndOtherTagsAreIgnored) {
    ASSERT_TRUE(harness.tapNode("btn_1"));
    EXPECT_EQ(msgResult, 1);
    EXPECT_FALSE(box->isVisible());
    box->removeFromParent();
    msgResult = 0;
    open();
    ASSERT_TRUE(harness.tapNode("btn_2"));
    EXPECT_EQ(msgResult, 2);

    box->removeFromParent();
    msgResult = 0;
    open();
    Widget* other = widget("btn_1");
    // The same button answered 1 above, so with tag 7 only the tag can make the difference. The
    // call on "btn_2" then has a valid tag but the wrong phase.
    other->setTag(7);
    box->onButtonTouch(other, eng::ui::TouchEventType::Ended);
    box->onButtonTouch(widget("btn_2"), eng::ui::TouchEventType::Began);
    EXPECT_EQ(msgResult, 0);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(MsgboxLayerTest, AnAnsweredBoxLetsTheKeysThroughAndItsPointerGoesWithIt) {
    harness.tapKey(Enter);
    ASSERT_FALSE(box->isVisible());
    harness.tapKey(Left);
    // Only Left is in the list, so the release of the Enter that answered did not get through
    // either. A hidden box must also leave `witchButton` alone, or Left would have made it 1.
    EXPECT_EQ(keysBelow, std::vector<int>{Left});
    EXPECT_EQ(witchButton, 2);
    box->removeFromParent();
    harness.step();
    EXPECT_EQ(pMsgboxLayer, nullptr);
}

} // namespace
