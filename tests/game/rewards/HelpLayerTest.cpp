// The help panel: the keys it names, its opening and closing animations frame by frame, Back
// closing it, every key kept from the screen below while it is shown; and the UI tutorial
// stage it lives beside.
#include "game/rewards/HelpLayer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Text.h"
#include "game/rewards/UIGuideLayer.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace eng::KeyCode;

// Shows the help panel on top of a plain layer that records each key reaching it, without a hub or
// a map. SetUp builds the tree and runs it as the scene; the tests then step frames, press keys or
// call the panel's own callbacks, and compare scale, visibility and the recorded keys. A key
// missing from keysBelow was kept by the panel. The small UIGuideStageTest at the end checks only
// the stored tutorial stage and needs none of this.
class HelpLayerTest : public GameTest {
protected:
    // The sprite frames are loaded before the panel is created, so its images can be found. The
    // panel is a child of the recording layer, which puts it above the listener whose keys it has
    // to keep.
    void SetUp() override {
        eng::SpriteFrameCache::instance().addSpriteFramesWithFile("publish/ui/ui_all.plist");
        below = eng::Layer::create();
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, eng::Event*) { keysBelow.push_back(code); };
        // Releases are recorded as well as presses, so a panel that kept the press but let the
        // release through would be noticed. One tapped key that gets through gives two entries.
        keys->onKeyReleased = [this](int code, eng::Event*) { keysBelow.push_back(code); };
        below->addEventListener(keys);
        help = HelpLayer::create();
        below->addChild(help, 68);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(below);
        eng::Director::getInstance()->runWithScene(scene);
    }
    TestHarness harness;
    // Plain pointers into the running scene's tree; the fixture doesn't delete them.
    eng::Layer* below = nullptr;
    HelpLayer* help = nullptr;
    std::vector<int> keysBelow;
};

// Scales reached after each part of an animation, in frames of 1/60 s.
struct Mark {
    // Counted from the mark before, not from the start of the animation: {12, 1.2f} followed by
    // {6, 0.93f} means 0.93 at frame 18.
    int frames;
    float scale;
};

TEST_F(HelpLayerTest, TheTextNamesTheKeyboardsKeysForTheRemotes) {
    auto* text = dynamic_cast<eng::ui::Text*>(help->findDescendantByName("Label_neirong"));
    ASSERT_NE(text, nullptr);
    for (const char* key : {"方向键", "回车＝确认", "Esc＝返回", "M＝菜单"}) {
        EXPECT_NE(text->getString().find(key), std::string::npos) << key;
    }
}

TEST_F(HelpLayerTest, ItPopsOpenWithAnOvershoot) {
    eng::ui::Widget* panel = help->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getScale(), 0.3f);
    // The scale goes from 0.3 past full size to 1.2, back below it to 0.93, and settles at 1 by
    // frame 24. The last six frames must leave it there with no action running, 30 frames or half
    // a second in all.
    const Mark marks[] = {{12, 1.2f}, {6, 0.93f}, {6, 1.0f}, {6, 1.0f}};
    for (const Mark& m : marks) {
        harness.step(m.frames);
        EXPECT_NEAR(panel->getScale(), m.scale, 1e-3f);
    }
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(HelpLayerTest, BackShrinksItAwayThenItHidesItself) {
    harness.step(6); // still opening: closing stops that
    harness.pressKey(Back);
    harness.releaseKey(Back);
    // This frame isn't part of the marks; their frames count from here.
    harness.step();
    eng::ui::Widget* panel = help->panel();
    // The panel grows to 1.12 before it shrinks to nothing at frame 12. It stays visible at scale
    // 0 for the next five frames and hides on the one after them, so visibility lasts longer than
    // the picture.
    const Mark marks[] = {{6, 1.12f}, {6, 0.0f}, {5, 0.0f}};
    for (const Mark& m : marks) {
        EXPECT_TRUE(help->isVisible());
        harness.step(m.frames);
        EXPECT_NEAR(panel->getScale(), m.scale, 1e-3f);
    }
    harness.step();
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(keysBelow.empty());
}

TEST_F(HelpLayerTest, EveryKeyStaysWithThePanelWhileItIsShown) {
    // Back is left out because it would close the panel and end what is tested here.
    for (int key : {Left, Right, Up, Down, Enter, DpadCenter, Menu}) {
        harness.tapKey(key);
    }
    EXPECT_TRUE(keysBelow.empty());
    EXPECT_TRUE(help->isVisible()) << "only Back closes it";
    // Called directly to hide the panel at once, without Back and its animation. The same Left
    // that was kept before must now reach the layer below, once pressed and once released.
    help->scaleFinished();
    harness.tapKey(Left);
    EXPECT_EQ(keysBelow, (std::vector<int>{Left, Left})) << "a hidden panel keeps nothing";
}

TEST_F(HelpLayerTest, TheCloseButtonAndTheUserIdStayHidden) {
    auto* close = static_cast<eng::ui::Widget*>(help->findDescendantByName("btn_denglu_cha"));
    auto* userId = help->findDescendantByName("Label_userid");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(userId, nullptr);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(userId->isVisible());
    EXPECT_EQ(close->getTag(), HelpLayer::kCloseTag);
    // The button is hidden and can't be tapped, so its handler is called directly. The start of
    // the touch just plays the sound; the end of it closes the panel.
    help->onButtonTouch(close, eng::ui::TouchEventType::Began);
    EXPECT_EQ(audio().calls(), std::vector<std::string>{"effect sound/UI.mp3"});
    help->onButtonTouch(close, eng::ui::TouchEventType::Ended);
    // Outlasts the closing animation, which takes 18 frames after its first one.
    harness.step(20);
    EXPECT_FALSE(help->isVisible());
}

class UIGuideStageTest : public GameTest {};

TEST_F(UIGuideStageTest, IsOnePersistentNumberThatStartsAtZero) {
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_NEW);
    UIGuideLayer::setUiGuideStage(UIGUIDE_BARRACKS_BACK);
    // Pins the number in the store, not just the constant: renumbering the stages would change the
    // meaning of progress already saved.
    EXPECT_EQ(eng::Services::store().getInt("UISTAGE", -1), 3);
    EXPECT_EQ(UIGuideLayer::getUiGuideStage(), UIGUIDE_BARRACKS_BACK);
}

} // namespace
