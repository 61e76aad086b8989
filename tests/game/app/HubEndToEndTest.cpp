// From the title to a battle and back, with the remote and touches as a player would: the start
// button opens the map with the day's login reward, Back takes the reward away, a touched task
// opens its briefing and its enter button fades into the battle. The victory itself is not
// fought: its screen is closed as the player would close it, and the battle's own way out
// brings the map back with the next task open and the card flip of the first win.
#include "TitleTest.h"

#include "engine/anim/Armature.h"
#include "engine/core/Clock.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/TransitionScene.h"
#include "game/app/BaseScene.h"
#include "game/app/GuanInfoLayer.h"
#include "game/app/MapScene.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/FightScene.h"
#include "game/data/DataManager.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/FreeBoxLayer.h"
#include "game/rewards/RewardsGlobals.h"
#include "game/rewards/UIGuideLayer.h"

namespace {

namespace RemoteKey = eng::KeyCode;

class HubEndToEndTest : public TitleTest {
protected:
    static eng::Node* screen() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) {
            s = t->getInScene();
        }
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
};

TEST_F(HubEndToEndTest, TitleMapBriefingBattleAndBackToTheNextTaskWithTheCardFlip) {
    eng::Clock::setToday({2026, 1, 10});
    store().setInt("UISTAGE", UIGUIDE_DONE);
    store().setText("LOGINDATE", "20260109");
    for (const char* guide : {"TASK1_NEED_GUIDE", "TASK2_NEED_GUIDE", "TASK3_NEED_GUIDE"}) {
        store().setInt(guide, 0); // the tutorial battles are behind the player
    }
    runTitle();
    ASSERT_TRUE(stepToMenu());
    const int gold = heroJinbi;

    harness.tapKey(RemoteKey::Enter); // start
    harness.step();
    ASSERT_NE(dynamic_cast<MapScene*>(screen()), nullptr);
    ASSERT_NE(pFreeBoxLayer, nullptr) << "a new day: the login reward";
    harness.step(90);
    EXPECT_EQ(heroJinbi, gold + 10000);
    harness.tapKey(RemoteKey::Back);
    harness.step(30);
    ASSERT_EQ(pFreeBoxLayer, nullptr);
    ASSERT_NE(pBaseScene, nullptr);

    harness.tapKey(RemoteKey::Down);
    EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_LEVELS);
    ASSERT_TRUE(harness.tapNode("btn_guan1_1"));
    ASSERT_NE(pMapScene->levelInfo(), nullptr);
    harness.step(20);
    ASSERT_TRUE(harness.tapNode("btn_jinru"));
    harness.step(70); // the fade
    ASSERT_NE(dynamic_cast<FightScene*>(
                  eng::Director::getInstance()->getRunningScene()->getChildByTag(FightScene::kLayerTag)),
              nullptr);
    EXPECT_EQ(sceneid, 0);
    EXPECT_EQ(taskid, 0);
    EXPECT_EQ(pBaseScene, nullptr);
    EXPECT_EQ(pBottomScene, nullptr);

    harness.step(15); // the battle builds itself behind its tips
    ASSERT_NE(pFightScene, nullptr);
    ASSERT_EQ(pFightScene->gameMode, 1);

    // The victory screen, closed by the player: the battle books the win and leaves.
    pBonusLayer = BonusLayer::create();
    ASSERT_NE(pBonusLayer, nullptr);
    FightScene::parentScene->addChild(pBonusLayer, 10);
    pBonusLayer->setVisible(false);
    bonusResult = 0;
    pFightScene->battleState = 3;
    harness.step(3);
    EXPECT_EQ(passedLevel, 1);
    EXPECT_EQ(store().getInt("PASSED_LEVEL", 0), 1);
    EXPECT_EQ(DataManager::getFanPai(0, 0), 1);

    ASSERT_NE(pMapScene, nullptr);
    EXPECT_EQ(flashScene, 0);
    EXPECT_EQ(currentLevel, 1);
    const eng::ui::Widget* next = pMapScene->taskButton(1);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisibleInTree() && next->isTouchEnabled());
    EXPECT_NEAR(pMapScene->taskMarker()->getWorldPosition().x, next->getWorldPosition().x, 0.01);
    ASSERT_NE(pFanPaiLayer, nullptr) << "the card flip of the first win";
    ASSERT_TRUE(harness.tapNode("btn_baoxiang_1"));
    harness.step(120);
    EXPECT_EQ(chou, 1);
    harness.tapKey(RemoteKey::Back);
    EXPECT_EQ(pFanPaiLayer, nullptr);

    harness.tapKey(RemoteKey::Down);
    harness.tapKey(RemoteKey::Right);
    EXPECT_EQ(currentLevel, 1) << "the next task is the first not passed";
    harness.tapKey(RemoteKey::Enter);
    ASSERT_NE(dynamic_cast<FightScene*>(
                  eng::Director::getInstance()->getRunningScene()->getChildByTag(FightScene::kLayerTag)),
              nullptr);
    EXPECT_EQ(sceneid, 0);
    EXPECT_EQ(taskid, 1);
}

} // namespace
