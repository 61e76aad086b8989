// The battle's lifecycle: the staged start frame by frame, the mode rules and the double-reward
// check, the order of the frame's work, pause and resume, regeneration, and the teardown that
// leaves no process-wide pointer behind.
#include "game/battle/FightScene.h"

#include "engine/audio/SilentAudio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/ScriptedHttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/AppGlobals.h"
#include "game/app/MapScene.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/ChangeEquip.h"
#include "game/battle/ControlLayer.h"
#include "game/battle/FightFailureLayer.h"
#include "game/battle/MsgboxLayer.h"
#include "game/battle/PauseLayer.h"
#include "game/battle/TipsLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/CloudGlobals.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

// Drives a real battle one harness step at a time and reads the outcome from process-wide state:
// the battle and popup pointers, the counters, the stored progress, the log and the recorded audio
// calls, analytics points and requests. The third argument of openBattle sets how far the staged
// start has run when a test takes over: 0 leaves it at the beginning, 11 has just built the
// battle, 12 has run one full frame as well. Tests that loop over cases begin each one with
// freshProcess and end it with a director reset, since the globals would otherwise carry over.
class FightSceneTest : public BattleTest {
protected:
    // The battle's own interface sheet stands for its resources as a whole: once it is in the
    // cache, the loading frame has run.
    static bool sheetLoaded() {
        return eng::SpriteFrameCache::instance().isSheetLoaded("publish/ui/ui_zhandou.plist");
    }
    /// The running screen's class, as far as these tests need to tell.
    static std::string runningScreen() {
        // A missing scene or one without children answers "none" first, because front() on an
        // empty child list would be undefined.
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) {
            return "none";
        }
        // Only the first child is examined for the map; the battle is recognised through battle()
        // instead, whatever its place among the children.
        eng::Node* main = scene->getChildren().front();
        if (dynamic_cast<MapScene*>(main)) {
            return "MapScene::scene()";
        }
        return battle() ? "FightScene" : "other";
    }
};

// Opened with 0 frames, so step n of the loop is tick n of the battle. The thresholds are one
// frame apart: the sheet is there from 10, the ground map, controls and hero from 11. A stage that
// slips by one frame fails in the trace of exactly that frame.
TEST_F(FightSceneTest, TheTipsAreAloneForNineFramesResourcesLoadOnTheTenthAndTheBattleIsBuiltOnTheEleventh) {
    FightScene* b = openBattle(1, 3, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(pTipsLayer, nullptr);
    EXPECT_EQ(pTipsLayer->getParent(), FightScene::parentScene);
    EXPECT_EQ(pTipsLayer->getLocalZOrder(), FightScene::kTipsZ);
    EXPECT_EQ(pTipsLayer->getTag(), FightScene::kTipsTag);
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        // The hero does not exist before frame 11, so frame 12 is the first whose regeneration can
        // be prepared from outside.
        if (frame == 12) {
            // Only the full frame regenerates: make it due on frame 12.
            hero->hp = 50;
            hero->maxHp = 100;
            hero->regenHp = 7;
            hero->regenFrames = 1;
        }
        harness.step();
        EXPECT_EQ(gameTickCounter, frame);
        EXPECT_EQ(sheetLoaded(), frame >= 10);
        EXPECT_EQ(b->groundMap != nullptr, frame >= 11);
        EXPECT_EQ(b->controlLayer != nullptr, frame >= 11);
        EXPECT_EQ(hero != nullptr, frame >= 11);
        EXPECT_EQ(inFightScene, frame >= 11 ? 1 : 0);
        // The tips have to cover the screen throughout, also in the frames after the battle is
        // built beneath them.
        EXPECT_TRUE(pTipsLayer && pTipsLayer->isVisible());
    }
    // 50 + 7 = 57, so frame 12 regenerated exactly once; the cap of 100 plays no part.
    EXPECT_EQ(hero->hp, 57);
}

// Opening runs 49 frames and the single step after it is the 50th, the one in which the full bar
// takes the tips away.
TEST_F(FightSceneTest, TheTipsGoOnceTheirBarIsFull) {
    openBattle(1, 3, 49);
    ASSERT_NE(pTipsLayer, nullptr);
    // The extra reference keeps the layer alive after it leaves the scene, so its parent can still
    // be read once the global pointer is null.
    eng::RefPtr<TipsLayer> tips(pTipsLayer);
    harness.step();
    EXPECT_EQ(pTipsLayer, nullptr);
    EXPECT_EQ(tips->getParent(), nullptr);
}

