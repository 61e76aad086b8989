// The task rules that end a battle: the main task's kills, the sub-tasks and their stars, the
// pass and the victory screen, the countdowns, the defeat screen, and the achievements a
// battle completes.
#include "game/battle/FightScene.h"

#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "game/battle/BonusLayer.h"
#include "game/battle/FightFailureLayer.h"
#include "game/battle/units/Enemy.h"
#include "game/battle/units/Hero.h"
#include "game/data/DataGlobals.h"
#include "game/data/DataManager.h"
#include "game/rewards/ChengJiuCheck.h"

#include <algorithm>
#include <iterator>

namespace {

// Main-task kinds (ZHURENWU).
constexpr int kKillBosses = 1;
constexpr int kKillBigSoldiers = 2;
constexpr int kKillGateRunners = 5;
constexpr int kClearAllWaves = 7;
constexpr int kDefendTheGate = 4;
// Sub-task kinds (ZIRENWU1, ZIRENWU2) whose star is kept unless broken; the others are earned.
constexpr int kNoMoreFalls = 1;
constexpr int kBeatTheClock = 8;

constexpr int kBonusLayerZ = 10;
constexpr int kFightFailureZ = 3;
constexpr int kStars = 3;
constexpr float kFloorBannerSeconds = 2.5f;

bool isGateRunnerType(int type) {
    return type == 15 || type == 25;
}

/// The tutorial lessons that wait for their practice enemies to die: the lesson's state and its
/// unit slots.
struct Lesson {
    int guideState;
    int firstSlot, lastSlot;
};
constexpr Lesson kLessons[] = {{13, 7, 7}, {16, 8, 9}, {19, 10, 11}, {22, 12, 13}};

/// The lesson running now (guideStep 1 of its state), or null.
const Lesson* runningLesson(int guideState, int guideStep) {
    if (guideStep != 1) {
        return nullptr;
    }
    for (const Lesson& lesson : kLessons) {
        if (lesson.guideState == guideState) {
            return &lesson;
        }
    }
    return nullptr;
}

bool lessonTargetsGone(const Lesson& lesson) {
    for (int slot = lesson.firstSlot; slot <= lesson.lastSlot; ++slot) {
        if (GuideData.guideUnits[static_cast<size_t>(slot)] != nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace

// Main task -------------------------------------------------------------------------------

bool FightScene::checkMainTaskWhenDeath(Enemy* unit) {
    // The tutorials have scripts of their own, and a treasure hunt is never won.
    int* counter = nullptr;
    if (NpcType::isBoss(unit->npcType) && isMainTask(kKillBosses)) {
        counter = &killBossCount;
    } else if (unit->gateRunner && isMainTask(kKillGateRunners)) {
        counter = &killAgentCount;
    } else if (NpcType::isBig(unit->npcType) && isMainTask(kKillBigSoldiers)) {
        // Big soldiers share the bosses' counter.
        counter = &killBossCount;
    }
    if (!counter) {
        return false;
    }
    *counter += 1;
    if (*counter < TaskData[sceneid][taskid].CANSHU) {
        return false;
    }
    startTaskPass();
    return true;
}

bool FightScene::checkTaskPass(int npcType) {
    if (const Lesson* lesson = runningLesson(guideState, guideStep); lesson && lessonTargetsGone(*lesson)) {
        return false;
    }
    const int left = TaskData[sceneid][taskid].CANSHU;
    const bool lastBoss = NpcType::isBoss(npcType) && isMainTask(kKillBosses) && killBossCount + 1 >= left;
    const bool lastRunner =
        isMainTask(kKillGateRunners) && isGateRunnerType(npcType) && killAgentCount + 1 >= left;
    const bool lastBig = NpcType::isBig(npcType) && isMainTask(kKillBigSoldiers) && killBossCount + 1 >= left;
    if (lastBoss || lastRunner || lastBig) {
        return true;
    }
    // The dying unit is dead already: any other still standing means the field is not empty.
    if (std::any_of(enemies.begin(), enemies.end(), [](const Enemy* e) { return !e->dead; })) {
        return false;
    }
    return waveIndex >= TaskData[sceneid][taskid].WAVE && isMainTask(kClearAllWaves);
}

// The pass ----------------------------------------------------------------------------------

void FightScene::startTaskPass() {
    // A pass after the pass (the enemy gate hit again, a second countdown tick) would store
    // stars earned after the task ended and set the state back; the task passes once.
    if (battleState >= 2) {
        return;
    }
    // 1.
    passHpPercent = hpPercent(hero->hp, hero->maxHp);
    subTaskTimeLimit = subTaskTimer;
    battleState = 2;
    // 2.
    checkRenWu();
    // 3. Stars are only ever added.
    if (gameMode == 1) {
        for (int k = 0; k < kStars; ++k) {
            if (getStarCount(k) > DataManager::getGuanKaStar(sceneid, taskid, k)) {
                DataManager::setGuanKaStar(sceneid, taskid, k);
            }
        }
    }
    // 4.
    if (battleState != 2 || pBonusLayer) {
        return;
    }
    bonusResult = 1;
    BonusLayer* screen = BonusLayer::create();
    if (!screen) {
        // Without its screen the win is still booked, as if the screen had been closed.
        ENG_LOG_ERROR("startTaskPass: the victory screen cannot be built; the task is booked without it");
        battleState = 3;
        bonusResult = 0;
        leaveWithVictory();
        return;
    }
    pBonusLayer = screen;
    if (parentScene) {
        parentScene->addChild(screen, kBonusLayerZ);
    }
    battleState = 3;
}

int FightScene::getStarCount(int k) const {
    switch (k) {
    case 0:
        return 1;
    case 1:
        return renwu_win[0];
    case 2:
        return renwu_win[1];
    default:
        return 0;
    }
}

// Sub-tasks ---------------------------------------------------------------------------------

int FightScene::subTaskCounter(int kind) const {
    switch (kind) {
    case kNoMoreFalls:
        return heroFallCount;
    case 2:
        return taskKillCount;
    case 3:
        return troopSummonCount[0];
    case 4:
        return troopSummonCount[2];
    case 5:
        return troopSummonCount[1];
    case 6:
        return troopSummonCount[3];
    case 7:
        return passHpPercent;
    case kBeatTheClock:
        return subTaskTimeLimit;
    case 9:
        return skillUseCount[3];
    case 10:
    case 11:
    case 12:
        return skillUseCount[kind - 10];
    default:
        return 0;
    }
}

void FightScene::checkRenWu() {
    const TaskRecord& task = TaskData[sceneid][taskid];
    const int kinds[] = {task.ZIRENWU1, task.ZIRENWU2};
    const int targets[] = {task.CANSHU1, task.CANSHU2};
    for (int n = 0; n < 2; ++n) {
        const int kind = kinds[n];
        const int c = subTaskCounter(kind);
        // A kept star is only ever lost and an earned one only ever won, so neither changes back.
        if (kind == kNoMoreFalls) {
            if (renwu_win[n] == 1 && c > targets[n]) {
                renwu_win[n] = 0;
            }
        } else if (kind == kBeatTheClock) {
            if (renwu_win[n] == 1 && c <= 0) {
                renwu_win[n] = 0;
            }
        } else if (kind >= 2 && kind <= 12) {
            if (renwu_win[n] == 0 && c >= targets[n]) {
                renwu_win[n] = 1;
            }
        }
    }
}

// Countdowns --------------------------------------------------------------------------------

void FightScene::timerDoorCB(float) {
    if (hero->paused || !isMainTask(kDefendTheGate)) {
        return;
    }
    if (mainTaskTimer >= 1) {
        mainTaskTimer -= 1;
        showWarTimer(mainTaskTimer);
        if (mainTaskTimer > 0) {
            return;
        }
    }
    // Time is up: the gate held, or it fell and the revive offer decides.
    if (ownGateFalls != 0) {
        hero->defeated = true;
        showFuHuo();
    } else {
        startTaskPass();
    }
}

void FightScene::sttTimeCB(float) {
    if (subTaskTimer >= 1) {
        subTaskTimer -= 1;
        showWarTimer(subTaskTimer);
    }
}

// Defeat ------------------------------------------------------------------------------------

void FightScene::showFightFail() {
    if (pFightFailureLayer) {
        return;
    }
    FightFailureLayer* screen = FightFailureLayer::create();
    if (!screen) {
        // A defeat without its screen must not leave the battle frozen behind nothing.
        ENG_LOG_ERROR("showFightFail: the defeat screen cannot be built; back to the map");
        toMapScene();
        return;
    }
    pFightFailureLayer = screen;
    if (parentScene) {
        parentScene->addChild(screen, kFightFailureZ);
    }
}

// Achievements ------------------------------------------------------------------------------

void FightScene::checkChengJiu_KILL() {
    checkChengJiu(CHENGJIU_KILL);
}

void FightScene::checkChengJiu_TONGGUAN() {
    checkChengJiu(CHENGJIU_TONGGUAN);
}

// Treasure hunt -----------------------------------------------------------------------------

void FightScene::checkXunBao() {
    if (!DataManager::getIsXunBao() || waveIndex != TaskData[sceneid][taskid].WAVE) {
        return;
    }
    // The next floor is the next task of the level table, all 48 in turn, round after round.
    taskid += 1;
    if (taskid >= kTasksPerScene) {
        taskid = 0;
        sceneid += 1;
        if (sceneid >= kSceneCount) {
            sceneid = 0;
            xunbaoRound += 1;
        }
    }
    waveIndex = 0;
    showXunBaoWave(kLastLevel * xunbaoRound + kMaxLevel * sceneid + taskid + 1);
    insertEnemyWave(1);
}

void FightScene::showXunBaoWave(int floor) {
    if (!renwuHint) {
        return;
    }
    if (eng::ui::Widget* widgets = layoutWidgets(fightLayout)) {
        if (auto* text = dynamic_cast<eng::ui::Text*>(
                eng::ui::Helper::seekWidgetByName(widgets, "label_renwu_text_1"))) {
            text->setString(strMiscDi + std::to_string(floor) + strMiscCeng);
        }
    }
    if (!floorBannerFade_) {
        floorBannerFade_ =
            eng::Sequence::create(eng::FadeOut::create(kFloorBannerSeconds), eng::Hide::create());
    }
    // A banner still fading (a boss's, or the last floor's) gives way to this one, fully shown.
    renwuHint->stopAction(floorBannerFade_.get());
    renwuHint->setOpacity(255);
    renwuHint->setVisible(true);
    renwuHint->runAction(floorBannerFade_.get());
}
