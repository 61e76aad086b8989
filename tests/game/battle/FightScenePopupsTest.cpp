// The polls of the battle's popups: the leave question's answers, the victory screen's rewards
// and map progress, the defeat screen's retry, the pause popup and the equipment popup; and
// the run state's list of what is open.
#include "game/battle/FightScene.h"

#include "engine/core/Director.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Scene.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/ImageView.h"
#include "game/app/AppGlobals.h"
#include "game/app/MapScene.h"
#include "game/app/StateWriter.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/ControlLayer.h"
#include "game/battle/FightFailureLayer.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Drives the checks the battle makes on its popups each frame. A test puts an already hidden popup
// into the global pointer the battle watches, sets the matching answer variable and steps the
// harness. The battle must then take the answer, clear the pointer, and go on, start again or
// leave for the map. Pointers and answers are globals, so the loops ask for a fresh process before
// each case. The last test works the other way round: it opens the popups for real and reads their
// names from the run state.
class FightScenePopupsTest : public BattleTest {
protected:
    /// A popup of the battle that has just hidden itself.
    template <class Popup>
    Popup* closed(Popup* popup) {
        // A popup that is assigned but no longer visible is what the battle takes for one the
        // player has closed; a visible one is left alone.
        FightScene::parentScene->addChild(popup, 10);
        popup->setVisible(false);
        return popup;
    }
    // No running scene, or one without children, counts as not being on the map, so this can be
    // asked at any moment of a scene change.
    static bool onTheMap() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<MapScene*>(scene->getChildren().front());
    }
};

TEST_F(FightScenePopupsTest, TheLeaveQuestionConfirmedSavesAndLeavesToTheMap) {
    openBattle(1, 3, 12);
    // Changed in memory only, so finding 2468 in the store afterwards proves that leaving saved
    // the progress.
    heroJinbi = 2468;
    pMsgboxLayer = closed(MsgboxLayer::create());
    // Type 0 is the leave question; result 1 is its yes and 2 its no.
    msgType = 0;
    msgResult = 1;
    harness.step(2);
    EXPECT_TRUE(onTheMap());
    EXPECT_EQ(pMsgboxLayer, nullptr);
    EXPECT_EQ(msgResult, 0);
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 2468);
}

TEST_F(FightScenePopupsTest, AYesToAnotherQuestionLeavesTheBoxWaiting) {
    FightScene* b = openBattle(1, 3, 12);
    MsgboxLayer* box = closed(MsgboxLayer::create());
    pMsgboxLayer = box;
    msgType = 1;
    msgResult = 1;
    // Three frames pass without the battle touching the box or the answer, because type 1 is not
    // its question. Clearing them here would take the answer away from whoever asked.
    harness.step(3);
    EXPECT_EQ(battle(), b);
    EXPECT_EQ(pMsgboxLayer, box);
    EXPECT_EQ(msgResult, 1);
}