// The battle, its controls and the equipment panel are siblings under parentScene, while the
// layout and the hurt overlay hang under the controls. Code that looks them up by tag or relies on
// their z-order depends on this shape.
TEST_F(FightSceneTest, TheBattleTakesItsPlaceInTheSceneTree) {
    FightScene* b = openBattle(1, 3);
    eng::Scene* root = FightScene::parentScene;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(b->getParent(), root);
    EXPECT_EQ(b->getTag(), FightScene::kLayerTag);
    EXPECT_EQ(pFightScene, b);
    EXPECT_EQ(b->controlLayer->getParent(), root);
    EXPECT_EQ(b->controlLayer->getLocalZOrder(), FightScene::kControlLayerZ);
    EXPECT_EQ(b->controlLayer->getTag(), FightScene::kControlLayerTag);
    EXPECT_EQ(b->fightLayout->getParent(), b->controlLayer);
    ASSERT_NE(b->hurtOverlay, nullptr);
    EXPECT_EQ(b->hurtOverlay->getParent(), b->controlLayer);
    EXPECT_FALSE(b->hurtOverlay->isVisible());
    ASSERT_NE(pChangeEquip, nullptr);
    EXPECT_EQ(pChangeEquip->getParent(), root);
    EXPECT_EQ(pChangeEquip->getLocalZOrder(), FightScene::kChangeEquipZ);
    EXPECT_FALSE(pChangeEquip->isVisible());
    EXPECT_EQ(hero->getParent(), b);
}

// Rows are filled by position, so a new field must go in at the same place in each row. The inputs
// are the requested battle, the three guide flags, the treasure hunt flag and the number of
// double-reward items held; the rest is what the battle makes of them.
struct ModeCase {
    int scene, task;
    int guide1, guide2, guide3;
    bool xunBao;
    int doubleItems;
    // expected
    int gameMode, guideState, multiplier, level, storedItems, sceneAfter, taskAfter;
};

// The level is scene * 8 + task + 1 in normal battles: scene 1, task 3 gives 12 and scene 5, task
// 7 gives 48. The first tutorial reports 0 and a treasure hunt -1. An item is spent only outside
// the first tutorial and only if one is held, which doubles the multiplier and lowers the stored
// count by one. Guide flags still set in scene 5 change nothing, since the guide state there is 0.
TEST_F(FightSceneTest, TheModeRulesAndTheDoubleRewardCheck) {
    const ModeCase cases[] = {
        // the first tutorial never spends a double-reward item
        {0, 0, 1, 1, 1, false, 1, 0, 2, 1, 0, 1, 0, 0},
        {0, 0, 0, 1, 1, false, 1, 1, 1, 2, 1, 0, 0, 0},
        {0, 1, 0, 0, 1, false, 0, 1, 1, 1, 2, 0, 0, 1},
        {0, 1, 0, 0, 0, false, 2, 1, 0, 2, 2, 1, 0, 1},
        {1, 3, 0, 0, 0, false, 0, 1, 0, 1, 12, 0, 1, 3},
        {5, 7, 1, 1, 1, false, 1, 1, 0, 2, 48, 0, 5, 7},
        // a treasure hunt runs as scene 0, task 0 in a normal battle, whatever was asked
        {3, 5, 0, 0, 0, true, 1, 1, 0, 2, -1, 0, 0, 0},
        {0, 0, 1, 1, 1, true, 0, 1, 0, 1, -1, 0, 0, 0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " task " << c.task << " guides " << c.guide1
                                        << c.guide2 << c.guide3 << " xunbao " << c.xunBao);
        freshProcess();
        // Points are read with front() below, so those of the previous case have to go first.
        shell.points.clear();
        loadProgress({{"TASK1_NEED_GUIDE", c.guide1},
                      {"TASK2_NEED_GUIDE", c.guide2},
                      {"TASK3_NEED_GUIDE", c.guide3},
                      {"DOUBLE_DAOJU", c.doubleItems}},
                     false);
        // The flag has to stand before the battle is opened, because it replaces the requested
        // scene and task.
        DataManager::setIsXunBao(c.xunBao);
        FightScene* b = openBattle(c.scene, c.task);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameMode, c.gameMode);
        EXPECT_EQ(b->guideState, c.guideState);
        EXPECT_EQ(b->guideStep, 0);
        EXPECT_EQ(inShuangBeiDaoJu, c.multiplier);
        // The default of -1 matches no expected count, so a missing key cannot pass for 0 items.
        EXPECT_EQ(store().getInt("DOUBLE_DAOJU", -1), c.storedItems);
        EXPECT_EQ(sceneid, c.sceneAfter);
        EXPECT_EQ(taskid, c.taskAfter);
        EXPECT_EQ(xunbaoRound, 0);
        // The start of the battle has to be the first point sent; its level must agree with
        // uploadPointLevel, which keeps the value beyond this call.
        ASSERT_FALSE(shell.points.empty());
        EXPECT_EQ(shell.points.front().event, 9);
        EXPECT_EQ(shell.points.front().a, -1);
        EXPECT_EQ(shell.points.front().b, c.level);
        EXPECT_EQ(uploadPointLevel, c.level);
        eng::Director::getInstance()->reset();
    }
}

