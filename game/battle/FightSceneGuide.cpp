// The tutorial scripts of the first two tasks: one poll a frame of the running lesson, the
// tutorial HUD and the hand pointer.
#include "game/battle/FightScene.h"

#include "game/data/DataGlobals.h"

void FightScene::doGuideFSM_Task1() {}

void FightScene::doGuideFSM_Task2() {}

void FightScene::doGuideFSM_Task3() {}

void FightScene::initGuideUI(eng::Node*) {}

void FightScene::initXiaoShou() {}

void FightScene::showXiaoShou(eng::Node*) {}

void FightScene::checkGuideEnemyWhenDeath(Enemy* unit) {
    // The practice enemies of the fighting phase sit in slots 7 to 13; the tutorial's boss in
    // slot 0 stays.
    if (gameMode != 2) {
        return;
    }
    for (size_t slot = 7; slot < GuideData.guideUnits.size(); ++slot) {
        if (GuideData.guideUnits[slot] == unit) {
            GuideData.guideUnits[slot] = nullptr;
        }
    }
}

void FightScene::guideFriendMoveCB(Enemy*) {}
