// The pause popup: its two answers by touch and by the remote, the keys it keeps from the
// frozen battle; and when a battle puts it up by itself: the application gone to the background
// (on the desktop, the window minimised) while the fight runs with nothing else holding it.
#include "game/battle/PauseLayer.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "game/app/AppDelegate.h"
#include "game/battle/BattleGlobals.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/FightScene.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/units/Hero.h"
#include "tests/support/BattleTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/TestHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace eng::KeyCode;
using eng::ui::TouchEventType;
using eng::ui::Widget;

// The popup is added to the scene beside `below`, not under it, and `below` records both presses
// and releases. One tap that gets through therefore leaves two entries in `keysBelow`. The scene
// is already running when the first popup opens.
class PauseLayerTest : public GameTest {
protected:
    void SetUp() override {
        for (const char* sheet :
             {"publish/ui/ui_zhandou.plist", "publish/ui/ui_all.plist", "publish/ui/ui_tv_focus.plist"}) {
            eng::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
        }
        below = eng::Layer::create();
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](int code, eng::Event*) { keysBelow.push_back(code); };
        keys->onKeyReleased = [this](int code, eng::Event*) { keysBelow.push_back(code); };
        below->addEventListener(keys);
        scene = eng::Scene::create();
        scene->addChild(below);
        eng::Director::getInstance()->runWithScene(scene);
        open();
    }
    // Replaces the popup of the previous case, if there is one, and runs a frame so that the new
    // one is live before a test touches it. A failed ASSERT in here ends only this helper, not the
    // test that called it.
    void open() {
        if (popup) {
            popup->removeFromParent();
        }
        popup = PauseLayer::create();
        ASSERT_NE(popup, nullptr);
        pPauseLayer = popup;
        scene->addChild(popup, 77777);
        harness.step();
    }
    Widget* button(const char* name) { return static_cast<Widget*>(popup->findDescendantByName(name)); }
    // Counts over the whole recorded log, so a test that wants the clicks of one touch has to
    // clear the calls first.
    int clicks() {
        return static_cast<int>(
            std::count(audio().calls().begin(), audio().calls().end(), "effect sound/UI.mp3"));
    }

    TestHarness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* below = nullptr;
    PauseLayer* popup = nullptr;
    std::vector<int> keysBelow;
};

TEST_F(PauseLayerTest, TouchesAnswerByTagWithAClickAsTheyBegin) {
    struct Case {
        const char* name;
        int tag, choice;
    };
    for (const Case& c :
         {Case{"btn_1", PauseLayer::kMapTag, 2}, Case{"btn_2", PauseLayer::kContinueTag, 0}}) {
        SCOPED_TRACE(c.name);
        open();
        // -1 is neither of the two answers. Without it, the 0 expected from "btn_2" could be a
        // value that was there before the touch.
        popup->choice = -1;
        EXPECT_EQ(button(c.name)->getTag(), c.tag);
        // Cleared just before the touch begins, so the count of 1 belongs to this Began alone and
        // not to opening the popup or to the case before.
        audio().clearCalls();
        popup->onButtonTouch(button(c.name), TouchEventType::Began);
        EXPECT_EQ(clicks(), 1);
        EXPECT_TRUE(popup->isVisible()) << "the answer belongs to the touch's end";
        popup->onButtonTouch(button(c.name), TouchEventType::Ended);
        EXPECT_EQ(popup->choice, c.choice);
        EXPECT_FALSE(popup->isVisible());
    }
    open();
    popup->choice = -1;
    // The panel serves as a sender whose tag is neither of the two answers, and its Ended must
    // change nothing.
    Widget* other = button("Panel_1");
    popup->onButtonTouch(other, TouchEventType::Ended);
    EXPECT_TRUE(popup->isVisible()) << "an unknown tag is ignored";
    EXPECT_EQ(popup->choice, -1);
}