// Weapon 2 stays only while it is unlocked and otherwise becomes 0. The unlock flags are numbered
// from one and the weapons from zero, so weapon3_jihuo belongs to weapon 2.
TEST_F(FightSceneTest, AMachineGunThatIsNoLongerUnlockedFallsBackToTheSword) {
    for (int unlocked : {0, 1}) {
        freshProcess();
        loadProgress();
        weapon = 2;
        weapon3_jihuo = unlocked;
        openBattle(1, 3);
        EXPECT_EQ(weapon, DataManager::getWeaponJihuo(2) ? 2 : 0) << unlocked;
        eng::Director::getInstance()->reset();
    }
}

// The counters start at 9 so that one the battle forgets to reset shows up in the sum or in the
// treasure slot.
TEST_F(FightSceneTest, TheBattleResetsItsCountersWhenItIsBuilt) {
    loadProgress();
    guankaKillCount = guankaPassTime = guankaExp = jinbiInTask = 9;
    killBossCount = killAgentCount = 9;
    getBaoWuData[3] = 9;
    FightScene* b = openBattle(1, 3);
    EXPECT_EQ(guankaKillCount + guankaPassTime + guankaExp + jinbiInTask + killBossCount + killAgentCount, 0);
    EXPECT_EQ(getBaoWuData[3], 0);
    EXPECT_EQ(b->battleState, 0);
    // The 9 here is the battle's own starting value for pendingSkill and has nothing to do with
    // the 9s set above.
    EXPECT_EQ(b->pendingSkill, 9);
    EXPECT_TRUE(b->isScheduled("insertEnemyWaveCB"));
    EXPECT_EQ(audio().calls().back(), "music sound/zhandou.mp3 loop");
}

// The 12 opening frames add nothing. Then 30 frames in state 1 count and 5 in state 2 do not,
// which leaves 30.
TEST_F(FightSceneTest, PassTimeCountsOnlyFramesOfTheRunningFight) {
    FightScene* b = openBattle(1, 3, 12);
    EXPECT_EQ(guankaPassTime, 0);
    b->battleState = 1;
    harness.step(30);
    b->battleState = 2;
    harness.step(5);
    EXPECT_EQ(guankaPassTime, 30);
}

// The order matters because one poll can change what a later one finds. The log is the witness:
// with each popup hidden before the step, the polls act together and their lines show the
// sequence. The equipment panel needs no setup, being hidden since it was built.
TEST_F(FightSceneTest, ThePopupsArePolledInTheFramesOrder) {
    FightScene* b = openBattle(1, 3, 12);
    eng::Scene* root = FightScene::parentScene;
    // Every popup closes in the same frame; each poll names itself when it acts.
    auto* failure = FightFailureLayer::create();
    auto* bonus = BonusLayer::create();
    auto* box = MsgboxLayer::create();
    auto* pause = PauseLayer::create();
    // The four pointers have different types, and a braced list in a range-for needs a single one,
    // hence the casts to the common base.
    for (eng::Layer* popup : {static_cast<eng::Layer*>(failure), static_cast<eng::Layer*>(bonus),
                              static_cast<eng::Layer*>(box), static_cast<eng::Layer*>(pause)}) {
        root->addChild(popup, 3);
        popup->setVisible(false);
    }
    // The polls find their popups through these globals, not through the scene tree, so both have
    // to be set up.
    pFightFailureLayer = failure;
    pBonusLayer = bonus;
    pMsgboxLayer = box;
    pPauseLayer = pause;
    msgType = 0;
    msgResult = 2;
    msgResult2 = 1;
    pTipsLayer->setVisible(false);
    // State 1 is the one in which frames count, so an unchanged pass time at the end can only come
    // from the fight ending within this step.
    b->battleState = 1;
    guankaPassTime = 59;
    // Building the popups and the battle may have logged too; after this only the lines of the one
    // step remain.
    clearLog();
    harness.step();

    std::vector<std::string> polls;
    for (const std::string& line : logTexts()) {
        for (const char* poll : {"checkFightFailureLayer", "checkBonusLayer,gameMode", "checkMessageLayer",
                                 "checkChangeEquipLayer", "checkTipsLayer", "checkPauseLayer"}) {
            // rfind with position 0 matches only at the start of the line, so a poll's name inside
            // another message is not taken for a poll.
            if (line.rfind(poll, 0) == 0) {
                polls.push_back(poll);
            }
        }
    }
    const std::vector<std::string> order = {"checkFightFailureLayer", "checkBonusLayer,gameMode",
                                            "checkMessageLayer",      "checkChangeEquipLayer",
                                            "checkTipsLayer",         "checkPauseLayer"};
    EXPECT_EQ(polls, order);
    // The victory poll reports the time before the frame's last step could count this frame,
    // which then no longer counts, the fight being over.
    ASSERT_FALSE(shell.points.empty());
    EXPECT_EQ(shell.points.back().event, 21);
    EXPECT_EQ(shell.points.back().b, 0);
    // Had this frame been counted, the value would be 60.
    EXPECT_EQ(guankaPassTime, 59);
}