TEST_F(FightScenePopupsTest, TheLeaveQuestionDeclinedResumesTheBattleUnlessATutorialStepHoldsIt) {
    struct Case {
        int guideState, guideStep;
        bool resumed;
    };
    // The pairs show that state and step both matter: 27 holds the battle at step 1 but not at
    // step 2, and 29 holds it at step 1 too.
    for (const Case& c : {Case{0, 0, true}, Case{27, 1, false}, Case{29, 1, false}, Case{27, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.guideState << "/" << c.guideStep);
        freshProcess();
        FightScene* b = openBattle(1, 3, 12);
        // Paused first, so that hero->paused afterwards tells whether the answer resumed the
        // battle.
        b->gamePause();
        b->guideState = c.guideState;
        b->guideStep = c.guideStep;
        pMsgboxLayer = closed(MsgboxLayer::create());
        msgType = 0;
        msgResult = 2;
        harness.step();
        EXPECT_EQ(battle(), b);
        EXPECT_EQ(pMsgboxLayer, nullptr);
        EXPECT_EQ(msgResult, 0);
        EXPECT_EQ(hero->paused, !c.resumed);
        // Keeps this case's scene from still running when the next case starts.
        eng::Director::getInstance()->reset();
    }
}

struct VictoryCase {
    int scene, task, passedBefore, gameMode;
    bool flippedBefore;
    bool clearRewardTaken; // getGuoGuanJiangLi marks the level-clear gold as taken
    int bonusResult;       // as the screen left it
    // expected
    bool paid;
    int passedAfter, popWindowAfter, fromFightAfter;
};

TEST_F(FightScenePopupsTest, TheVictoryScreenClosedPaysRaisesTheMapAndOffersTheCardFlipOnce) {
    // Progress counts tasks from 1, eight to a scene. Task (1, 3) is 8 + 3 + 1 = 12, so winning it
    // at 11 raises the map to 12; (0, 2) is only number 3 and leaves 11 alone; (5, 7) is 48, the
    // highest value.
    const VictoryCase cases[] = {
        {1, 3, 11, 1, false, false, 0, true, 12, 2, 1},  // the newest task won for the first time
        {1, 3, 11, 1, true, false, 0, true, 12, 0, 0},   // card already given
        {0, 2, 11, 1, false, false, 0, true, 11, 2, 1},  // an older task: the map stays where it was
        {5, 7, 47, 1, false, false, 0, true, 48, 2, 1},  // the last task
        {5, 7, 48, 1, false, false, 0, true, 48, 2, 1},  // nothing past the last
        {1, 3, 11, 1, false, true, 0, false, 12, 2, 1},  // the level-clear gold marked taken
        {1, 3, 11, 1, false, false, 1, false, 12, 2, 1}, // a screen that did not answer pays nothing
        {0, 0, 0, 0, false, false, 0, false, 0, 0, 2},   // the first tutorial only marks where it came from
    };
    for (const VictoryCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scene " << c.scene << " task " << c.task << " passed " << c.passedBefore << " taken "
                     << c.clearRewardTaken << " answer " << c.bonusResult);
        freshBattleProcess();
        loadProgress({{"PASSED_LEVEL", c.passedBefore}, {"HEROJINBI", 1000}});
        if (c.flippedBefore) {
            // With the card already given, popWindow and fromFightScene must both stay 0 after the
            // win.
            DataManager::setFanPai(c.scene, c.task);
        }
        getGuoGuanJiangLi[c.scene][c.task] = c.clearRewardTaken ? 1 : 0;
        DataManager::setGuanKaStar(c.scene, c.task, 0); // stored by the pass; the gold grows with the stars
        eng::RefPtr<FightScene> b(openBattle(c.scene, c.task, 12)); // read after it is left
        b->gameMode = c.gameMode;
        currentLevel = 5;
        // Must be above zero, since with a reward of 0 the paid and the unpaid cases would both
        // end at 1000 and prove nothing.
        const int reward = DataManager::getGuoGuanJinDai(c.scene, c.task);
        ASSERT_GT(reward, 0);
        pBonusLayer = closed(BonusLayer::create());
        bonusResult = c.bonusResult;
        // State 3 is a won battle waiting for its screen; handling the closed screen moves it on
        // to 4.
        b->battleState = 3;
        guankaPassTime = 600;
        harness.step();
        EXPECT_EQ(pBonusLayer, nullptr);
        // The answer is left at 1, the value that pays nothing, so the same win cannot be paid
        // twice.
        EXPECT_EQ(bonusResult, 1);
        EXPECT_EQ(b->battleState, 4);
        EXPECT_EQ(passedLevel, c.passedAfter);
        EXPECT_EQ(store().getInt("PASSED_LEVEL", 0), c.passedAfter);
        EXPECT_EQ(popWindow, c.popWindowAfter);
        EXPECT_EQ(fromFightScene, c.fromFightAfter);
        // A normal battle raises currentLevel from 5 to 6 even when an older task was won and the
        // map did not move; the tutorial leaves it.
        EXPECT_EQ(currentLevel, c.gameMode == 1 ? 6 : 5);
        EXPECT_EQ(heroJinbi, c.paid ? 1000 + reward : 1000);
        EXPECT_EQ(store().getInt("HEROJINBI", 0), heroJinbi);
        // After a normal battle the card is marked as given, whether it was just now or before;
        // for the tutorial either value is accepted.
        EXPECT_TRUE(DataManager::getFanPai(c.scene, c.task) || c.gameMode != 1);
        ASSERT_FALSE(shell.points.empty());
        EXPECT_EQ(shell.points.back().event, 21);
        EXPECT_EQ(shell.points.back().a, uploadPointLevel);
        // The 600 in guankaPassTime is reported as a sixtieth of it: 600 / 60 = 10.
        EXPECT_EQ(shell.points.back().b, 10);
        harness.step();
        EXPECT_TRUE(onTheMap());
        // Given up before the director is reset, so that the test's own reference does not carry
        // the old battle into the next case.
        b.reset();
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightScenePopupsTest, TheDefeatScreensRetryPlaysTheTaskAgainElseTheMapOpens) {
    for (bool retry : {true, false}) {
        SCOPED_TRACE(retry);
        freshProcess();
        FightScene* b = openBattle(2, 5, 12);
        FightFailureLayer* screen = closed(FightFailureLayer::create());
        screen->retry = retry;
        pFightFailureLayer = screen;
        harness.step(2);
        EXPECT_EQ(pFightFailureLayer, nullptr);
        if (retry) {
            ASSERT_NE(battle(), nullptr);
            EXPECT_NE(battle(), b);
            // A retry must keep scene 2 and task 5, or the player would be sent into a different
            // task.
            EXPECT_EQ(sceneid, 2);
            EXPECT_EQ(taskid, 5);
        } else {
            EXPECT_TRUE(onTheMap());
        }
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightScenePopupsTest, ThePausePopupContinuesOrLeaves) {
    // Choice 0 goes on with the same battle and lifts the pause; choice 2 leaves for the map.
    for (int choice : {0, 2}) {
        SCOPED_TRACE(choice);
        freshProcess();
        FightScene* b = openBattle(1, 3, 12);
        b->gamePause();
        PauseLayer* popup = closed(PauseLayer::create());
        popup->choice = choice;
        pPauseLayer = popup;
        harness.step(2);
        EXPECT_EQ(pPauseLayer, nullptr);
        if (choice == 0) {
            EXPECT_EQ(battle(), b);
            EXPECT_FALSE(hero->paused);
        } else {
            EXPECT_TRUE(onTheMap());
        }
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightScenePopupsTest, TheEquipmentPopupsAnswerIsTakenOnceAndTheWeaponTutorialAdvances) {
    FightScene* b = openBattle(1, 3, 12);
    auto* hint = eng::ui::ImageView::create();
    // The control layer owns the new hint, which keeps it alive while the battle points to it.
    b->controlLayer->addChild(hint);
    b->renwuHint = hint;

    // The popup is still open: nothing happens.
    pChangeEquip->setVisible(true);
    // The equipment popup answers through msgResult2, apart from the msgResult of the question
    // box.
    msgResult2 = 1;
    b->gamePause();
    harness.step();
    EXPECT_EQ(msgResult2, 1);
    EXPECT_TRUE(hero->paused);

    // Closed while the weapon tutorial holds the battle: it stays frozen.
    pChangeEquip->setVisible(false);
    // The same pair that keeps the battle frozen after a declined leave question: the answer is
    // taken, the pause stays.
    b->guideState = 27;
    b->guideStep = 1;
    harness.step();
    EXPECT_EQ(msgResult2, 0);
    EXPECT_TRUE(hero->paused);

    // The tutorial's machine gun is handed over before it is bought.
    weapon3_jihuo = 0;
    // With the weapon's flag still at 0, answer 4 has to finish the step all the same: the hint
    // goes, the guide moves from step 1 to 2 and the battle runs again.
    msgResult2 = 4;
    harness.step();
    EXPECT_EQ(msgResult2, 0);
    EXPECT_FALSE(hero->paused);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(b->guideStep, 2);
}

} // namespace

TEST_F(FightScenePopupsTest, TheRunStateNamesEachOpenPopupOfTheBattleAndNotItsHud) {
    struct Case {
        const char* popup;
        // Opens the popup the way the game does, by a key for the equipment and the question box
        // and by a method of the battle for the others.
        std::function<void(FightScene&)> open;
    };
    const Case cases[] = {
        {"PauseLayer", [](FightScene& b) { b.openPauseLayer(); }},
        {"ChangeEquip", [this](FightScene&) { harness.tapKey(eng::KeyCode::Menu); }},
        {"MsgboxLayer", [this](FightScene&) { harness.tapKey(eng::KeyCode::Back); }},
        {"FuHuoLayer", [](FightScene& b) { b.showFuHuo(); }},
        {"BonusLayer", [](FightScene& b) { b.startTaskPass(); }},
        {"FightFailureLayer", [](FightScene& b) { b.showFightFail(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        freshBattleProcess();
        loadProgress();
        FightScene* b = openFight(1, 3);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(StateWriter::state().at("popups"), nlohmann::ordered_json::array())
            << "the HUD is no popup";
        c.open(*b);
        harness.step(2);
        // The array is compared as a whole, so a second popup opened beside the expected one fails
        // too.
        EXPECT_EQ(StateWriter::state().at("popups"), nlohmann::ordered_json::array({c.popup}));
    }
}
