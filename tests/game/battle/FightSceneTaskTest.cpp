// The task rules: which death passes each main task and not one before, the prediction of the
// final kill, the sub-tasks and their stars, what is stored at the pass, the countdown of a
// timed sub-task, and the achievements a battle completes.
#include "game/battle/FightScene.h"

#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/app/AppGlobals.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/FuHuoLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "tests/support/BattleTest.h"

#include <gtest/gtest.h>

namespace {

// Checks how a battle is judged won, from the events that reach it to the stars that are stored.
// fight() writes the rules of task (1, 3) into TaskData and opens the battle; the tests then move
// counters, call the rule methods directly or step frames. checkTaskPass foretells whether the
// coming death decides the battle, and the real pass shows as battleState 3 with pBonusLayer set.
// Sub-tasks live in the renwu_win flags, which initRenWu sets up, checkRenWu moves and
// startTaskPass turns into stars. Treasure hunts use the same battle but move from floor to floor
// without a win.
class FightSceneTaskTest : public BattleTest {
protected:
    /// Task (1, 3) with the given main and sub-tasks and no waves, so that only the case's
    /// units are on the field.
    FightScene* fight(int main, int param, int sub1 = 0, int param1 = 0, int sub2 = 0, int param2 = 0) {
        // Skipped when progress is loaded already, so a test can load it and change it before the
        // battle opens.
        if (!heroDataLoaded) {
            loadProgress();
        }
        TaskRecord& task = TaskData[1][3];
        task.ZHURENWU = main;
        task.CANSHU = param;
        task.ZIRENWU1 = sub1;
        task.CANSHU1 = param1;
        task.ZIRENWU2 = sub2;
        task.CANSHU2 = param2;
        // With no waves planned, waveIndex 0 already counts as the last wave, which the clear-all
        // tests build on.
        task.WAVE = 0;
        return openFight(1, 3);
    }
    /// A unit of the type as the battle lists it, dying.
    Enemy* dying(FightScene* b, int type, bool gateRunner = false) {
        Enemy* e = Enemy::create(type, false, 1);
        e->retain(); // the list's reference
        e->gateRunner = gateRunner;
        // Marked dead but still listed, as a unit is while its death plays; the checks for a final
        // kill run in that span.
        e->dead = true;
        b->enemies.push_back(e);
        b->addChild(e);
        return e;
    }
};

TEST_F(FightSceneTaskTest, EachKillingTaskPassesOnItsLastKillAsPredictedAndNotBefore) {
    struct Case {
        const char* what;
        int main, param;
        int type;
        bool gateRunner;
        int kills;    // deaths of that type
        int passesAt; // the death that passes, 0 for none
    };
    // Types 51 and 52 count as bosses, 21 and 23 as big soldiers and 11 as neither. Main task 1
    // asks for bosses, 2 for big soldiers and 5 for gate runners, where the type does not matter.
    // The first row has one death more than needed, to see what follows a pass.
    const Case cases[] = {
        {"two bosses", 1, 2, 52, false, 3, 2},
        {"big soldiers do not count for bosses", 1, 1, 21, false, 2, 0},
        {"three big soldiers", 2, 3, 23, false, 3, 3},
        {"bosses do not count for big soldiers", 2, 1, 51, false, 2, 0},
        {"two gate runners", 5, 2, 15, true, 2, 2},
        {"a big gate runner", 5, 1, 25, true, 1, 1},
        {"soldiers pass no killing task", 1, 1, 11, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshBattleProcess();
        FightScene* b = fight(c.main, c.param);
        ASSERT_NE(b, nullptr);
        for (int kill = 1; kill <= c.kills; ++kill) {
            SCOPED_TRACE(kill);
            Enemy* e = dying(b, c.type, c.gateRunner);
            // Asked before the death is counted, because the prediction looks one kill ahead.
            // After checkMainTaskWhenDeath the same question would be about the following kill.
            const bool predicted = b->checkTaskPass(c.type);
            // Once the state has reached 3 the check is no longer called, so a third boss cannot
            // pass the task again.
            const bool passed = b->battleState < 2 && b->checkMainTaskWhenDeath(e);
            EXPECT_EQ(passed, kill == c.passesAt);
            // Deaths after the pass are left out, as a prediction has no meaning once the battle
            // is won.
            if (kill <= c.passesAt || c.passesAt == 0) {
                EXPECT_EQ(predicted, passed) << "the final kill is the one that passes";
            }
            // State 1 is the running battle and 3 the won one: the first row goes through 1, 3 and
            // 3.
            EXPECT_EQ(b->battleState, kill >= c.passesAt && c.passesAt > 0 ? 3 : 1);
        }
        EXPECT_EQ(pBonusLayer != nullptr, c.passesAt > 0);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneTaskTest, OutsideANormalBattleNoKillPassesATask) {
    struct Case {
        const char* what;
        bool xunBao;
        int gameMode;
    };
    for (const Case& c : {Case{"treasure hunt", true, 1}, Case{"tutorial fighting phase", false, 2}}) {
        SCOPED_TRACE(c.what);
        freshBattleProcess();
        // The hunt has to be chosen before the battle opens, while the mode is changed on the open
        // battle.
        DataManager::setIsXunBao(c.xunBao);
        FightScene* b = fight(1, 1);
        ASSERT_NE(b, nullptr);
        b->gameMode = c.gameMode;
        Enemy* boss = dying(b, 51);
        EXPECT_FALSE(b->checkTaskPass(51));
        EXPECT_FALSE(b->checkMainTaskWhenDeath(boss));
        // The death is not even counted, although a boss died and the task asks for one.
        EXPECT_EQ(killBossCount, 0);
        EXPECT_EQ(b->battleState, 1);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneTaskTest, TheLastDeathOfTheLastWaveIsPredictedOnlyWhenTheFieldIsEmpty) {
    FightScene* b = fight(7, 0);
    ASSERT_NE(b, nullptr);
    Enemy* last = dying(b, 11);
    Enemy* other = dying(b, 12);
    other->dead = false;
    EXPECT_FALSE(b->checkTaskPass(11)) << "another enemy still stands";
    other->dead = true;
    // Both units are still in the list here: the field counts as empty by the dead flags, not by
    // the length of the list.
    EXPECT_TRUE(b->checkTaskPass(11));
    b->waveIndex = -1; // a wave still to come
    // Against a WAVE of 0, index -1 is one wave short, so the same dead field no longer promises a
    // pass.
    EXPECT_FALSE(b->checkTaskPass(11));
    b->waveIndex = 0;
    // The kind is read from the record at each call, so changing it in the middle of the battle is
    // enough.
    TaskData[1][3].ZHURENWU = 1;
    EXPECT_FALSE(b->checkTaskPass(11)) << "the field empty passes only the clear-all task";
    (void)last;
}

TEST_F(FightSceneTaskTest, ALessonWhoseTargetsAreAllGoneHasNoFinalKill) {
    FightScene* b = fight(7, 0);
    ASSERT_NE(b, nullptr);
    dying(b, 11);
    struct Case {
        int guideState;
        int filledSlot; // -1 none
        bool predicted;
    };
    // The only unit is dead, so a clear-all task would normally foresee its pass. State 13 with no
    // target left says no, and says yes with slot 7 filled; 19 says no in the same way, while 12
    // does not look at the slots at all.
    const Case cases[] = {{13, -1, false}, {13, 7, true},  {16, 9, true},
                          {19, -1, false}, {22, 12, true}, {12, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guideState);
        // Emptied for each case, or the target put in slot 7 would still be there for the cases
        // after it.
        GuideData.guideUnits.fill(nullptr);
        if (c.filledSlot >= 0) {
            GuideData.guideUnits[static_cast<size_t>(c.filledSlot)] = b->enemies.front();
        }
        b->guideState = c.guideState;
        b->guideStep = 1;
        EXPECT_EQ(b->checkTaskPass(11), c.predicted);
    }
    // The slots are global and point at a unit of this battle, so they must not outlive it.
    GuideData.guideUnits.fill(nullptr);
}

TEST_F(FightSceneTaskTest, SubTasksStartKeptOrOpenAndMoveOnlyOneWay) {
    struct Case {
        int kind, param;
        int start; // the flag when the battle starts
        int moved; // after the kind's counter crossed the target
    };
    // Kinds 1 and 8 start as kept and can be lost; the kinds that start at 0 can be earned, except
    // 9, 13 and 0, which do not move here. Kind 2 with target 3, for example, goes from 0 to 1
    // when three kills are added.
    const Case cases[] = {{1, 0, 1, 0},  {2, 3, 0, 1},  {3, 2, 0, 1},  {4, 2, 0, 1}, {5, 2, 0, 1},
                          {6, 2, 0, 1},  {7, 50, 0, 1}, {8, 30, 1, 0}, {9, 1, 0, 0}, {10, 1, 0, 1},
                          {11, 1, 0, 1}, {12, 1, 0, 1}, {13, 0, 0, 0}, {0, 0, 0, 0}};
    FightScene* b = fight(0, 0);
    ASSERT_NE(b, nullptr);
    // What moves each kind's counter, by `by` steps across its target.
    auto move = [b](int kind, int param, int by) {
        switch (kind) {
        // The fall count moves by one whatever the parameter is: its target is 0, and a step
        // multiplied by 0 would not move it.
        case 1:
            b->heroFallCount += by;
            break;
        case 2:
            b->taskKillCount += by * param;
            break;
        case 3:
            b->troopSummonCount[0] += by * param;
            break;
        // The troop slots are not in the order of the kinds: 3, 4, 5 and 6 use slots 0, 2, 1 and
        // 3.
        case 4:
            b->troopSummonCount[2] += by * param;
            break;
        case 5:
            b->troopSummonCount[1] += by * param;
            break;
        case 6:
            b->troopSummonCount[3] += by * param;
            break;
        case 7:
            b->passHpPercent += by * param;
            break;
        // Time left runs down, so crossing the target is a subtraction here, and giving the time
        // back must not bring the flag back.
        case 8:
            b->subTaskTimeLimit -= by * param;
            break;
        case 10:
        case 11:
        case 12:
            // Kinds 10, 11 and 12 stand for the uses of skills 0, 1 and 2.
            b->skillUseCount[kind - 10] += by * param;
            break;
        default:
            break;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The case is placed in the second sub-task, read through renwu_win[1]; the first stays at
        // kind 0, so renwu_win[0] must not move.
        TaskData[1][3].ZIRENWU2 = c.kind;
        TaskData[1][3].CANSHU2 = c.param;
        // Set by hand, because the battle was opened without a timed sub-task.
        b->subTaskTimer = c.kind == 8 ? c.param : 0;
        // Has to give each case a fresh start: the case before left the other kinds' counters
        // raised, and 5 leftover kills would at once meet kind 2's target of 3.
        b->initRenWu();
        b->checkRenWu();
        EXPECT_EQ(renwu_win[1], c.start);
        // Every other kind's counter moving changes nothing.
        for (int other = 1; other <= 12; ++other) {
            if (other != c.kind) {
                // A step of 5 is large enough to matter for the small targets, so a check that
                // read the wrong counter would show.
                move(other, 5, 1);
            }
        }
        b->checkRenWu();
        EXPECT_EQ(renwu_win[1], c.start);
        move(c.kind, c.param, 1);
        b->checkRenWu();
        EXPECT_EQ(renwu_win[1], c.moved);
        // Back across the target, the flag holds.
        move(c.kind, c.param, -1);
        b->checkRenWu();
        EXPECT_EQ(renwu_win[1], c.moved);
        EXPECT_EQ(renwu_win[0], 0) << "no first sub-task";
    }
}

TEST_F(FightSceneTaskTest, TheSubTasksAreReadEveryFrame) {
    FightScene* b = fight(0, 0, 2, 3);
    ASSERT_NE(b, nullptr);
    b->taskKillCount = 3;
    // No rule method is called here; the frame alone must carry the kill count into the flag.
    harness.step();
    EXPECT_EQ(renwu_win[0], 1);
}

TEST_F(FightSceneTaskTest, ThePassStoresTheStarsEarnedAndNeverTakesOneAway) {
    struct Case {
        const char* what;
        int gameMode;
        bool heldBefore[3];
        int falls;   // sub-task 1: no fall
        int hpShare; // sub-task 2: at least half the HP left
        bool stored[3];
    };
    // Star 0 is for the pass itself, 1 and 2 are for the sub-tasks. A fall costs star 1 while 60
    // percent of the HP still earns star 2; in the third row a fall and 10 percent fail both, yet
    // the stars held before remain.
    const Case cases[] = {
        {"all three", 1, {false, false, false}, 0, 60, {true, true, true}},
        {"a fall loses the second", 1, {false, false, false}, 1, 60, {true, false, true}},
        {"stars earned before stay", 1, {true, true, true}, 1, 10, {true, true, true}},
        {"no stars outside a normal battle", 2, {false, false, false}, 0, 60, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshBattleProcess();
        // Loaded here and not by fight(), so that the stars set below are still there when the
        // battle opens.
        loadProgress();
        for (int k = 0; k < 3; ++k) {
            if (c.heldBefore[k]) {
                DataManager::setGuanKaStar(1, 3, k);
            }
        }
        FightScene* b = fight(0, 0, 1, 0, 7, 50);
        ASSERT_NE(b, nullptr);
        b->gameMode = c.gameMode;
        b->heroFallCount = c.falls;
        // Multiplied before it is divided: as whole numbers, 60 / 100 alone would be 0.
        hero->hp = hero->maxHp * c.hpShare / 100;
        // The 17 only has to turn up again in subTaskTimeLimit, which shows that the pass takes
        // over the time left.
        b->subTaskTimer = 17;
        b->startTaskPass();
        EXPECT_EQ(b->passHpPercent, c.hpShare);
        EXPECT_EQ(b->subTaskTimeLimit, 17);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(DataManager::getGuanKaStar(1, 3, k), c.stored[k] ? 1 : 0) << k;
            // The key joins scene, task and star: GUANKASTAR131 is star 1 of task (1, 3). Memory
            // and store are both read, since a star kept in memory alone would be lost.
            EXPECT_EQ(store().getInt("GUANKASTAR13" + std::to_string(k), 0), c.stored[k] ? 1 : 0) << k;
        }
        EXPECT_EQ(b->battleState, 3);
        EXPECT_NE(pBonusLayer, nullptr);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneTaskTest, ATaskPassesOnceWhateverCallsItAgain) {
    FightScene* b = fight(3, 0, 2, 1);
    ASSERT_NE(b, nullptr);
    b->startTaskPass();
    BonusLayer* screen = pBonusLayer;
    ASSERT_NE(screen, nullptr);
    // The first pass finds no kills against a target of 1. The 5 kills set next would earn the
    // star if a second pass were let through.
    EXPECT_EQ(renwu_win[0], 0);
    // A kill after the pass moves the sub-task, but no second pass stores its star.
    b->taskKillCount = 5;
    b->startTaskPass();
    EXPECT_EQ(pBonusLayer, screen);
    EXPECT_EQ(b->battleState, 3);
    EXPECT_EQ(DataManager::getGuanKaStar(1, 3, 1), 0);
}

TEST_F(FightSceneTaskTest, TheSubTaskCountdownDecidesTheTimedStar) {
    struct Case {
        int seconds;
        int passAfter; // ticks before the pass
        int star;
    };
    // Three ticks of five leave 2 seconds and keep the star; five leave 0, which already loses it;
    // seven show that the timer does not go below 0.
    for (const Case& c : {Case{5, 3, 1}, Case{5, 5, 0}, Case{5, 7, 0}}) {
        SCOPED_TRACE(c.passAfter);
        freshBattleProcess();
        FightScene* b = fight(0, 0, 8, c.seconds);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->subTaskTimer, c.seconds);
        for (int tick = 0; tick < c.passAfter; ++tick) {
            // Each call stands for one second, so the case needs no frames.
            b->sttTimeCB(1.0f);
        }
        EXPECT_EQ(b->subTaskTimer, std::max(0, c.seconds - c.passAfter)) << "it stops at 0";
        b->startTaskPass();
        EXPECT_EQ(DataManager::getGuanKaStar(1, 3, 1), c.star);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneTaskTest, TheSubTaskCountdownTicksEverySecondAfterTheDialogue) {
    FightScene* b = fight(0, 0, 8, 40);
    ASSERT_NE(b, nullptr);
    const int start = b->subTaskTimer;
    // Three seconds of 60 frames and two frames more, so that the third tick is not missed by a
    // hair.
    harness.step(60 * 3 + 2);
    EXPECT_EQ(b->subTaskTimer, start - 3);
}

TEST_F(FightSceneTaskTest, AchievementsOfKillsAndOfScenesClearedCompleteOneAtATime) {
    FightScene* b = fight(0, 0);
    ASSERT_NE(b, nullptr);
    // Achievement n sits at ChengJiuData[n - 1] and is stored under CHENGJIU_COMPLETE_n, so number
    // 2, for kills, is index 1 below.
    const int killTarget = DataManager::getChengJiu_Target(2);
    ASSERT_GT(killTarget, 0);
    chengjiu_kill_count = killTarget - 1;
    b->checkChengJiu_KILL();
    EXPECT_EQ(ChengJiuData[1].complete, 0);
    EXPECT_EQ(store().getInt("CHENGJIU_KILL_COUNT", 0), killTarget - 1)
        << "the count is stored with the check";
    chengjiu_kill_count = killTarget;
    b->checkChengJiu_KILL();
    EXPECT_EQ(ChengJiuData[1].complete, 1);
    EXPECT_EQ(store().getInt("CHENGJIU_COMPLETE_2", 0), 1);

    const int scenes = DataManager::getChengJiu_Target(1);
    ASSERT_GT(scenes, 0);
    // Eight tasks make a scene, so this is exactly one scene short. With a target of 2 the two
    // values would be 8 and 16.
    passedLevel = 8 * scenes - 8;
    b->checkChengJiu_TONGGUAN();
    EXPECT_EQ(ChengJiuData[0].complete, 0);
    passedLevel = 8 * scenes;
    b->checkChengJiu_TONGGUAN();
    EXPECT_EQ(store().getInt("CHENGJIU_COMPLETE_1", 0), 1);
    for (int other = 3; other <= 10; ++other) {
        // The two checks must complete their own achievements and leave numbers 3 to 10 alone.
        EXPECT_EQ(ChengJiuData[other - 1].complete, 0) << other;
    }
}

TEST_F(FightSceneTaskTest, TheOtherMainTasksPassOnTheirLastEventAndNotBefore) {
    struct Case {
        const char* what;
        int main, param;
        int events; // events before the pass
    };
    // For task 4 the parameter is the seconds to hold out and for 6 the agents needed, so the
    // events match it. Tasks 3 and 7 have no parameter: there the events are blows to the gate and
    // enemies on the field.
    const Case cases[] = {
        {"the enemy gate falls", 3, 0, 3},
        {"the countdown runs out with the gate standing", 4, 3, 3},
        {"agents reach the far gate", 6, 2, 2},
        {"the last enemy of the last wave dies", 7, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshBattleProcess();
        FightScene* b = fight(c.main, c.param);
        ASSERT_NE(b, nullptr);
        // An enemy left over from the opening would keep the clear-all case from ending on its
        // second death.
        emptyField();
        std::vector<Enemy*> units;
        for (int i = 0; i < c.events; ++i) {
            if (c.main == 6) {
                units.push_back(spawn(5, true, {300.0f + 60 * i, 130}));
            } else if (c.main == 7) {
                units.push_back(spawn(11, false, {900.0f + 60 * i, 130}));
                // Raised by hand with each unit, so that the battle's own count agrees with the
                // field when the deaths end.
                b->liveEnemyCount += 1;
            }
        }
        for (int event = 1; event <= c.events; ++event) {
            SCOPED_TRACE(event);
            EXPECT_EQ(b->battleState, 1) << "not before";
            switch (c.main) {
            case 3:
                // A third of the gate's HP and 1 more, so rounding leaves no rest. At 1000 HP each
                // blow takes about 334.3: two take under 669 and the gate stands, three take 1003
                // and it falls.
                b->doHitChengMenDi(static_cast<float>(b->enemyGateHpMax) / c.events + 1);
                break;
            case 4:
                b->timerDoorCB(1.0f);
                break;
            case 6:
                b->agentShengLi(units[static_cast<size_t>(event - 1)]);
                break;
            case 7: {
                Enemy* e = units[static_cast<size_t>(event - 1)];
                e->dead = true;
                // Asked between the dead flag and npcDeathFinish, the span in which a real death
                // is still playing; after that the pass has already happened.
                EXPECT_EQ(b->checkTaskPass(e->npcType), event == c.events) << "the final kill is foreseen";
                b->npcDeathFinish(e);
                break;
            }
            default:
                break;
            }
        }
        EXPECT_EQ(b->battleState, 3);
        EXPECT_NE(pBonusLayer, nullptr);
        eng::Director::getInstance()->reset();
    }
}

TEST_F(FightSceneTaskTest, AFinalKillIsPlayedSlowAndCloseThenPassesWhenItsDeathEnds) {
    FightScene* b = fight(7, 0);
    ASSERT_NE(b, nullptr);
    emptyField();
    Enemy* first = spawn(12, false, {700, 130});
    Enemy* last = spawn(12, false, {760, 130});
    b->liveEnemyCount = 2;
    first->hitByTarget(100000, 0, 0);
    // The first death has to end before the second blow, so that the last enemy is alone on the
    // list when its own death is judged.
    ASSERT_TRUE(stepUntil([b] { return b->enemies.size() == 1; }, 600));
    EXPECT_FLOAT_EQ(hero->speedFactor, 1.0f) << "not the final kill";
    EXPECT_EQ(b->battleState, 1);
    last->hitByTarget(100000, 0, 0);
    harness.step();
    EXPECT_FLOAT_EQ(hero->speedFactor, 0.3f) << "slowed from the start of the death";
    EXPECT_EQ(b->battleState, 1);
    // Allows 2000 frames where the first death had 600, because the battle now runs at 0.3 of its
    // speed and the same death takes more than three times as long.
    ASSERT_TRUE(stepUntil([b] { return b->battleState == 3; }, 2000)) << "the pass at the death's end";
    EXPECT_TRUE(b->enemies.empty());
}

TEST_F(FightSceneTaskTest, TheDefenceCountdownPassesAtZeroUnlessTheGateFellThenTheReviveOfferDecides) {
    FightScene* b = fight(4, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mainTaskTimer, 2);
    // Marks the own gate as fallen, so that running out of time must not pass the task.
    b->ownGateFalls = 1;
    b->gamePause();
    b->timerDoorCB(1.0f);
    EXPECT_EQ(b->mainTaskTimer, 2) << "a paused battle's clock stands";
    b->gameResume();
    b->timerDoorCB(1.0f);
    EXPECT_EQ(b->mainTaskTimer, 1);
    EXPECT_FALSE(hero->defeated);
    // The last second runs out here. The fallen gate turns it into a defeat with an offer to
    // revive, and the battle stays in state 1 until that is answered.
    b->timerDoorCB(1.0f);
    EXPECT_EQ(b->mainTaskTimer, 0);
    EXPECT_TRUE(hero->defeated) << "time is up with the gate down";
    ASSERT_NE(pFuHuoLayer, nullptr);
    FuHuoLayer* offer = pFuHuoLayer;
    b->timerDoorCB(1.0f);
    EXPECT_EQ(pFuHuoLayer, offer) << "one offer at a time";
    EXPECT_EQ(b->battleState, 1);
    // Revived: the gate stands again, and the next tick passes.
    b->reviveOfferConfirm();
    // The revival clears the fall but leaves the timer at 0, so a single further tick judges the
    // task again and finds nothing against a pass.
    EXPECT_EQ(b->ownGateFalls, 0);
    b->timerDoorCB(1.0f);
    EXPECT_EQ(b->battleState, 3);
}

TEST_F(FightSceneTaskTest, ATreasureHuntsFloorsFollowEachOtherThroughAllFortyEightTasks) {
    DataManager::setIsXunBao(true);
    FightScene* b = fight(0, 0);
    ASSERT_NE(b, nullptr);
    // The hunt begins on its own first floor, although the battle was opened for (1, 3).
    EXPECT_EQ(sceneid, 0);
    EXPECT_EQ(taskid, 0);
    emptyField();
    struct Floor {
        int scene, task, round; // before
        int nextScene, nextTask, nextRound, number;
    };
    // The number shown is 48 * round + 8 * scene + task + 1 of the new floor. After (5, 7) the
    // hunt wraps to (0, 0) in round 1, so 48 + 1 = 49; after (2, 3) in round 1 comes 48 + 16 + 4 +
    // 1 = 69.
    const Floor floors[] = {
        {0, 0, 0, 0, 1, 0, 2}, {0, 7, 0, 1, 0, 0, 9}, {5, 7, 0, 0, 0, 1, 49}, {2, 3, 1, 2, 4, 1, 69}};
    for (const Floor& f : floors) {
        SCOPED_TRACE(testing::Message() << f.scene << ":" << f.task << " round " << f.round);
        sceneid = f.scene;
        taskid = f.task;
        xunbaoRound = f.round;
        // One wave short of the floor's total, so the first call must change nothing; with the
        // index at WAVE the second call moves on.
        b->waveIndex = TaskData[sceneid][taskid].WAVE - 1;
        b->checkXunBao();
        EXPECT_EQ(taskid, f.task) << "a wave still to come";
        b->waveIndex = TaskData[sceneid][taskid].WAVE;
        b->checkXunBao();
        EXPECT_EQ(sceneid, f.nextScene);
        EXPECT_EQ(taskid, f.nextTask);
        EXPECT_EQ(xunbaoRound, f.nextRound);
        EXPECT_EQ(b->waveIndex, 1) << "the new floor's first wave came at once";
        EXPECT_FALSE(b->enemies.empty());
        EXPECT_TRUE(b->renwuHint->isVisible());
        auto* text = dynamic_cast<eng::ui::Text*>(eng::ui::Helper::seekWidgetByName(
            FightScene::layoutWidgets(b->fightLayout), "label_renwu_text_1"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), strMiscDi + std::to_string(f.number) + strMiscCeng);
        EXPECT_EQ(b->battleState, 1) << "a hunt is never won";
        // Clears the wave the new floor has just sent, so that its units do not stand in the next
        // case's way.
        emptyField();
    }
    // The banner fades out and goes.
    harness.step(160);
    EXPECT_FALSE(b->renwuHint->isVisible());
}

TEST_F(FightSceneTaskTest, TheTreasureHuntClearingItsLastEnemyGoesToTheNextFloor) {
    DataManager::setIsXunBao(true);
    FightScene* b = fight(0, 0);
    ASSERT_NE(b, nullptr);
    emptyField();
    Enemy* last = spawn(11, false, {700, 130});
    b->liveEnemyCount = 1;
    last->dead = true;
    // Takes the whole way through the end of a death: nothing here calls checkXunBao, yet the
    // floor must change.
    b->npcDeathFinish(last);
    EXPECT_EQ(taskid, 1);
    EXPECT_EQ(b->waveIndex, 1);
}

TEST_F(FightSceneTaskTest, EveryTaskOfTheTableHasUnitsToFight) {
    // A floor without units would never end a treasure hunt's round.
    for (int s = 0; s < kSceneCount; ++s) {
        for (int t = 0; t < kTasksPerScene; ++t) {
            SCOPED_TRACE(testing::Message() << s << ":" << t);
            const TaskRecord& task = TaskData[s][t];
            int units = 0;
            for (const std::vector<int>& counts : task.waveCounts) {
                for (int n : counts) {
                    // Adds up the counts of all waves, so a task that lists waves with nothing but
                    // zeros in them fails as well.
                    units += n;
                }
            }
            EXPECT_GT(task.WAVE, 0);
            EXPECT_GT(units, 0);
        }
    }
}

} // namespace