// A paused battle has to stop units on both sides, bullets and trails alike, and resuming has to
// release the same set. One of each is placed in the battle's own lists, which is where gamePause
// and gameResume have to reach them.
TEST_F(FightSceneTest, PauseAndResumeMirrorEachOther) {
    FightScene* b = openBattle(1, 3, 12);
    Enemy* enemy = Enemy::create(11, false, 1);
    Enemy* troop = Enemy::create(1, true, 1);
    for (Enemy* unit : {enemy, troop}) {
        unit->retain();
        b->addChild(unit);
    }
    b->enemies.push_back(enemy);
    b->friends.push_back(troop);
    BatchSprite* bullet = BatchSprite::create(5, 0, "zidan_4.png");
    b->bullets.add(bullet);
    BatchParticle* trail = BatchParticle::create("armature/particle_paodan1.plist");
    b->bulletParticles.add(trail);

    // The bullet appears twice because it carries a flag of its own beside the node's pause state,
    // and the two have to change together.
    auto state = [&] {
        return std::vector<bool>{hero->paused,   enemy->paused,      troop->paused,
                                 bullet->paused, bullet->isPaused(), trail->paused};
    };
    const std::vector<bool> running(6, false);
    // Nothing may be paused beforehand, or the check after gamePause would prove nothing.
    ASSERT_EQ(state(), running);
    b->gamePause();
    EXPECT_EQ(state(), std::vector<bool>(6, true));
    b->gameResume();
    EXPECT_EQ(state(), running);
}

struct RegenCase {
    int hp, maxHp, regenHp, regenFrames;
    bool defeated;
    int tickAfter; // the counter in the frame that regenerates or not
    int hpAfter;
    float bar;
};

// A frame regenerates if its tick is a multiple of the interval and the hero is not defeated. Such
// a frame also refreshes the bar, even when the hero is already full.
TEST_F(FightSceneTest, RegenerationIsCappedStopsWhileDefeatedAndNeedsAnInterval) {
    const RegenCase cases[] = {
        {50, 100, 7, 3, false, 15, 57, 57},    // due: 15 is a multiple of 3
        {50, 100, 7, 3, false, 16, 50, 100},   // not due
        {98, 100, 7, 3, false, 15, 100, 100},  // capped at the maximum
        {100, 100, 7, 3, false, 15, 100, 100}, // already full
        {50, 100, 7, 3, true, 15, 50, 100},    // defeated
        {50, 100, 7, 0, false, 15, 50, 100},   // no interval: no regeneration
        {-5, 0, 7, 1, false, 15, 0, 0},        // no maximum: the bar shows 0 %
    };
    for (const RegenCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.hp << "/" << c.maxHp << " every " << c.regenFrames << " tick " << c.tickAfter);
        freshProcess();
        // After 11 frames the hero exists but no full frame has run, so the step below is the
        // first that can regenerate.
        FightScene* b = openBattle(1, 3, 11);
        eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create();
        b->controlLayer->addChild(bar);
        b->heroHpBar = bar;
        // 100 marks an untouched bar: with 50 of 100 health, a refresh would show 50, so a
        // remaining 100 means the frame skipped the bar.
        bar->setPercent(100);
        hero->hp = c.hp;
        hero->maxHp = c.maxHp;
        hero->regenHp = c.regenHp;
        hero->regenFrames = c.regenFrames;
        hero->defeated = c.defeated;
        // The step advances the counter before the check reads it, so it is set one lower: 14
        // becomes 15, and 15 is a multiple of 3.
        gameTickCounter = c.tickAfter - 1;
        harness.step();
        // The last row would reach -5 + 7 = 2 but is capped at its maximum of 0, and the
        // percentage must not divide by that maximum.
        EXPECT_EQ(hero->hp, c.hpAfter);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.bar);
        eng::Director::getInstance()->reset();
    }
}