TEST_F(PauseLayerTest, TheRemoteMovesTheFocusAndAnswersAndTheBattleHearsNothing) {
    struct Case {
        std::vector<int> keys;
        int choice;
    };
    // Back gives 0 even after Left has moved the focus to the button that answers 2, so it ignores
    // the focus. In the last case Up, Down and Menu neither answer nor move the focus: the one
    // Left after them still reaches "btn_1" and gives 2.
    const Case cases[] = {
        {{DpadCenter}, 0}, {{Left, Enter}, 2}, {{DpadLeft, DpadRight, DpadCenter}, 0},
        {{Back}, 0},       {{Left, Back}, 0},  {{Up, Down, Menu, Left, DpadCenter}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, choice " << c.choice);
        open();
        popup->choice = -1;
        // Each new popup starts on "btn_2", which is why a lone DpadCenter answers 0.
        EXPECT_EQ(popup->focusedButton(), button("btn_2"));
        keysBelow.clear();
        for (int key : c.keys) {
            harness.tapKey(key);
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->choice, c.choice);
        // The list has to stay empty through the answering key as well, although the popup is
        // hidden by the time that tap is over.
        EXPECT_TRUE(keysBelow.empty());
    }
    // Answered, it only waits to be taken away: keys are the battle's again.
    harness.tapKey(Menu);
    // One tap of Menu gives two entries, its press and its release.
    EXPECT_EQ(keysBelow, (std::vector<int>{Menu, Menu}));
}

class PauseBattleTest : public BattleTest {
protected:
    // True only while a popup exists and is shown. The null test matters because the pointer is
    // expected to be null once an answered popup has been taken away.
    static bool popupUp() { return pPauseLayer && pPauseLayer->isVisible(); }
};

TEST_F(PauseBattleTest, GoingToTheBackgroundPausesARunningFightOnlyWhenNothingElseHoldsIt) {
    // None and Twice have nothing holding the fight; they differ only in how often the application
    // goes to the background. The others each name one thing that must keep the popup away.
    enum Hold { None, LeaveQuestion, EquipmentPopup, SkillShow, Dialogue, FirstTutorial, Twice };
    struct Case {
        Hold hold;
        bool pauses;
    };
    const Case cases[] = {{None, true},       {LeaveQuestion, false}, {EquipmentPopup, false},
                          {SkillShow, false}, {Dialogue, false},      {FirstTutorial, false},
                          {Twice, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold);
        // Each case starts afresh, so a hold or a paused hero from the case before cannot decide
        // this one.
        freshBattleProcess();
        FightScene* b = nullptr;
        if (c.hold == Dialogue) {
            loadProgress();
            b = openBattle(1, 3, 30);
        } else if (c.hold == FirstTutorial) {
            loadProgress({}, false);
            b = openBattle(0, 0, 30);
            b->battleState = 1;
        } else {
            b = openFight(1, 3);
        }
        ASSERT_NE(b, nullptr);
        // These three holds are put up with a key once the fight is open, and each is confirmed
        // before going on, since a hold that failed to appear would test nothing. The remaining
        // cases are ready as opened.
        switch (c.hold) {
        case LeaveQuestion:
            harness.tapKey(Back);
            ASSERT_NE(pMsgboxLayer, nullptr);
            break;
        case EquipmentPopup:
            harness.tapKey(Menu);
            ASSERT_TRUE(pChangeEquip->isVisible());
            break;
        case SkillShow:
            harness.tapKey(DpadCenter);
            ASSERT_TRUE(hero->paused);
            break;
        default:
            break;
        }
        // A hold may have paused the hero already, as the skill show does. Where no popup is due,
        // `paused` must keep this value: true stays true and false stays false.
        const bool pausedBefore = hero->paused;
        AppDelegate app;
        app.applicationDidEnterBackground();
        if (c.hold == Twice) {
            // The second call has to find the popup already up and leave it there, so the pointer
            // must be the very same one and not a replacement.
            PauseLayer* first = pPauseLayer;
            app.applicationDidEnterBackground();
            EXPECT_EQ(pPauseLayer, first);
        }
        EXPECT_EQ(popupUp(), c.pauses);
        EXPECT_EQ(hero->paused, c.pauses || pausedBefore);
        if (c.pauses) {
            // Nothing of the fight moves on underneath, and the remote answers it.
            harness.step(30);
            EXPECT_TRUE(hero->paused);
            // The focus starts on "btn_2", so this one key means continue. The frame after it lets
            // the battle take the popup away and set the hero going, and the battle itself must
            // still be the same scene.
            harness.tapKey(DpadCenter);
            harness.step();
            EXPECT_EQ(pPauseLayer, nullptr);
            EXPECT_FALSE(hero->paused);
            EXPECT_EQ(battle(), b);
        }
        // Ends this case's scene before the next one builds its own battle.
        eng::Director::getInstance()->reset();
    }
}

TEST_F(PauseBattleTest, ThePausePopupsLeaveAnswerTakesTheBattleToTheMap) {
    FightScene* b = openFight(1, 3);
    ASSERT_NE(b, nullptr);
    b->openPauseLayer();
    ASSERT_TRUE(popupUp());
    // Left moves from "btn_2" to "btn_1", whose answer is 2. The popup was opened by a direct call
    // here, so leaving does not depend on the background path.
    harness.tapKey(Left);
    harness.tapKey(DpadCenter);
    // The answer takes effect in the frames after the key, so the popup and the battle are looked
    // for only once two have run.
    harness.step(2);
    EXPECT_EQ(pPauseLayer, nullptr);
    EXPECT_EQ(battle(), nullptr);
}

} // namespace
