// The three roads from the pages into a battle (the hub's start button, the level briefing with
// its fade, the treasure hunt), each taking the hub and the background down first, and the
// road back from a won battle to the right page and task.
#include "HubTest.h"

#include "game/app/BottomScene.h"
#include "game/app/GuanInfoLayer.h"
#include "game/app/XunbaoInfoLayer.h"
#include "game/battle/BattleGlobals.h"
#include "game/rewards/FanPaiLayer.h"
#include "game/rewards/RewardsGlobals.h"

namespace {

class BattleRoadsTest : public HubTest {
protected:
    /// The hub and the background are gone, from the director too.
    static void expectPagesTornDown() {
        EXPECT_EQ(pBaseScene, nullptr);
        EXPECT_EQ(pBottomScene, nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getTopLayer(), nullptr);
        EXPECT_EQ(eng::Director::getInstance()->getBottomLayer(), nullptr);
        EXPECT_EQ(baseSceneFocusType, 0);
    }
    static bool fading() {
        auto* t = dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
        return t && t->kind() == eng::TransitionScene::Kind::Fade;
    }
};

TEST_F(BattleRoadsTest, TheStartButtonOpensTheSelectedTaskButNeverOneBeyondTheProgress) {
    struct Case {
        int passed, page, task;
        const char* battle;
    };
    const Case cases[] = {
        {3, 0, 3, "FightScene::scene(0, 3)"},
        {20, 1, 5, "FightScene::scene(1, 5)"},
        {9, 2, 6, "FightScene::scene(1, 1)"}, // page 2 is not reached: the first task not passed
        {48, 5, 7, "FightScene::scene(5, 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battle);
        freshProcess();
        SetUp();
        setPassedLevel(c.passed);
        flashScene = c.page;
        currentLevel = c.task;
        openMap();
        isXunBao = true;
        ASSERT_TRUE(harness.tapNode("btn_kaishizhandou"));
        expectPagesTornDown();
        EXPECT_FALSE(fading()) << "straight into the battle";
        EXPECT_EQ(battleOpened(), c.battle);
        EXPECT_FALSE(isXunBao);
    }
}

TEST_F(BattleRoadsTest, TheBriefingsEnterButtonFadesIntoItsTask) {
    setPassedLevel(13);
    openMap();
    ASSERT_TRUE(harness.tapNode("btn_guan2_3"));
    harness.step(20);
    isXunBao = true;
    ASSERT_TRUE(harness.tapNode("btn_jinru"));
    harness.step();
    expectPagesTornDown();
    EXPECT_FALSE(isXunBao);
    ASSERT_TRUE(fading());
    harness.step(30);
    EXPECT_TRUE(fading()) << "the fade lasts a second";
    harness.step(40);
    EXPECT_FALSE(fading());
    EXPECT_EQ(battleOpened(), "FightScene::scene(1, 2)");
}

TEST_F(BattleRoadsTest, TheTreasureHuntStartsWithoutATransitionAndBackLeavesNoBattle) {
    openMap();
    ASSERT_TRUE(harness.tapNode("btn_xunbao"));
    harness.step(20);
    key(eng::KeyCode::Back);
    harness.step();
    EXPECT_EQ(pBaseScene->xunbaoInfo(), nullptr) << "closed and removed";
    EXPECT_EQ(battleOpened(), "");
    EXPECT_NE(pBaseScene, nullptr);

    ASSERT_TRUE(harness.tapNode("btn_xunbao"));
    harness.step(20);
    ASSERT_TRUE(harness.tapNode("btn_kszd"));
    harness.step();
    expectPagesTornDown();
    EXPECT_FALSE(fading());
    EXPECT_TRUE(isXunBao);
    EXPECT_EQ(battleOpened(), "FightScene::scene(0, 0)");
}

// What the victory leaves behind for the map: the progress, the next task and, on a first win,
// the card flip.
struct ReturnCase {
    int passedBefore; // when the battle started
    int page, task;   // the task won
    bool firstWin;
    int pageAfter, taskAfter;
};

TEST_F(BattleRoadsTest, AfterAWonBattleTheMapShowsTheNextTaskAndTheCardFlipOnAFirstWin) {
    const ReturnCase cases[] = {
        {3, 0, 3, true, 0, 4},
        {7, 0, 7, true, 1, 0},   // the last task of a page: the next page
        {47, 5, 7, true, 0, 0},  // the last task of all: back to the first page
        {20, 1, 2, false, 1, 3}, // an older task again: no card flip
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.task));
        freshProcess();
        SetUp();
        setPassedLevel(c.passedBefore);
        flashScene = c.page;
        currentLevel = c.task;
        openMap();
        ASSERT_TRUE(harness.tapNode("btn_kaishizhandou"));
        ASSERT_NE(battleOpened(), "");

        // The victory screen's way out, as the battle takes it.
        if (c.page * maxLevel + c.task == passedLevel) {
            store().setInt("PASSED_LEVEL", passedLevel + 1);
            passedLevel += 1;
        }
        currentLevel += 1;
        fromFightScene = 1;
        popWindow = c.firstWin ? 2 : 0;
        eng::Director::getInstance()->replaceScene(MapScene::scene());
        harness.step(2);

        EXPECT_EQ(flashScene, c.pageAfter);
        EXPECT_EQ(currentLevel, c.taskAfter);
        ASSERT_NE(pMapScene, nullptr);
        EXPECT_EQ(screen(), pMapScene);
        const eng::ui::Widget* next = pMapScene->taskButton(c.taskAfter);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->isVisibleInTree() && next->isTouchEnabled()) << "the next task is open";
        ASSERT_NE(pBaseScene, nullptr);
        EXPECT_EQ(pBaseScene->mapFocus(), MAPFOCUS_TAB_ROW);
        EXPECT_EQ(baseSceneFocusType, 0);
        EXPECT_EQ(pFanPaiLayer != nullptr, c.firstWin);
        EXPECT_EQ(popWindow, 0);
    }
}

} // namespace