// Pointers left behind would be dangling for the map and the next battle. The request's body is
// the evidence for the order: it can hold 777 only if the hero was written before the upload was
// put together.
TEST_F(FightSceneTest, LeavingClearsEveryProcessWidePointerAndWritesTheHeroBeforeTheUpload) {
    eng::ScriptedHttpClient& http = scriptedHttp();
    loadProgress({{"uid", 42}});
    baseUrl = "http://cloud.test/";
    g_cloud.syncedUid = 42; // the account's document was applied at the title
    FightScene* b = openBattle(1, 3, 12);
    ASSERT_NE(b, nullptr);
    // Both values are set after the battle has opened, so finding them in the store shows that
    // leaving saved them.
    heroExp = 777;
    heroJinbi = 4321;
    leaveBattle();
    EXPECT_EQ(runningScreen(), "MapScene::scene()");
    EXPECT_EQ(pFightScene, nullptr);
    EXPECT_EQ(FightScene::parentScene, nullptr);
    EXPECT_EQ(hero, nullptr);
    EXPECT_EQ(pTipsLayer, nullptr);
    EXPECT_EQ(pChangeEquip, nullptr);
    EXPECT_EQ(pPauseLayer, nullptr);
    EXPECT_EQ(pMsgboxLayer, nullptr);
    EXPECT_EQ(pBonusLayer, nullptr);
    EXPECT_EQ(pFightFailureLayer, nullptr);
    EXPECT_EQ(inFightScene, 0);
    EXPECT_EQ(inShuangBeiDaoJu, 1);
    EXPECT_EQ(store().getInt("HEROEXP", 0), 777);
    EXPECT_EQ(store().getInt("HEROJINBI", 0), 4321);
    // Exactly one upload: leaving must not send the document twice.
    ASSERT_EQ(http.requests().size(), 1u);
    EXPECT_NE(http.requests().front().body.find("777"), std::string::npos);
}

// During a change of task two battles exist for a moment, and the old one is torn down after the
// new one has set the globals. Teardown may therefore clear a pointer only while it still refers
// to the battle that is going.
TEST_F(FightSceneTest, TheNextBattleKeepsItsPointersWhenTheOldOneGoesAfterIt) {
    FightScene* first = openBattle(1, 3, 12);
    ASSERT_NE(first, nullptr);
    FightScene::changeToTask(1, 4);
    harness.step(); // the new battle is built, then the old one goes
    FightScene* second = battle();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(pFightScene, second);
    EXPECT_EQ(FightScene::parentScene, second->getParent());
    EXPECT_NE(pTipsLayer, nullptr);
    EXPECT_EQ(taskid, 4);
    // With the step above this makes 12 frames, enough for the new battle's staged start to
    // finish.
    harness.step(11);
    EXPECT_EQ(inFightScene, 1);
    EXPECT_EQ(hero->getParent(), second);
    EXPECT_EQ(pChangeEquip->getParent(), FightScene::parentScene);
}

// Timers, cached sprite frames and pending autoreleased objects must return to the same counts
// after each round trip taken together.
TEST_F(FightSceneTest, EnteringAndLeavingFiftyTimesLeavesNothingBehind) {
    auto counts = [] {
        return std::vector<size_t>{eng::Scheduler::instance().timerCount(),
                                   eng::SpriteFrameCache::instance().frameCount(),
                                   eng::AutoreleasePool::pendingCount()};
    };
    openBattle(1, 3, 12);
    leaveBattle();
    // The baseline follows a first full round, so whatever the battle and the map load once and
    // keep is already in it.
    const std::vector<size_t> after = counts();
    for (int i = 0; i < 49; ++i) {
        // Scene and task run through 24 different pairs before they repeat, so 49 rounds visit
        // each pair at least twice.
        eng::Director::getInstance()->replaceScene(FightScene::scene(i % 6, i % 8));
        harness.step(12);
        ASSERT_NE(battle(), nullptr);
        leaveBattle();
        ASSERT_EQ(pFightScene, nullptr);
    }
    EXPECT_EQ(counts(), after);
    EXPECT_EQ(inFightScene, 0);
}

} // namespace
